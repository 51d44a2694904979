/*
 * Hands sounds to a player created by a library that is resolved on demand. m_tried allows a
 * single attempt, and its outcome steers play(). With a player the sound goes straight to it, and
 * after a failed attempt the default sound is heard. Before the attempt, an unwaited sound is
 * parked in m_pendingPath for a zero timer.
 */
#include "sound/DeferredSoundPlayer.h"

#include "sound/SoundModule.h"

#include <QTimer>

namespace kelvaro {

DeferredSoundPlayer::DeferredSoundPlayer(const QString& moduleFolder, std::function<void()> defaultSound)
    : m_library(moduleFolder + QLatin1Char('/') + QLatin1String(SoundModuleName))
    , m_defaultSound(std::move(defaultSound))
{
}

// The player goes before its library is unloaded (QLibrary keeps it loaded until the process ends).
DeferredSoundPlayer::~DeferredSoundPlayer() = default;

bool DeferredSoundPlayer::load(const QStringList& preloads)
{
    if (!m_tried) {
        m_tried = true;
        const auto create
            = reinterpret_cast<SoundModuleFactoryFunction>(m_library.resolve(SoundModuleFactory));
        if (create)
            m_player.reset(create(m_defaultSound));
        else
            m_error = m_library.errorString();
    }
    if (!m_player)
        return false;
    for (const QString& path : preloads)
        m_player->preload(path);
    return true;
}

void DeferredSoundPlayer::play(const QString& path, bool wait)
{
    if (path.isEmpty())
        return;
    if (m_player) {
        m_player->play(path, wait);
        return;
    }
    if (wait || m_tried) {
        if (load())
            m_player->play(path, wait);
        else
            m_defaultSound();
        return;
    }
    // Not loaded yet: the caller goes on at once, the sound follows in a moment.
    m_pendingPath = path;
    // play(a) and then play(b) before the timer fires schedule one load, and just b is played.
    if (!m_loadScheduled) {
        m_loadScheduled = true;
        QTimer::singleShot(0, &m_context, [this] {
            load();
            // Emptied before play(), which cannot park the path again because load() has set
            // m_tried.
            const QString pending = std::exchange(m_pendingPath, QString());
            if (!pending.isEmpty())
                play(pending, false);
        });
    }
}

// Without a player the path is dropped, not remembered for a later load().
void DeferredSoundPlayer::preload(const QString& path)
{
    if (m_player)
        m_player->preload(path);
}

} // namespace kelvaro
