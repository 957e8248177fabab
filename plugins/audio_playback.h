// Plays a sound file. Registered for completeness; no screen plays sound yet.
#pragma once

#include <QObject>
#include <QString>

#include "orvane_plugins_export.h"

class ORVANE_PLUGINS_EXPORT AudioPlayback : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *registrarName = "audio_playback";
    using QObject::QObject;

    virtual void play(const QString &filePath) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;

signals:
    void finished();
};
