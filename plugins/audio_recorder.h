// Records the microphone to a 16-bit 44100 Hz mono WAV file.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include <QCoro/QCoroTask>

#include "orvane_plugins_export.h"

class ORVANE_PLUGINS_EXPORT AudioRecorder : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *registrarName = "audio_recording";
    using QObject::QObject;

    // True when an input device exists and a source on it starts.
    virtual QCoro::Task<bool> hasPermission() = 0;
    // Throws std::runtime_error when recording cannot start.
    virtual QCoro::Task<void> start(QString path) = 0;
    virtual bool isRecording() const = 0;
    // Finishes the file; gives its path, or nullopt when nothing was recording.
    virtual QCoro::Task<std::optional<QString>> stop() = 0;
};
