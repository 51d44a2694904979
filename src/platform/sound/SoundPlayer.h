#pragma once

#include <QString>

namespace kelvaro {

// Wave playback. A missing or unplayable file gives the default sound; without
// an audio device nothing is heard and nothing waits forever.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starting a sound without waiting cuts off the one still playing.
    virtual void play(const QString& path, bool wait) = 0;
    // Gets a sound ready ahead of its first play, so that it starts at once then.
    virtual void preload(const QString& path) { Q_UNUSED(path); }
};

} // namespace kelvaro
