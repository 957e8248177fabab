// The real recorder against a PulseAudio null source (with-pulseaudio.sh).
#include <QCoroTask>
#include <QCoroTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "wav_audio_recorder.h"

// Records for half a second into a temporary directory, then reads the file back and checks its
// WAV header at fixed byte offsets against the real file size. A second case stops a recorder that
// was never started.
class TestWavRecorder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Skipping here skips the whole class, not just this function.
        if (qEnvironmentVariableIsSet("ORVANE_SKIP_REASON"))
            QSKIP(qPrintable(qEnvironmentVariable("ORVANE_SKIP_REASON")));
    }

    void recordsA16BitMonoWav()
    {
        WavAudioRecorder recorder;
        QVERIFY(QCoro::waitFor(recorder.hasPermission()));
        QTemporaryDir dir;
        const QString path = dir.filePath("note.wav");
        QVERIFY(!recorder.isRecording());
        QCoro::waitFor(recorder.start(path));
        QVERIFY(recorder.isRecording());
        // qWait keeps the event loop running while audio comes in; a plain sleep would block it.
        QTest::qWait(500);
        const auto stopped = QCoro::waitFor(recorder.stop());
        QCOMPARE(stopped, std::optional<QString>(path));
        QVERIFY(!recorder.isRecording());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        // The header takes 44 bytes, so a larger file holds samples too.
        QVERIFY(data.size() > 44);
        QCOMPARE(data.left(4), QByteArray("RIFF"));
        QCOMPARE(data.mid(8, 4), QByteArray("WAVE"));
        QCOMPARE(qFromLittleEndian<quint16>(data.constData() + 22), quint16(1));
        QCOMPARE(qFromLittleEndian<quint32>(data.constData() + 24), quint32(44100));
        QCOMPARE(qFromLittleEndian<quint16>(data.constData() + 34), quint16(16));
        // The data size must match the finished file: 44,144 bytes in all means 44,100 here.
        QCOMPARE(qFromLittleEndian<quint32>(data.constData() + 40), quint32(data.size() - 44));
    }

    void stopWithoutRecordingGivesNothing()
    {
        WavAudioRecorder recorder;
        QCOMPARE(QCoro::waitFor(recorder.stop()), std::optional<QString>());
    }
};

QTEST_MAIN(TestWavRecorder)
#include "tst_wav_recorder.moc"
