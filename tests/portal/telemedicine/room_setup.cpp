// The consultation room under Quick Test: the fake backend, and the fake
// WebRTC engine handed to QML as `fakeWebRtc`.
#include <QQmlContext>

#include "plugin_registry.h"
#include "quick_backend_setup.h"

class RoomSetup : public QuickBackendSetup
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        QuickBackendSetup::qmlEngineAvailable(engine);
        engine->rootContext()->setContextProperty("fakeWebRtc", PluginRegistry::instance().get<WebRtc>());
    }
};

ORVANE_QUICK_TEST_MAIN(tst_consultation_room, RoomSetup)
#include "room_setup.moc"
