#pragma once

#include <QString>

namespace kelvaro {

// What the program needs to know of a wave file before it hands it to the system's player.
struct WaveHeader {
    bool playable = false;
    qint64 durationMs = -1; // of the samples the file really holds; -1 when unknown
};

// Reads the chunks of a RIFF/WAVE file up to its samples. Only uncompressed PCM and float data
// play; anything else is refused here, because players never leave their loading state for some
// broken files (a file shorter than a header).
WaveHeader readWaveHeader(const QString& path);

} // namespace kelvaro
