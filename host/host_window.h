// The program's one top-level window. Its content is the application
// module's root item `RootApp`, from the engine the program started first.
#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

class HostEngine;
class QQmlComponent;
class QQmlEngine;
class QQuickItem;

inline constexpr const char *hostWindowTitle = "Orvane 360 - Enterprise Clinical Cockpit & WMS";

class HostWindow : public QQuickWindow
{
    Q_OBJECT
public:
    // `engine` has begun (HostEngine::begin) and outlives the window.
    explicit HostWindow(HostEngine &engine);
    ~HostWindow() override;

    // Sizes the window, waits for RootApp to compile (it has mostly compiled
    // while this window was created), shows the window and puts RootApp in
    // it before the first frame is drawn. False when RootApp cannot be
    // compiled or created.
    bool open();

    QQmlEngine *engine() const;
    QQuickItem *rootItem() const { return m_root; }

private:
    void placeOnPrimaryScreen();
    void applyMinimumSize();
    static QSize minimumLogicalSize(qreal devicePixelRatio);
    bool createContent(QQmlComponent &component);

    HostEngine &m_engine;
    QPointer<QQuickItem> m_root;
};
