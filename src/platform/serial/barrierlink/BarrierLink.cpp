#include "serial/barrierlink/BarrierLink.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kelvaro::barrierlink {

bool endpointFolder(bool create, QString& folder, QString& error)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    folder = runtime.isEmpty() ? QStringLiteral("/tmp/kelvaro-barrier-%1").arg(::getuid())
                               : QFile::decodeName(runtime) + QStringLiteral("/kelvaro-barrier");
    const QByteArray path = QFile::encodeName(folder);
    if (create && ::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        error = QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat info = {};
    if (::lstat(path.constData(), &info) != 0) {
        error = QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 077) != 0) {
        error = QStringLiteral("%1 ist kein privater Ordner dieses Benutzers").arg(folder);
        return false;
    }
    return true;
}

QString endpointPath(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

Outcome request(const QString& name, const QString& command, int timeoutMs, QString& reply)
{
    QString folder;
    if (!endpointFolder(false, folder, reply))
        return Outcome::NoProgram;
    const QByteArray path = QFile::encodeName(endpointPath(folder, name));
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof(address.sun_path)) {
        reply = QStringLiteral("Pfad zu lang");
        return Outcome::Refused;
    }
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        reply = QString::fromLocal8Bit(std::strerror(errno));
        return Outcome::Refused;
    }
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        const int e = errno;
        ::close(fd);
        reply = QString::fromLocal8Bit(std::strerror(e));
        return (e == ENOENT || e == ECONNREFUSED) ? Outcome::NoProgram : Outcome::Refused;
    }
    const QByteArray line = command.toUtf8() + '\n';
    if (::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL) != line.size()) {
        ::close(fd);
        reply = QStringLiteral("Senden fehlgeschlagen");
        return Outcome::Refused;
    }
    QByteArray answer;
    char buffer[256];
    while (!answer.contains('\n')) {
        pollfd p = { fd, POLLIN, 0 };
        if (::poll(&p, 1, timeoutMs) <= 0)
            break;
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0)
            break;
        answer.append(buffer, int(n));
    }
    ::close(fd);
    if (!answer.contains('\n')) {
        reply = QStringLiteral("keine Antwort vom Programm");
        return Outcome::Refused;
    }
    reply = QString::fromUtf8(answer.left(answer.indexOf('\n')));
    if (reply.startsWith(QLatin1String("ok")))
        return Outcome::Ok;
    if (reply.startsWith(QLatin1String("error ")))
        reply = reply.mid(6);
    return Outcome::Refused;
}

quint32 monotonicTick()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return quint32(quint64(now.tv_sec) * 1000 + quint64(now.tv_nsec) / 1000000);
}

} // namespace kelvaro::barrierlink
