// The entry point every fuzz target defines: one input, read by one reader.
// libFuzzer calls it under -DORVANE_FUZZ=ON; in the normal build the replay
// driver (replay_driver.cpp) calls it over the seed corpus and its mutations.
#pragma once

#include <cstddef>
#include <cstdint>

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

// The input as the readers take it (a copy: a reader may keep it).
inline QByteArray fuzzInput(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}
