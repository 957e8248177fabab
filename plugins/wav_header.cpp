/*
 * Fills a zeroed array at fixed offsets, with every number little-endian whatever the machine.
 */
#include "wav_header.h"

#include <QtEndian>

QByteArray wav::header(quint32 dataBytes)
{
    QByteArray header(headerSize, '\0');
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, header.data() + at); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, header.data() + at); };
    header.replace(0, 4, "RIFF");
    // Counts all that follows this field: 88200 data bytes give 88236.
    put32(4, 36 + dataBytes);
    header.replace(8, 8, "WAVEfmt ");
    put32(16, 16);
    put16(20, 1);  // PCM
    put16(22, channels);
    put32(24, sampleRate);
    // Bytes per second: 44100 * 1 * 16 / 8 = 88200.
    put32(28, sampleRate * channels * bitsPerSample / 8);
    put16(32, channels * bitsPerSample / 8);
    put16(34, bitsPerSample);
    header.replace(36, 4, "data");
    put32(40, dataBytes);
    return header;
}
