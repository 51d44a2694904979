#pragma once

#include <QAbstractHttpServer>

#include <functional>

namespace kelvaro {

// The HTTP side of the live page: GET only, on a fixed set of routes; nothing is ever read from
// disk or changed. Qt's HTTP server parses the requests; a WebSocket upgrade is handed on by its
// signal newWebSocketConnection().
class LiveHttpServer : public QAbstractHttpServer {
public:
    // The page and the data as they are at the moment of the request.
    struct Content {
        std::function<QByteArray()> page;
        std::function<QByteArray()> data;
    };

    explicit LiveHttpServer(Content content, QObject* parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Content m_content;
};

} // namespace kelvaro
