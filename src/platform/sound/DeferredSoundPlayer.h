#pragma once

#include "Platform.h"

#include <QLibrary>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace kelvaro {

// Stands in for the wave player, which lives in the sound module: the module and its audio
// libraries load when `load()` is called (after the window is shown) or at the first sound.
// A sound asked for before the module is there never holds up the caller (START takes its time
// right after its sound): it is played as soon as the module has loaded, in the next turn of the
// event loop. A waited sound loads the module at once. Without the module every sound is the
// default sound.
class DeferredSoundPlayer : public SoundPlayer {
public:
    // `moduleFolder`: where the module is looked for; `defaultSound` stands in when it is missing.
    DeferredSoundPlayer(const QString& moduleFolder, std::function<void()> defaultSound);
    ~DeferredSoundPlayer() override;

    // Loads the module and gets the given sounds ready; true when the module is there.
    bool load(const QStringList& preloads = {});
    bool isLoaded() const { return m_player != nullptr; }
    // Why the module could not be loaded; empty when it loaded or was not tried yet.
    QString loadError() const { return m_error; }

    void play(const QString& path, bool wait) override;
    void preload(const QString& path) override;

private:
    QObject m_context; // ends a scheduled load together with the player
    QLibrary m_library;
    std::function<void()> m_defaultSound;
    std::unique_ptr<SoundPlayer> m_player;
    bool m_tried = false;
    bool m_loadScheduled = false;
    QString m_error;
    QString m_pendingPath; // the last sound asked for before the module was there
};

} // namespace kelvaro
