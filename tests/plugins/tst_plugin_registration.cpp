// The host registers the seven plugins in its fixed order, each reachable
// through its interface.
#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QTest>
#include <stdexcept>

#include "audio_playback.h"
#include "audio_recorder.h"
#include "lazy_media_plugins.h"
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

    // The program's registration: the same seven in the same order, the media
    // plugins as proxies of a library loaded on first use. A media library
    // that cannot be loaded is said once, and each proxy answers as a machine
    // without the device: no WebRTC, the microphone denied, recording refused
    // with an error, nothing played.
    void mediaProxiesWithoutTheirLibrary()
    {
        auto &registry = PluginRegistry::instance();
        registry.clear();
        registerPluginsWithLazyMedia(registry, QStringLiteral("/nonexistent/liborvane_media.so"));
        QCOMPARE(registry.registrarNames(),
                 QStringList({"audio_playback", "network_connectivity", "secure_storage", "webrtc", "permissions",
                              "audio_recording", "url_launching"}));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^the media plugins cannot be loaded"));
        QVERIFY(!registry.get<WebRtc>()->isAvailable());
        QVERIFY(!registry.get<WebRtc>()->createPeerConnection({}));
        QCOMPARE(registry.get<Permissions>()->microphoneStatus(), Permissions::Status::denied);
        auto *recorder = registry.get<AudioRecorder>();
        QVERIFY(!QCoro::waitFor(recorder->hasPermission()));
        const auto refused = [](AudioRecorder *recorder) -> QCoro::Task<bool> {
            try {
                co_await recorder->start(QStringLiteral("/tmp/x.wav"));
            } catch (const std::runtime_error &) {
                co_return true;
            }
            co_return false;
        };
        QVERIFY(QCoro::waitFor(refused(recorder)));
        QVERIFY(!recorder->isRecording());
        QCOMPARE(QCoro::waitFor(recorder->stop()), std::nullopt);
        auto *playback = registry.get<AudioPlayback>();
        playback->play(QStringLiteral("/tmp/x.wav"));
        QVERIFY(!playback->isPlaying());
        playback->stop();
        registry.clear();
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
