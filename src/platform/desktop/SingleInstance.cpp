#include "desktop/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace kelvaro {

namespace {

const QByteArray RaiseRequest("raise\n");
const QByteArray RaiseAnswer("shown\n");

QString userTag()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("USERNAME");
#else
    return QString::number(::getuid());
#endif
}

} // namespace

SingleInstance::SingleInstance(QString folder, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
{
    // The socket's name stays short whatever the folder is called.
    const QByteArray folderHash
        = QCryptographicHash::hash(QDir(m_folder).absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex();
    m_name = QStringLiteral("kelvaro-%1-%2").arg(userTag(), QString::fromLatin1(folderHash.left(16)));
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Start SingleInstance::claim(int answerMs)
{
    QDir().mkpath(m_folder);
    m_lock = std::make_unique<QLockFile>(QDir(m_folder).filePath(QStringLiteral("instance.lock")));
    // Held for the program's life: never stale while its process lives.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        listen();
        return Start::First;
    }
    const bool lockedByAnother = m_lock->error() == QLockFile::LockFailedError;
    if (askRunningCopy(answerMs))
        return Start::Answered;
    if (lockedByAnother)
        return Start::NoAnswer;
    // The folder cannot be written: no lock, but later starts can still reach this copy.
    m_lock.reset();
    listen();
    return Start::First;
}

qint64 SingleInstance::ownerPid() const
{
    qint64 pid = 0;
    QString host, application;
    if (m_lock && m_lock->getLockInfo(&pid, &host, &application))
        return pid;
    return 0;
}

bool SingleInstance::askRunningCopy(int answerMs)
{
    // A copy that has just taken the lock may not listen yet: try until the time is up.
    const QDeadlineTimer deadline(answerMs);
    do {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        if (socket.waitForConnected(int(std::max<qint64>(1, deadline.remainingTime())))) {
            socket.write(RaiseRequest);
            socket.flush();
            QByteArray reply;
            while (!reply.contains('\n') && !deadline.hasExpired()
                && socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
                reply += socket.readAll();
            if (reply == RaiseAnswer)
                return true;
        }
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, any socket of this name was left by a copy that ended.
    if (!m_server->listen(m_name)) {
        QLocalServer::removeServer(m_name);
        m_server->listen(m_name);
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
}

void SingleInstance::answer()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine(64) == RaiseRequest) {
                if (m_raise)
                    m_raise();
                socket->write(RaiseAnswer);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

} // namespace kelvaro
