// Qt Quick Tests of the route table's role rule: a location typed (or pushed,
// as `--open` does) by a signed-in role against the fake backend, handed to
// QML as `backend`, with `hub` telling whether the LAN queue hub was started.
#include <QtQuickTest>

#include "quick_session_setup.h"
#include "reception/hub/lan_queue_hub.h"

class HubProbe : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE bool started() const
    {
        const auto *hub = AppScope::instance().find<LanQueueHub>();
        return hub && hub->isRunning();
    }
};

class RoleRoutesSetup : public QuickSessionSetup
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        QuickSessionSetup::qmlEngineAvailable(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("hub"), &m_hub);
    }

private:
    HubProbe m_hub;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_role_routes_qml, RoleRoutesSetup)

#include "tst_role_routes_qml.moc"
