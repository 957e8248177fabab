// The host registers the seven plugins in its fixed order, each reachable
// through its interface.
#include <QGuiApplication>
#include <QTest>

#include "audio_playback.h"
#include "audio_recorder.h"
#include "network_connectivity.h"
#include "permissions.h"
#include "plugin_registry.h"
#include "register_plugins.h"
#include "secure_storage.h"
#include "url_launcher.h"
#include "webrtc.h"

class TestPluginRegistration : public QObject
{
    Q_OBJECT
private slots:
    void registersSevenInOrder()
    {
        auto &registry = PluginRegistry::instance();
        registry.clear();
        registerPlugins(registry);
        QCOMPARE(registry.registrarNames(),
                 QStringList({"audio_playback", "network_connectivity", "secure_storage", "webrtc", "permissions",
                              "audio_recording", "url_launching"}));
        QVERIFY(registry.get<AudioPlayback>());
        QVERIFY(registry.get<NetworkConnectivity>());
        QVERIFY(registry.get<SecureStorage>());
        QVERIFY(registry.get<WebRtc>());
        QVERIFY(registry.get<Permissions>());
        QVERIFY(registry.get<AudioRecorder>());
        QVERIFY(registry.get<UrlLauncher>());
    }

    // A headless machine has no default backend; the plugin still answers,
    // and an unknown state counts as connected.
    void connectivityAnswersHeadless()
    {
        auto *connectivity = PluginRegistry::instance().get<NetworkConnectivity>();
        QVERIFY(connectivity);
        const auto kinds = connectivity->checkConnectivity();
        QVERIFY(!kinds.isEmpty());
    }

    void replacingARegistrationKeepsOneEntry()
    {
        auto &registry = PluginRegistry::instance();
        registerPlugins(registry);
        QCOMPARE(registry.registrarNames().size(), 7);
    }
};

QTEST_MAIN(TestPluginRegistration)
#include "tst_plugin_registration.moc"
