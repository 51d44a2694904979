#pragma once

#include <QList>
#include <QPointer>
#include <QTcpServer>

class QTcpSocket;

namespace kelvaro {

// The listening socket of the live page with its limits: at most `maxConnections` open at once
// (a connection beyond is closed at once), a request of at most `maxRequestBytes` (a longer one
// gets "413" and the connection is closed), and a plain HTTP connection closed after `idleMs`
// without traffic. A connection that becomes a WebSocket is handed over with handOver(); its idle
// watch is the WebSocket's own from then on.
class LimitedTcpServer : public QTcpServer {
public:
    struct Limits {
        int maxConnections = 500;
        qint64 maxRequestBytes = 16 * 1024;
        int idleMs = 10000;
    };

    explicit LimitedTcpServer(const Limits& limits, QObject* parent = nullptr);
    ~LimitedTcpServer() override;

    int openConnections();
    // The connection from this peer is a WebSocket now.
    void handOver(const QHostAddress& peer, quint16 peerPort);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void watch(QTcpSocket* socket);

    Limits m_limits;
    QList<QPointer<QTcpSocket>> m_sockets;
};

} // namespace kelvaro
