#pragma once

#include "web/LimitedTcpServer.h"
#include "web/LiveView.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

class QWebSocket;

namespace kelvaro {

class LiveHttpServer;

// The live page's server on its own thread: answers the page and its data, keeps the WebSockets
// of the open pages and pushes each new view and each new set of rows to all of them.
class LiveServerWorker : public QObject {
public:
    explicit LiveServerWorker(const LimitedTcpServer::Limits& limits);
    ~LiveServerWorker() override;

    bool listen(const QHostAddress& address, quint16 port, QString& error);
    quint16 port() const;
    void setView(const LiveView& view, qint64 takenMs);
    void setRows(const QVector<QStringList>& rows);
    int clientCount() const { return int(m_clients.size()); }

private:
    struct Client {
        QWebSocket* socket = nullptr;
        qint64 lastSeenMs = 0;
    };

    void acceptWebSockets();
    void drop(QWebSocket* socket);
    void broadcast(const QByteArray& message);
    void keepAlive();
    QByteArray page() const;
    QByteArray data() const;

    LimitedTcpServer::Limits m_limits;
    std::unique_ptr<LiveHttpServer> m_http;
    LimitedTcpServer* m_tcp = nullptr; // owned by m_http
    std::vector<Client> m_clients;
    QTimer m_keepAlive;
    LiveView m_view;
    qint64 m_takenMs = 0;
    QVector<QStringList> m_rows;
    QByteArray m_resultsMessage;
};

} // namespace kelvaro
