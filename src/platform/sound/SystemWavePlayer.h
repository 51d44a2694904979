#pragma once

#include "Platform.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>

namespace kelvaro {

// Plays wave files with the system's own wave player (Windows: PlaySound of winmm), where no
// audio library of ours is needed. Each file is read into memory once, so START plays without a
// disk access; a changed file is read anew. A missing file or one that is no uncompressed wave
// file gives the default sound; without an audio device the system's player refuses at once and
// nothing is heard.
class SystemWavePlayer : public SoundPlayer {
public:
    explicit SystemWavePlayer(std::function<void()> defaultSound);
    ~SystemWavePlayer() override;

    SystemWavePlayer(const SystemWavePlayer&) = delete;
    SystemWavePlayer& operator=(const SystemWavePlayer&) = delete;

    // Without waiting the call returns at once and cuts off the sound still playing; waiting
    // returns when the sound has played (the system's player times it by the file's length).
    void play(const QString& path, bool wait) override;
    void preload(const QString& path) override;

private:
    struct Entry {
        QDateTime modified;
        qint64 size = -1;
        QByteArray bytes; // the whole file; empty for a file that does not play
    };

    const Entry& entryFor(const QString& path);
    void stop();

    std::function<void()> m_defaultSound;
    // The player reads a sound from this memory while it plays: an entry is only replaced after
    // the player was stopped.
    QHash<QString, Entry> m_entries;
};

} // namespace kelvaro
