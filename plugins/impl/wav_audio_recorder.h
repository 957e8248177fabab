// Records the default microphone into a 16-bit 44100 Hz mono WAV file.
#pragma once

#include <QFile>
#include <memory>

#include "audio_recorder.h"

class QAudioSource;

class WavAudioRecorder : public AudioRecorder
{
    Q_OBJECT
public:
    explicit WavAudioRecorder(QObject *parent = nullptr);
    ~WavAudioRecorder() override;

    QCoro::Task<bool> hasPermission() override;
    QCoro::Task<void> start(QString path) override;
    bool isRecording() const override;
    QCoro::Task<std::optional<QString>> stop() override;

private:
    // Ends the current recording; without one it does nothing, so callers need not check first.
    void finishFile();

    // Non-null means recording: isRecording() and stop() test this pointer alone, and finishFile()
    // clears it.
    std::unique_ptr<QAudioSource> m_source;
    std::unique_ptr<QFile> m_file;
};
