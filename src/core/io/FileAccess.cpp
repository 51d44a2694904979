#include "FileAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kelvaro {

bool syncToDisk(int fd)
{
#ifdef Q_OS_WIN
    return _commit(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}

void syncFolder(const QString& folder)
{
#ifndef Q_OS_WIN
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString& reason)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.flush() || !syncToDisk(file.handle())) {
        reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        reason = file.errorString();
        return false;
    }
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}

bool readWholeFile(const QString& path, qint64 maxBytes, QByteArray& bytes, QString& reason)
{
    QFile file(path);
    if (QFileInfo(path).isDir()) {
        reason = QStringLiteral("Das ist ein Ordner, keine Datei.");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return false;
    }
    if (!file.isSequential() && file.size() > maxBytes) {
        reason = QStringLiteral("Die Datei ist größer als %1 MB.").arg(maxBytes / (1024 * 1024));
        return false;
    }
    // A device or pipe reports no size: read at most one byte beyond the limit.
    const QByteArray data = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        return false;
    }
    if (data.size() > maxBytes) {
        reason = QStringLiteral("Die Datei ist größer als %1 MB.").arg(maxBytes / (1024 * 1024));
        return false;
    }
    bytes = data;
    return true;
}

} // namespace kelvaro
