// The voice scribe records through the real WAV recorder (against a
// PulseAudio null source) and sends a valid WAV of the recorded length.
#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include "clinical/scribe/voice_assistant_client.h"
#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "plugin_registry.h"
#include "task_outcome.h"
#include "wav_audio_recorder.h"
#include "wav_header.h"

// Runs the client with the real recorder in place of the fake and reads the WAV header back from
// the request the backend received.
class TestVoiceRecording : public QObject
{
    Q_OBJECT
private slots:
    void aSecondOfDictationIsSentAsWav()
    {
        // The environment can skip the test, and the variable's value becomes the message shown
        // for it.
        if (qEnvironmentVariableIsSet("ORVANE_SKIP_REASON"))
            QSKIP(qPrintable(qEnvironmentVariable("ORVANE_SKIP_REASON")));
        QTemporaryDir temp;
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        installFakePlugins();
        // Must come after installFakePlugins(), which would otherwise put its fake recorder back.
        PluginRegistry::instance().add(QString::fromLatin1(AudioRecorder::registrarName),
                                       std::make_unique<WavAudioRecorder>());
        FakeBackend backend;
        QVERIFY(backend.start());
        const QString path = QStringLiteral("/api/dental/voice-assistant/3/analyze/");
        backend.on("POST", path, ScriptedReply::json(200, R"({"transcript":"","proposals":{}})"));

        QStringList statuses;
        // The status callback captures the list by reference, so the list is declared before the
        // client that uses it.
        VoiceAssistantCallbacks callbacks{[](QString) {}, [](Json) {}, [&](QString s) { statuses << s; }, [](bool) {}};
        auto voice = std::make_shared<VoiceAssistantClient>(3, backend.baseUrl().toString(), callbacks);
        QVERIFY(settle(voice->startVoiceRecording()));
        QCOMPARE(statuses.last(), QStringLiteral("جاري الاستماع للأمر السريري..."));
        // qWait() keeps the event loop running, so the recorder can go on working during this
        // second.
        QTest::qWait(1000);
        QVERIFY(settle(voice->stopAndAnalyzeRecording()));

        const auto sent = backend.requestsTo(path);
        QCOMPARE(sent.size(), 1);
        const Json body = Json::parse(sent.first().body.toStdString());
        const QByteArray wav = QByteArray::fromBase64(QByteArray::fromStdString(body["data"].get<std::string>()));
        QVERIFY(wav.size() > wav::headerSize);
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(wav.mid(8, 4), QByteArray("WAVE"));
        // In a plain WAV header, numbers are little-endian: channels at byte 22, sample rate at
        // 24, data length at 40.
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 24), quint32(wav::sampleRate));
        QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 22), quint16(wav::channels));
        const quint32 dataBytes = qFromLittleEndian<quint32>(wav.constData() + 40);
        QCOMPARE(qsizetype(dataBytes), wav.size() - wav::headerSize);
        // Two bytes per sample: at a rate of 44100, 88200 bytes would be 1.0 second.
        const double seconds = dataBytes / double(wav::sampleRate * 2);
        // Starting and stopping take time of their own, hence a range around one second.
        QVERIFY2(seconds > 0.7 && seconds < 1.5, qPrintable(QString::number(seconds)));
        QVERIFY(QDir(temp.path()).entryList({QStringLiteral("voice_*.wav")}, QDir::Files).isEmpty());
        // The registry outlives this function, so the recorder is dropped here.
        PluginRegistry::instance().clear();
    }
};

QTEST_MAIN(TestVoiceRecording)
#include "tst_voice_recording.moc"
