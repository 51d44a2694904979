#include "sound/module/WaveSoundPlayer.h"

#include "sound/WaveHeader.h"

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace kelvaro {

namespace {

// Enough for the few sounds of the program (five settings and "10.wav") plus a
// path or two changed in the settings dialog.
constexpr std::size_t CacheSize = 8;
constexpr int WaitMarginMs = 2000;
constexpr int UnknownLengthWaitMs = 5000;
constexpr qint64 LongestWaitMs = 10 * 60 * 1000;
constexpr int FinishLoadingMs = 1000;

int waitLimit(qint64 durationMs)
{
    if (durationMs < 0)
        return UnknownLengthWaitMs;
    return static_cast<int>(std::min(durationMs + WaitMarginMs, LongestWaitMs));
}

} // namespace

struct WaveSoundPlayer::Entry {
    QString path;
    QDateTime modified; // of the file when it was loaded; a changed file is loaded anew
    qint64 size = 0;
    bool playable = false;
    qint64 durationMs = -1;
    bool playPending = false; // play() was called while the file was still loading
    int waiters = 0; // waited plays in progress; such an entry is never dropped
    std::unique_ptr<QSoundEffect> effect; // only for a playable file
};

WaveSoundPlayer::WaveSoundPlayer(std::function<void()> defaultSound)
    : m_defaultSound(std::move(defaultSound))
{
}

WaveSoundPlayer::WaveSoundPlayer()
    : WaveSoundPlayer(&QApplication::beep)
{
}

WaveSoundPlayer::~WaveSoundPlayer()
{
    // A sound destroyed while its file still loads leaves the loader's objects behind in Qt's
    // loading thread. The files are local and load in milliseconds: let them finish first.
    if (!QCoreApplication::instance())
        return;
    const auto loading = [this] {
        return std::any_of(m_entries.begin(), m_entries.end(), [](const std::unique_ptr<Entry>& e) {
            return e->effect && e->effect->status() == QSoundEffect::Loading;
        });
    };
    if (!loading())
        return;
    QEventLoop loop;
    QTimer::singleShot(FinishLoadingMs, &loop, &QEventLoop::quit);
    for (const auto& entry : m_entries) {
        if (entry->effect)
            QObject::connect(entry->effect.get(), &QSoundEffect::statusChanged, &loop, [&] {
                if (!loading())
                    loop.quit();
            });
    }
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void WaveSoundPlayer::preload(const QString& path)
{
    if (!path.isEmpty())
        entryFor(path);
}

void WaveSoundPlayer::play(const QString& path, bool wait)
{
    if (path.isEmpty())
        return;

    stopCurrent();
    Entry* entry = entryFor(path);
    if (!entry || !entry->playable || entry->effect->status() == QSoundEffect::Error) {
        m_defaultSound();
        return;
    }

    m_current = entry->effect.get();
    if (wait) {
        playAndWait(*entry);
        return;
    }
    // While loading, QSoundEffect starts by itself once the file is ready; a load
    // error then gives the default sound (see entryFor).
    entry->playPending = entry->effect->status() != QSoundEffect::Ready;
    entry->effect->play();
}

QStringList WaveSoundPlayer::playingFiles() const
{
    QStringList files;
    for (const auto& entry : m_entries) {
        if (entry->effect && entry->effect->isPlaying())
            files.append(entry->path);
    }
    return files;
}

int WaveSoundPlayer::waitLimitMs(const QString& path)
{
    const WaveHeader header = readWaveHeader(path);
    return waitLimit(header.playable ? header.durationMs : -1);
}

WaveSoundPlayer::Entry* WaveSoundPlayer::entryFor(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return nullptr;

    const auto found = std::find_if(
        m_entries.begin(), m_entries.end(), [&](const std::unique_ptr<Entry>& e) { return e->path == path; });
    if (found != m_entries.end()) {
        const bool fresh = (*found)->modified == info.lastModified() && (*found)->size == info.size();
        if (fresh || (*found)->waiters > 0) {
            std::rotate(found, found + 1, m_entries.end()); // most recently used last
            return m_entries.back().get();
        }
        m_entries.erase(found);
    }

    auto entry = std::make_unique<Entry>();
    entry->path = path;
    entry->modified = info.lastModified();
    entry->size = info.size();
    const WaveHeader header = readWaveHeader(path);
    entry->playable = header.playable;
    entry->durationMs = header.durationMs;
    if (!entry->playable) {
        m_entries.push_back(std::move(entry));
        evictIdleEntries();
        return m_entries.back().get();
    }
    entry->effect = std::make_unique<QSoundEffect>();
    Entry* raw = entry.get();
    QObject::connect(raw->effect.get(), &QSoundEffect::statusChanged, raw->effect.get(), [this, raw] {
        const QSoundEffect::Status status = raw->effect->status();
        if (status == QSoundEffect::Loading)
            return;
        const bool pending = std::exchange(raw->playPending, false);
        if (status == QSoundEffect::Error && pending)
            m_defaultSound();
    });
    raw->effect->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    m_entries.push_back(std::move(entry));
    evictIdleEntries();
    return raw;
}

void WaveSoundPlayer::evictIdleEntries()
{
    // The oldest first; never the newest, the current or one a waited play still uses.
    for (auto it = m_entries.begin(); m_entries.size() > CacheSize && it + 1 != m_entries.end();) {
        if ((*it)->waiters > 0 || ((*it)->effect && (*it)->effect.get() == m_current))
            ++it;
        else
            it = m_entries.erase(it);
    }
}

void WaveSoundPlayer::playAndWait(Entry& entry)
{
    QSoundEffect& effect = *entry.effect;
    entry.playPending = false; // a load error is reported here, not by entryFor's handler
    ++entry.waiters;

    QEventLoop loop;
    QTimer safety;
    safety.setSingleShot(true);
    bool timedOut = false;
    bool failed = false;
    QObject::connect(&safety, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    // Ends when the sound has played, or when another sound has cut it off.
    QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, [&] {
        if (!effect.isPlaying())
            loop.quit();
    });
    QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, [&] {
        if (effect.status() == QSoundEffect::Error) {
            failed = true;
            loop.quit();
        }
    });

    effect.play();
    if (effect.status() == QSoundEffect::Error) {
        failed = true;
    } else if (effect.isPlaying()) {
        safety.start(waitLimit(entry.durationMs));
        // Timers keep running (the clock goes on), but no key or click can start
        // another command while the program waits for its sound.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (timedOut && effect.isPlaying())
        effect.stop(); // a stalled device must not keep the sound going

    --entry.waiters;
    if (failed)
        m_defaultSound();
}

void WaveSoundPlayer::stopCurrent()
{
    if (m_current && m_current->isPlaying())
        m_current->stop();
    m_current = nullptr;
}

} // namespace kelvaro
