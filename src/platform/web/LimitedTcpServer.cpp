#include "web/LimitedTcpServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace kelvaro {

namespace {

const char TooLarge[] = "HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
const char Malformed[] = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
const QString WatchName = QStringLiteral("LimitedTcpServer-watch");

// A connection that knows whether its request has been answered. Qt's HTTP server closes a
// connection whose request it cannot parse without a word; such a close gets "400" first.
class AnsweringSocket : public QTcpSocket {
public:
    using QTcpSocket::QTcpSocket;

    // New request bytes came in: an answer is owed until something is written.
    void requestArrived() { m_owed = !m_handedOver; }
    // A WebSocket now: what it writes and reads is its own business.
    void handOver()
    {
        m_handedOver = true;
        m_owed = false;
    }
    void disconnectFromHost() override
    {
        answerIfOwed();
        QTcpSocket::disconnectFromHost();
    }
    void close() override
    {
        answerIfOwed();
        QTcpSocket::close();
    }

protected:
    qint64 writeData(const char* data, qint64 size) override
    {
        m_owed = false;
        return QTcpSocket::writeData(data, size);
    }

private:
    void answerIfOwed()
    {
        if (!m_owed || state() != ConnectedState)
            return;
        write(Malformed, sizeof Malformed - 1);
    }

    bool m_owed = false;
    bool m_handedOver = false;
};

// The watch of one plain HTTP connection, a child of its socket.
class ConnectionWatch : public QObject {
public:
    ConnectionWatch(AnsweringSocket* socket, int idleMs)
        : QObject(socket)
        , m_socket(socket)
    {
        setObjectName(WatchName);
        m_idle.setSingleShot(true);
        m_idle.setInterval(idleMs);
        QObject::connect(&m_idle, &QTimer::timeout, socket, &QTcpSocket::abort);
        m_idle.start();
    }

    void sawTraffic() { m_idle.start(); }

    void refuse(const char* answer, qint64 size)
    {
        if (m_refused)
            return;
        m_refused = true;
        m_socket->readAll();
        m_socket->write(answer, size);
        m_socket->disconnectFromHost();
    }
    bool refused() const { return m_refused; }

    // Bytes of the request under way: from the last answer on.
    qint64 received = 0;

private:
    AnsweringSocket* m_socket;
    QTimer m_idle;
    bool m_refused = false;
};

} // namespace

LimitedTcpServer::LimitedTcpServer(const Limits& limits, QObject* parent)
    : QTcpServer(parent)
    , m_limits(limits)
{
}

LimitedTcpServer::~LimitedTcpServer()
{
    // The sockets outlive this part of the object as children of the server: no watch of theirs
    // may call back into it.
    for (const QPointer<QTcpSocket>& socket : std::as_const(m_sockets)) {
        if (socket)
            socket->disconnect(this);
    }
}

int LimitedTcpServer::openConnections()
{
    m_sockets.removeIf(
        [](const QPointer<QTcpSocket>& s) { return !s || s->state() == QAbstractSocket::UnconnectedState; });
    return int(m_sockets.size());
}

void LimitedTcpServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new AnsweringSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (openConnections() >= m_limits.maxConnections) {
        socket->abort();
        delete socket;
        return;
    }
    m_sockets.append(socket);
    watch(socket);
    addPendingConnection(socket);
}

void LimitedTcpServer::watch(QTcpSocket* plain)
{
    auto* socket = static_cast<AnsweringSocket*>(plain);
    auto* w = new ConnectionWatch(socket, m_limits.idleMs);
    // Connected before the HTTP server's own reading, so an oversized request is dropped before
    // it is parsed.
    connect(socket, &QTcpSocket::readyRead, w, [this, socket, w] {
        w->sawTraffic();
        w->received += socket->bytesAvailable();
        if (w->refused()) {
            socket->readAll();
            return;
        }
        if (w->received > m_limits.maxRequestBytes) {
            w->refuse(TooLarge, sizeof TooLarge - 1);
            return;
        }
        socket->requestArrived();
    });
    connect(socket, &QTcpSocket::bytesWritten, w, [w] {
        w->sawTraffic();
        w->received = 0;
    });
}

void LimitedTcpServer::handOver(const QHostAddress& peer, quint16 peerPort)
{
    for (const QPointer<QTcpSocket>& socket : std::as_const(m_sockets)) {
        if (socket && socket->peerPort() == peerPort && socket->peerAddress() == peer) {
            static_cast<AnsweringSocket*>(socket.data())->handOver();
            delete socket->findChild<QObject*>(WatchName, Qt::FindDirectChildrenOnly);
            return;
        }
    }
}

} // namespace kelvaro
