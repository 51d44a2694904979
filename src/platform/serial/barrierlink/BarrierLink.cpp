/*
 * Turns a simulated line's name into a per-user local socket address and exchanges one text line
 * each way over it. request() resolves the address through endpoint(), connects, sends the command
 * and reads the answer up to its first newline. Outside Windows endpoint() has endpointFolder()
 * check the folder first, so an address is given out only when that check passed.
 */
#include "serial/barrierlink/BarrierLink.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kelvaro::barrierlink {

#ifdef Q_OS_WIN
namespace {

// The user's name as a part of a pipe name: letters and digits, anything else as '_'.
QString userPart()
{
    wchar_t buffer[257] = {};
    DWORD size = 257;
    QString user
        = ::GetUserNameW(buffer, &size) ? QString::fromWCharArray(buffer) : qEnvironmentVariable("USERNAME");
    for (QChar& c : user) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    }
    return user.isEmpty() ? QStringLiteral("_") : user;
}

} // namespace

bool endpoint(const QString& name, bool, QString& endpoint, QString&)
{
    endpoint = QStringLiteral("kelvaro-barrier-%1-%2").arg(userPart(), name);
    return true;
}
#else
bool endpointFolder(bool create, QString& folder, QString& error)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    folder = runtime.isEmpty() ? QStringLiteral("/tmp/kelvaro-barrier-%1").arg(::getuid())
                               : QFile::decodeName(runtime) + QStringLiteral("/kelvaro-barrier");
    const QByteArray path = QFile::encodeName(folder);
    // An existing folder is no failure here, since the checks below judge it the same way as a new
    // one.
    if (create && ::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        error = QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat info = {};
    // lstat() does not follow a symbolic link, so a link at this path fails the folder test even
    // when it points to a private folder.
    if (::lstat(path.constData(), &info) != 0) {
        error = QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Any group or other permission bit is refused: mode 0750 leaves 050 after the mask, 0700
    // leaves 0.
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

bool endpoint(const QString& name, bool create, QString& endpoint, QString& error)
{
    QString folder;
    if (!endpointFolder(create, folder, error))
        return false;
    endpoint = endpointPath(folder, name);
    return true;
}
#endif

Outcome request(const QString& name, const QString& command, int timeoutMs, QString& reply)
{
    QString where;
    // Asking never creates the folder; when the address cannot be made, reply carries the reason.
    if (!endpoint(name, false, where, reply))
        return Outcome::NoProgram;
    QLocalSocket socket;
    socket.connectToServer(where);
    if (!socket.waitForConnected(5000)) {
        const QLocalSocket::LocalSocketError error = socket.error();
        reply = socket.errorString();
        return (error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError)
            ? Outcome::NoProgram
            : Outcome::Refused;
    }
    const QByteArray line = command.toUtf8() + '\n';
    // A write the system took at once leaves nothing to wait for (Windows' pipes then say false).
    bool sent = socket.write(line) == line.size();
    while (sent && socket.bytesToWrite() > 0)
        sent = socket.waitForBytesWritten(5000);
    if (!sent) {
        reply = QStringLiteral("Senden fehlgeschlagen");
        return Outcome::Refused;
    }
    QByteArray answer;
    // One deadline covers the whole answer, so a reply arriving in pieces gets only the time still
    // left for each further wait.
    const QDeadlineTimer deadline(timeoutMs);
    while (!answer.contains('\n')) {
        answer += socket.readAll();
        if (answer.contains('\n') || deadline.hasExpired())
            break;
        if (!socket.waitForReadyRead(int(deadline.remainingTime()))) {
            // The wait also fails when the other side hangs up; bytes that came before that are
            // still collected.
            answer += socket.readAll();
            break;
        }
    }
    if (!answer.contains('\n')) {
        reply = QStringLiteral("keine Antwort vom Programm");
        return Outcome::Refused;
    }
    // Text after the first newline is dropped. "ok 3" stays whole in reply, while "error busy"
    // becomes "busy".
    reply = QString::fromUtf8(answer.left(answer.indexOf('\n')));
    if (reply.startsWith(QLatin1String("ok")))
        return Outcome::Ok;
    if (reply.startsWith(QLatin1String("error ")))
        reply = reply.mid(6);
    return Outcome::Refused;
}

quint32 monotonicTick()
{
    // The same reading as the program's tick clock: the monotonic clock (Linux) or the
    // performance counter (Windows), in milliseconds.
    QElapsedTimer timer;
    timer.start();
    // The cast keeps the low 32 bits, so the tick starts again at 0 after 4294967295 ms, about
    // 49.7 days.
    return static_cast<quint32>(timer.msecsSinceReference());
}

} // namespace kelvaro::barrierlink
