/*
 * Runs the live page's network side: listen() sets up the HTTP server on top of the limited TCP
 * server, and acceptWebSockets() turns upgraded connections into clients. The latest view and rows
 * are kept, so a page loaded later or a newly connected socket gets the current state, while
 * setView() and setRows() push changes to the clients already there. The keep-alive timer drops
 * those that stop answering.
 */
#include "web/LiveServerWorker.h"

#include "web/LiveHttpServer.h"
#include "web/LiveJson.h"
#include "web/LivePage.h"
#include "web/LiveServer.h"

#include <QWebSocket>

#include <algorithm>

namespace kelvaro {

namespace {
// A page's browser answers the pings; one that stays silent this long is gone.
constexpr int PingIntervalMs = 20000;
// This makes 60000 ms, checked every 20000 ms. A client last heard at 5 s is kept at the 60 s
// check (55 s silent) and dropped at the 80 s one (75 s).
constexpr qint64 SilentLimitMs = 3 * PingIntervalMs;
// The pages send nothing; anything larger than this from one is not a page of ours.
constexpr qint64 LargestIncomingFrame = 1024;
} // namespace

LiveServerWorker::LiveServerWorker(const LimitedTcpServer::Limits& limits)
    : m_limits(limits)
    , m_keepAlive(this)
    , m_resultsMessage(resultsMessage({}))
{
    m_keepAlive.setInterval(PingIntervalMs);
    connect(&m_keepAlive, &QTimer::timeout, this, &LiveServerWorker::keepAlive);
}

LiveServerWorker::~LiveServerWorker()
{
    for (Client& c : m_clients) {
        // abort() can emit disconnected, and drop() would then erase from m_clients while this
        // loop walks it.
        c.socket->disconnect(this);
        c.socket->abort();
        delete c.socket;
    }
    m_clients.clear();
}

bool LiveServerWorker::listen(const QHostAddress& address, quint16 port, QString& error)
{
    m_http = std::make_unique<LiveHttpServer>(
        LiveHttpServer::Content { [this] { return page(); }, [this] { return data(); } });
    m_tcp = new LimitedTcpServer(m_limits, m_http.get());
    m_tcp->setMaxPendingConnections(64);
    if (!m_tcp->listen(address, port)) {
        // Read before the reset, which deletes m_tcp along with its parent.
        error = m_tcp->errorString();
        m_http.reset();
        m_tcp = nullptr;
        return false;
    }
    m_http->bind(m_tcp);
    connect(m_http.get(), &QAbstractHttpServer::newWebSocketConnection, this,
        &LiveServerWorker::acceptWebSockets);
    m_keepAlive.start();
    return true;
}

quint16 LiveServerWorker::port() const
{
    return m_tcp ? m_tcp->serverPort() : 0;
}

void LiveServerWorker::acceptWebSockets()
{
    while (m_http->hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> ws = m_http->nextPendingWebSocketConnection();
        if (!ws)
            continue;
        // Ends the idle watch, which by default would abort a quiet connection after 10 s, while
        // pings go out only every 20 s.
        m_tcp->handOver(ws->peerAddress(), ws->peerPort());
        if (ws->requestUrl().path() != QLatin1String("/live")) {
            ws->close(QWebSocketProtocol::CloseCodePolicyViolated);
            ws.release()->deleteLater();
            continue;
        }
        QWebSocket* socket = ws.release();
        socket->setParent(this);
        socket->setMaxAllowedIncomingFrameSize(LargestIncomingFrame);
        socket->setMaxAllowedIncomingMessageSize(LargestIncomingFrame);
        // The client counts as seen from now on; a time of zero could look like a long silence at
        // the next keepAlive().
        m_clients.push_back({ socket, steadyNowMs() });
        const auto seen = [this, socket] {
            for (Client& c : m_clients) {
                if (c.socket == socket)
                    c.lastSeenMs = steadyNowMs();
            }
        };
        connect(socket, &QWebSocket::pong, this, seen);
        connect(socket, &QWebSocket::disconnected, this, [this, socket] { drop(socket); });
        socket->sendTextMessage(QString::fromUtf8(liveMessage(m_view, steadyNowMs() - m_takenMs)));
        socket->sendTextMessage(QString::fromUtf8(m_resultsMessage));
    }
}

void LiveServerWorker::drop(QWebSocket* socket)
{
    // A socket aborted by keepAlive() may already have been dropped through disconnected; the
    // second call then finds nothing.
    const auto at = std::find_if(
        m_clients.begin(), m_clients.end(), [socket](const Client& c) { return c.socket == socket; });
    if (at == m_clients.end())
        return;
    m_clients.erase(at);
    socket->disconnect(this);
    socket->deleteLater();
}

void LiveServerWorker::broadcast(const QByteArray& message)
{
    const QString text = QString::fromUtf8(message);
    for (const Client& c : m_clients)
        c.socket->sendTextMessage(text);
}

void LiveServerWorker::keepAlive()
{
    const qint64 now = steadyNowMs();
    // Collected first, because drop() erases from m_clients and would invalidate the loop over it.
    std::vector<QWebSocket*> silent;
    for (const Client& c : m_clients) {
        if (now - c.lastSeenMs > SilentLimitMs)
            silent.push_back(c.socket);
        else
            c.socket->ping();
    }
    for (QWebSocket* socket : silent) {
        socket->abort();
        drop(socket);
    }
}

void LiveServerWorker::setView(const LiveView& view, qint64 takenMs)
{
    m_view = view;
    m_takenMs = takenMs;
    // Sent with its age: a view taken at 1000 ms and sent at 1250 ms goes out as 250 ms old.
    broadcast(liveMessage(m_view, steadyNowMs() - m_takenMs));
}

void LiveServerWorker::setRows(const QVector<QStringList>& rows)
{
    m_rows = rows;
    // Kept ready-made for data() and for sockets that connect later.
    m_resultsMessage = resultsMessage(m_rows);
    broadcast(m_resultsMessage);
}

QByteArray LiveServerWorker::page() const
{
    return livePage(m_view, m_rows, steadyNowMs() - m_takenMs);
}

QByteArray LiveServerWorker::data() const
{
    return QByteArrayLiteral("{\"live\":") + liveMessage(m_view, steadyNowMs() - m_takenMs)
        + QByteArrayLiteral(",\"results\":") + m_resultsMessage + '}';
}

} // namespace kelvaro
