/*
 * Playback runs through one QMediaPlayer that the first play() builds and later calls reuse. Until
 * then stop() does nothing and isPlaying() answers false. When the player reports the end of its
 * media, that becomes finished().
 */
#include "media_audio_playback.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

MediaAudioPlayback::MediaAudioPlayback(QObject *parent) : AudioPlayback(parent) {}

MediaAudioPlayback::~MediaAudioPlayback() = default;

// The player is made on first use, so registering the plugin costs nothing.
void MediaAudioPlayback::ensurePlayer()
{
    if (m_player)
        return;
    m_output = std::make_unique<QAudioOutput>();
    m_player = std::make_unique<QMediaPlayer>();
    m_player->setAudioOutput(m_output.get());
    // Reaching the end is the one status passed on; a file that cannot be loaded ends in another
    // status and raises no finished().
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            emit finished();
    });
}

void MediaAudioPlayback::play(const QString &filePath)
{
    ensurePlayer();
    m_player->setSource(QUrl::fromLocalFile(filePath));
    m_player->play();
}

void MediaAudioPlayback::stop()
{
    if (m_player)
        m_player->stop();
}

bool MediaAudioPlayback::isPlaying() const
{
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}
