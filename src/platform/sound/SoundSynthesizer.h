#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace kelvaro {

// The program's own signal sounds, synthesised as mono 16-bit PCM at 44.1 kHz:
// sine partials with a soft attack, an exponential decay and a fade-out to
// silence, so that no sound starts or ends with a click. Qt Core only, because
// the build runs it as a tool before the program exists.
class SoundSynthesizer {
public:
    enum class Sound { Chimes, Ding, Chord, Start, Ringout, Ten };

    static constexpr int SampleRate = 44100;
    // Every sound is scaled to this peak: half of full scale, about -6 dBFS.
    static constexpr qint16 PeakLevel = 16384;

    // "chimes", "ding", "chord", "start", "ringout" or "ten"; nothing for any other name.
    static std::optional<Sound> fromName(const QString& name);
    static QString name(Sound sound);
    // The file the program looks for: "chimes.wav" ... "ringout.wav", and "10.wav" for Ten.
    static QString fileName(Sound sound);
    static int durationMs(Sound sound);

    // durationMs * SampleRate / 1000 samples; the first and the last are silent.
    static std::vector<qint16> samples(Sound sound);
    // A complete RIFF/WAVE file (44-byte header, then the samples little-endian).
    static QByteArray waveFile(const std::vector<qint16>& samples);
};

} // namespace kelvaro
