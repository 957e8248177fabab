// Plays a sound file through the default audio output.
#pragma once

#include <memory>

#include "audio_playback.h"

class QAudioOutput;
class QMediaPlayer;

class MediaAudioPlayback : public AudioPlayback
{
    Q_OBJECT
public:
    explicit MediaAudioPlayback(QObject *parent = nullptr);
    ~MediaAudioPlayback() override;

    void play(const QString &filePath) override;
    void stop() override;
    bool isPlaying() const override;

private:
    void ensurePlayer();
    // Declared before the player, so it is destroyed after it: members go in reverse order, and
    // the player keeps a plain pointer to this output.
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};
