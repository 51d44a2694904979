#pragma once

#include "Platform.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QSoundEffect;

namespace kelvaro {

// Plays wave files with QSoundEffect. Each file is loaded once and kept in a
// small cache, so a repeated sound starts at once: START must not delay the
// clock. A missing file, one that is no uncompressed wave file, or one that
// fails to load gives the default sound. Without an audio device the effects
// load and stay silent.
class WaveSoundPlayer : public SoundPlayer {
public:
    // `defaultSound` stands in for a missing or unplayable file; the program passes
    // QApplication::beep, a test something it can count.
    explicit WaveSoundPlayer(std::function<void()> defaultSound);
    WaveSoundPlayer();
    ~WaveSoundPlayer() override;

    WaveSoundPlayer(const WaveSoundPlayer&) = delete;
    WaveSoundPlayer& operator=(const WaveSoundPlayer&) = delete;

    // An empty path plays nothing. Without waiting the call returns at once and
    // cuts off the sound still playing. Waiting runs a local event loop (user input
    // held back) until the sound has played, at most its length + 2 s, or 5 s when
    // its length is unknown.
    void play(const QString& path, bool wait) override;
    // Loads the file into the cache without playing it.
    void preload(const QString& path) override;

    // The files whose sound is playing now; after a play without waiting that is
    // the file just started, and never more than one.
    QStringList playingFiles() const;

    // Longest wait of a waited play of this file, in ms.
    static int waitLimitMs(const QString& path);

private:
    struct Entry;

    Entry* entryFor(const QString& path);
    void evictIdleEntries();
    void playAndWait(Entry& entry);
    void stopCurrent();

    std::function<void()> m_defaultSound;
    std::vector<std::unique_ptr<Entry>> m_entries; // most recently used last
    QSoundEffect* m_current = nullptr; // the effect started last, if any
};

} // namespace kelvaro
