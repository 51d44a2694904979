#include "sound/SoundSynthesizer.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace kelvaro {

namespace {

// One sine partial of a note: frequency ratio to the fundamental, level, and how
// much faster than the fundamental it dies away (higher partials fade first).
struct Partial {
    double ratio;
    double level;
    double decay;
};

// Slightly inharmonic partials give the bell its metallic ring.
constexpr Partial BellPartials[] = {
    { 1.0, 1.0, 1.0 },
    { 2.0, 0.45, 1.6 },
    { 2.76, 0.28, 2.2 },
    { 4.07, 0.14, 3.0 },
    { 5.4, 0.06, 3.8 },
};
// Harmonic partials for the plain signal tones.
constexpr Partial TonePartials[] = {
    { 1.0, 1.0, 1.0 },
    { 2.0, 0.22, 1.5 },
    { 3.0, 0.08, 2.0 },
};

struct Note {
    double onset; // s from the start of the sound
    double length; // s; the note fades to zero at its end
    double startHz; // fundamental at the onset
    double endHz; // fundamental at the end (a glide when it differs)
    double attack; // s of raised-cosine fade-in
    double decayTime; // s until the fundamental has fallen to 1/e
    double level;
    std::span<const Partial> partials;
};

constexpr double NoteReleaseSeconds = 0.010;
constexpr double SoundFadeOutSeconds = 0.030;

// Rises smoothly from 0 at position 0 to 1 at position `span`.
double raisedCosine(double position, double span)
{
    if (position >= span)
        return 1.0;
    if (position <= 0.0)
        return 0.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * position / span);
}

void addNote(std::vector<double>& out, const Note& note)
{
    const auto first = static_cast<std::size_t>(std::lround(note.onset * SoundSynthesizer::SampleRate));
    const auto count = static_cast<std::size_t>(std::lround(note.length * SoundSynthesizer::SampleRate));
    const double nyquistMargin = 0.45 * SoundSynthesizer::SampleRate;
    for (const Partial& partial : note.partials) {
        if (std::max(note.startHz, note.endHz) * partial.ratio >= nyquistMargin)
            continue; // would alias into an audible whistle
        double phase = 0.0;
        for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
            const double t = static_cast<double>(i) / SoundSynthesizer::SampleRate;
            const double remaining = note.length - t;
            const double envelope = raisedCosine(t, note.attack) * raisedCosine(remaining, NoteReleaseSeconds)
                * std::exp(-t * partial.decay / note.decayTime);
            out[first + i] += note.level * partial.level * envelope * std::sin(phase);
            // Exponential glide: equal musical steps per unit of time.
            const double hz
                = note.startHz * std::pow(note.endHz / note.startHz, t / note.length) * partial.ratio;
            phase += 2.0 * std::numbers::pi * hz / SoundSynthesizer::SampleRate;
        }
    }
}

std::vector<Note> notesOf(SoundSynthesizer::Sound sound)
{
    using Sound = SoundSynthesizer::Sound;
    switch (sound) {
    case Sound::Chimes: // three descending bell tones: E6, C6, G5
        return {
            { 0.00, 1.10, 1318.51, 1318.51, 0.004, 0.22, 1.0, BellPartials },
            { 0.28, 0.82, 1046.50, 1046.50, 0.004, 0.24, 1.0, BellPartials },
            { 0.56, 0.54, 783.99, 783.99, 0.004, 0.28, 1.0, BellPartials },
        };
    case Sound::Ding: // one bell tone, A5
        return { { 0.00, 0.60, 880.00, 880.00, 0.004, 0.16, 1.0, BellPartials } };
    case Sound::Chord: // A minor with the octave below, soft attack: the elimination
        return {
            { 0.00, 1.00, 220.00, 220.00, 0.025, 0.45, 0.6, TonePartials },
            { 0.00, 1.00, 440.00, 440.00, 0.025, 0.40, 0.8, TonePartials },
            { 0.00, 1.00, 523.25, 523.25, 0.025, 0.40, 0.7, TonePartials },
            { 0.00, 1.00, 659.26, 659.26, 0.025, 0.40, 0.7, TonePartials },
        };
    case Sound::Start: // rising two-tone signal: E5, then B5
        return {
            { 0.00, 0.17, 659.26, 659.26, 0.005, 0.60, 1.0, TonePartials },
            { 0.18, 0.32, 987.77, 987.77, 0.005, 0.25, 1.0, TonePartials },
        };
    case Sound::Ringout: // a long bell whose pitch falls by a fifth
        return { { 0.00, 1.20, 987.77, 659.26, 0.004, 0.45, 1.0, BellPartials } };
    case Sound::Ten: // three short beeps: the warning 10 s before the countdown ends
        return {
            { 0.00, 0.09, 1000.0, 1000.0, 0.005, 1.0, 1.0, TonePartials },
            { 0.15, 0.09, 1000.0, 1000.0, 0.005, 1.0, 1.0, TonePartials },
            { 0.30, 0.09, 1000.0, 1000.0, 0.005, 1.0, 1.0, TonePartials },
        };
    }
    return {};
}

void putLittleEndian16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void putLittleEndian32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

std::optional<SoundSynthesizer::Sound> SoundSynthesizer::fromName(const QString& name)
{
    for (Sound sound :
        { Sound::Chimes, Sound::Ding, Sound::Chord, Sound::Start, Sound::Ringout, Sound::Ten }) {
        if (name == SoundSynthesizer::name(sound))
            return sound;
    }
    return std::nullopt;
}

QString SoundSynthesizer::name(Sound sound)
{
    switch (sound) {
    case Sound::Chimes:
        return QStringLiteral("chimes");
    case Sound::Ding:
        return QStringLiteral("ding");
    case Sound::Chord:
        return QStringLiteral("chord");
    case Sound::Start:
        return QStringLiteral("start");
    case Sound::Ringout:
        return QStringLiteral("ringout");
    case Sound::Ten:
        return QStringLiteral("ten");
    }
    return {};
}

QString SoundSynthesizer::fileName(Sound sound)
{
    if (sound == Sound::Ten)
        return QStringLiteral("10.wav");
    return name(sound) + QStringLiteral(".wav");
}

int SoundSynthesizer::durationMs(Sound sound)
{
    switch (sound) {
    case Sound::Chimes:
        return 1100;
    case Sound::Ding:
        return 600;
    case Sound::Chord:
        return 1000;
    case Sound::Start:
        return 500;
    case Sound::Ringout:
        return 1200;
    case Sound::Ten:
        return 450;
    }
    return 0;
}

std::vector<qint16> SoundSynthesizer::samples(Sound sound)
{
    const auto count = static_cast<std::size_t>(durationMs(sound)) * SampleRate / 1000;
    std::vector<double> mix(count, 0.0);
    for (const Note& note : notesOf(sound))
        addNote(mix, note);

    // A final fade-out, so the last sample is silent even where a bell still rings.
    const auto fadeCount = static_cast<std::size_t>(SoundFadeOutSeconds * SampleRate);
    for (std::size_t i = 0; i < std::min(fadeCount, count); ++i)
        mix[count - 1 - i] *= raisedCosine(static_cast<double>(i), static_cast<double>(fadeCount));

    double peak = 0.0;
    for (double value : mix)
        peak = std::max(peak, std::abs(value));
    const double scale = peak > 0.0 ? PeakLevel / peak : 0.0;

    std::vector<qint16> result;
    result.reserve(count);
    for (double value : mix) {
        const long level = std::clamp(std::lround(value * scale), -long { PeakLevel }, long { PeakLevel });
        result.push_back(static_cast<qint16>(level));
    }
    return result;
}

QByteArray SoundSynthesizer::waveFile(const std::vector<qint16>& samples)
{
    constexpr quint16 Channels = 1;
    constexpr quint16 BitsPerSample = 16;
    constexpr quint16 BlockAlign = Channels * BitsPerSample / 8;
    const auto dataBytes = static_cast<quint32>(samples.size() * BlockAlign);

    QByteArray out;
    out.reserve(44 + static_cast<qsizetype>(dataBytes));
    out.append("RIFF");
    putLittleEndian32(out, 36 + dataBytes);
    out.append("WAVE");
    out.append("fmt ");
    putLittleEndian32(out, 16);
    putLittleEndian16(out, 1); // PCM
    putLittleEndian16(out, Channels);
    putLittleEndian32(out, SampleRate);
    putLittleEndian32(out, SampleRate * BlockAlign); // bytes per second
    putLittleEndian16(out, BlockAlign);
    putLittleEndian16(out, BitsPerSample);
    out.append("data");
    putLittleEndian32(out, dataBytes);
    for (qint16 sample : samples)
        putLittleEndian16(out, static_cast<quint16>(sample));
    return out;
}

} // namespace kelvaro
