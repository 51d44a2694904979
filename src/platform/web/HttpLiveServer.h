#pragma once

#include "web/LimitedTcpServer.h"
#include "web/LiveServer.h"

#include <QThread>

namespace kelvaro {

class LiveServerWorker;

// The live page served by Qt's HTTP server, its pushes sent over Qt WebSockets, all on a thread
// of its own: the operator's clock never waits for the network.
class HttpLiveServer : public LiveServer {
public:
    explicit HttpLiveServer(const LimitedTcpServer::Limits& limits = {});
    ~HttpLiveServer() override;

    bool start(const QHostAddress& address, quint16 port, QString& error) override;
    void stop() override;
    bool isRunning() const override { return m_worker != nullptr; }
    void publishView(const LiveView& view, qint64 takenMs) override;
    void publishResults(const QVector<QStringList>& rows) override;

    // The port listened on (a start on port 0 takes a free one); 0 while stopped.
    quint16 port() const { return m_port; }
    // The pages connected now (waits for the server's thread).
    int clientCount() const;

private:
    LimitedTcpServer::Limits m_limits;
    QThread m_thread;
    LiveServerWorker* m_worker = nullptr;
    quint16 m_port = 0;
    // The latest of each, for a server started later.
    LiveView m_view;
    qint64 m_takenMs = 0;
    QVector<QStringList> m_rows;
};

} // namespace kelvaro
