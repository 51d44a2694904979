/*
 * Reads and writes whole files and turns failures into German messages for the operator. A write
 * goes through folder creation, a temporary file, a flush to disk, the rename and a flush of the
 * folder, and stops at the first step before the last that fails. Reading is bounded by the
 * caller's limit, for sources that cannot tell their size too. Both report failure by returning
 * false and filling in the reason.
 */
#include "FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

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
    // The folder is opened only to get a descriptor for fsync. A failure here is not reported, as
    // the file is already in place by then.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

QString systemReason(int error, const QString& path)
{
    // The messages name the folder that holds the path, since space and rights are matters of that
    // place.
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    switch (error) {
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("Kein Platz mehr auf dem Datenträger von %1. Machen Sie Platz frei "
                              "oder speichern Sie auf einem anderen Datenträger.")
            .arg(folder);
    case EROFS:
        return QStringLiteral("Der Datenträger von %1 ist schreibgeschützt. Speichern Sie auf einem "
                              "anderen Datenträger.")
            .arg(folder);
    case EACCES:
    case EPERM:
        return QStringLiteral("Keine Schreibrechte für %1. Geben Sie sich dort Schreibrechte oder "
                              "speichern Sie an einem anderen Ort.")
            .arg(folder);
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Der Ordner %1 fehlt und kann nicht angelegt werden.").arg(folder);
    case EIO:
        return QStringLiteral("Der Datenträger von %1 meldet einen Lese- oder Schreibfehler.").arg(folder);
    default:
        return QStringLiteral("%1 (%2)").arg(QString::fromLocal8Bit(std::strerror(error)), folder);
    }
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString& reason)
{
    // The system's own reason is taken right where a call fails, before anything else can
    // change errno.
    errno = 0;
    // When the failure leaves errno at 0, it is reported as missing write rights.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        reason = systemReason(errno ? errno : EACCES, path);
        return false;
    }
    QSaveFile file(path);
    errno = 0;
    // An errno still at 0 means that no system call gave a reason, so Qt's own text is used.
    if (!file.open(QIODevice::WriteOnly)) {
        reason = errno ? systemReason(errno, path) : file.errorString();
        return false;
    }
    errno = 0;
    // The order matters: flush hands Qt's buffer to the system, and only then can the sync put it
    // on the disk. Both come before the rename, or a crash could leave the new name on incomplete
    // contents. The chain stops at the first failure, so errno belongs to that step.
    if (file.write(bytes) != bytes.size() || !file.flush() || !syncToDisk(file.handle())) {
        const int error = errno;
        reason = error ? systemReason(error, path) : file.errorString();
        file.cancelWriting();
        return false;
    }
    errno = 0;
    if (!file.commit()) {
        reason = errno ? systemReason(errno, path) : file.errorString();
        return false;
    }
    // This must follow the rename, because the folder's changed entry is what is flushed.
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
    // Turns away a large file before any of it is read. The message rounds down to whole
    // megabytes, so a limit of 1572864 bytes is shown as 1 MB.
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
    // The extra byte tells a full file from one too large: with a limit of 10, 10 bytes pass and
    // 11 fail. It also catches a file that grew after its size was checked.
    if (data.size() > maxBytes) {
        reason = QStringLiteral("Die Datei ist größer als %1 MB.").arg(maxBytes / (1024 * 1024));
        return false;
    }
    // Set only on success, so after a failure the caller's bytes are unchanged.
    bytes = data;
    return true;
}

} // namespace kelvaro
