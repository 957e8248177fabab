// The program's one top-level window. It hosts the UI engine and the
// application module's root item `RootApp` as its content.
#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <memory>

class QQmlEngine;
class QQuickItem;

inline constexpr const char *hostWindowTitle = "Orvane 360 - Enterprise Clinical Cockpit & WMS";

class HostWindow : public QQuickWindow
{
    Q_OBJECT
public:
    // `dataDir` is the project folder `data`: the application module and the
    // assets. `arguments` become the engine's entry-point arguments.
    HostWindow(QString dataDir, QStringList arguments);
    ~HostWindow() override;

    // Sizes and shows the window at once, then starts the engine and embeds
    // RootApp; the window's first frame is drawn while RootApp compiles.
    // False when the engine or the root view cannot be created, or when the
    // window was closed meanwhile.
    bool open();

    QQmlEngine *engine() const { return m_engine.get(); }
    QQuickItem *rootItem() const { return m_root; }
    QStringList entryPointArguments() const { return m_arguments; }

private:
    void placeOnPrimaryScreen();
    void applyMinimumSize();
    static QSize minimumLogicalSize(qreal devicePixelRatio);
    bool createContent();

    QString m_dataDir;
    QStringList m_arguments;
    std::unique_ptr<QQmlEngine> m_engine;
    QPointer<QQuickItem> m_root;
};
