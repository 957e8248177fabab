/*
 * Constructs the four media plugins at once and hands them over together, so this path makes the
 * real objects before any is used.
 */
#include "register_plugins.h"

#include "device_permissions.h"
#include "gst_webrtc.h"
#include "lazy_media_plugins.h"
#include "media_audio_playback.h"
#include "wav_audio_recorder.h"

void registerPlugins(PluginRegistry &registry)
{
    registerInHostOrder(registry,
                        {std::make_unique<MediaAudioPlayback>(), std::make_unique<GstWebRtc>(),
                         std::make_unique<DevicePermissions>(), std::make_unique<WavAudioRecorder>()});
}
