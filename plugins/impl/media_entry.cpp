// The entry point of the media plugins' library, which the native plugins'
// proxies load on the first use of one of them (lazy_media_plugins.h).
#include <QtGlobal>
#include <cstring>

#include "device_permissions.h"
#include "gst_webrtc.h"
#include "media_audio_playback.h"
#include "wav_audio_recorder.h"

// A new plugin for the registrar name, owned by the caller; null for a name
// this library does not serve.
extern "C" Q_DECL_EXPORT QObject *orvane_make_media_plugin(const char *registrarName)
{
    if (std::strcmp(registrarName, AudioPlayback::registrarName) == 0)
        return new MediaAudioPlayback;
    if (std::strcmp(registrarName, AudioRecorder::registrarName) == 0)
        return new WavAudioRecorder;
    if (std::strcmp(registrarName, Permissions::registrarName) == 0)
        return new DevicePermissions;
    if (std::strcmp(registrarName, WebRtc::registrarName) == 0)
        return new GstWebRtc;
    return nullptr;
}
