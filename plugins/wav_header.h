// The canonical 44-byte RIFF header of a 16-bit PCM WAV file.
#pragma once

#include <QByteArray>

#include "orvane_plugins_export.h"

namespace wav {
inline constexpr int sampleRate = 44100;
inline constexpr int channels = 1;
inline constexpr int bitsPerSample = 16;
inline constexpr int headerSize = 44;

ORVANE_PLUGINS_EXPORT QByteArray header(quint32 dataBytes);
}
