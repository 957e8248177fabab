// Dialogs and bottom sheets above the current screen. A caller hands a QML
// component (a Component or the URL of a .qml file) and its initial
// properties; the task completes with the result when the overlay closes
// (undefined when it was dismissed). OverlayHost (in RootApp) draws them.
//
//   Overlays.openDialog(confirmDialog, { patientName: name }).then(ok => ...)
//   Overlays.openSheet(toothSheet, { tooth: 16 }, false)   // barrier not dismissible
//   Overlays.closeCurrentRoute()                           // inside the dialog or sheet
//
// A dialog's component draws its own card (AppDialog is the styled one); a
// sheet's component is laid into the white sheet.
#pragma once

#include <QHash>
#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqml.h>
#include <vector>

class AppScope;

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

class Overlays : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int openCount READ openCount NOTIFY openCountChanged)
public:
    enum class Kind { Dialog, Sheet };
    Q_ENUM(Kind)

    // Qt 6.4 builds a default-constructible QML singleton itself instead of
    // calling create(): taking the scope keeps QML on the scope's instance.
    explicit Overlays(AppScope &) {}
    static Overlays *create(QQmlEngine *engine, QJSEngine *js);

    QCoro::Task<QVariant> open(QVariant component, QVariantMap properties, Kind kind, bool barrierDismissible);
    Q_INVOKABLE QCoro::QmlTask openDialog(const QVariant &component, const QVariantMap &properties = {},
                                          bool barrierDismissible = true);
    Q_INVOKABLE QCoro::QmlTask openSheet(const QVariant &component, const QVariantMap &properties = {},
                                         bool barrierDismissible = true);

    // Closes the topmost dialog or sheet with `result`; nothing when none is open.
    Q_INVOKABLE void closeCurrentRoute(const QVariant &result = {});

    // OverlayHost reports every close, whatever caused it (the barrier, Esc,
    // closeCurrentRoute).
    Q_INVOKABLE void notifyClosed(int id, const QVariant &result);

    int openCount() const { return int(m_open.size()); }

signals:
    void openRequested(int id, const QVariant &component, const QVariantMap &properties, Overlays::Kind kind,
                       bool barrierDismissible);
    void closeRequested(int id, const QVariant &result);
    void closed(int id, const QVariant &result);
    void openCountChanged();

private:
    int m_nextId = 1;
    std::vector<int> m_open;
    QHash<int, QVariant> m_results;
};
