#include "register_plugins.h"

#include "desktop_url_launcher.h"
#include "device_permissions.h"
#include "gst_webrtc.h"
#include "keychain_secure_storage.h"
#include "media_audio_playback.h"
#include "plugin_registry.h"
#include "system_connectivity.h"
#include "wav_audio_recorder.h"

void registerPlugins(PluginRegistry &registry)
{
    registry.add(QString::fromLatin1(AudioPlayback::registrarName), std::make_unique<MediaAudioPlayback>());
    registry.add(QString::fromLatin1(NetworkConnectivity::registrarName), std::make_unique<SystemConnectivity>());
    registry.add(QString::fromLatin1(SecureStorage::registrarName), std::make_unique<KeychainSecureStorage>());
    registry.add(QString::fromLatin1(WebRtc::registrarName), std::make_unique<GstWebRtc>());
    registry.add(QString::fromLatin1(Permissions::registrarName), std::make_unique<DevicePermissions>());
    registry.add(QString::fromLatin1(AudioRecorder::registrarName), std::make_unique<WavAudioRecorder>());
    registry.add(QString::fromLatin1(UrlLauncher::registrarName), std::make_unique<DesktopUrlLauncher>());
}
