#include "sound/SystemWavePlayer.h"

#include "sound/WaveHeader.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
// windows.h first: mmsystem.h needs its types.
#include <mmsystem.h>
#endif

namespace kelvaro {

namespace {

// Sounds larger than this are not held in memory (the program's own are a few hundred KB).
constexpr qint64 LargestSound = 64 * 1024 * 1024;

bool playBytes(const QByteArray& bytes, bool wait)
{
#ifdef Q_OS_WIN
    const DWORD flags = SND_MEMORY | SND_NODEFAULT | (wait ? SND_SYNC : SND_ASYNC);
    return PlaySoundW(reinterpret_cast<LPCWSTR>(bytes.constData()), nullptr, flags) != FALSE;
#else
    Q_UNUSED(bytes);
    Q_UNUSED(wait);
    return false;
#endif
}

} // namespace

SystemWavePlayer::SystemWavePlayer(std::function<void()> defaultSound)
    : m_defaultSound(std::move(defaultSound))
{
}

SystemWavePlayer::~SystemWavePlayer()
{
    stop();
}

void SystemWavePlayer::stop()
{
#ifdef Q_OS_WIN
    PlaySoundW(nullptr, nullptr, 0);
#endif
}

const SystemWavePlayer::Entry& SystemWavePlayer::entryFor(const QString& path)
{
    const QFileInfo info(path);
    const auto found = m_entries.constFind(path);
    if (found != m_entries.constEnd() && found->modified == info.lastModified() && found->size == info.size())
        return *found;
    Entry entry { info.lastModified(), info.size(), {} };
    if (info.size() <= LargestSound && readWaveHeader(path).playable) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            entry.bytes = file.readAll();
    }
    if (found != m_entries.constEnd())
        stop(); // the player may still read the memory that is replaced now
    return *m_entries.insert(path, entry);
}

void SystemWavePlayer::preload(const QString& path)
{
    if (!path.isEmpty())
        entryFor(path);
}

void SystemWavePlayer::play(const QString& path, bool wait)
{
    if (path.isEmpty())
        return;
    const Entry& entry = entryFor(path);
    if (entry.bytes.isEmpty()) {
        m_defaultSound();
        return;
    }
    // A refusal with a good file means no audio device: silence, as on a machine without one.
    playBytes(entry.bytes, wait);
}

} // namespace kelvaro
