/*
 * Passes calls from the owner's thread to a LiveServerWorker that lives on m_thread. Starting,
 * stopping and counting block until the worker has run them, while publishing only queues a copy
 * and returns. The blocking calls must not be made from the server thread itself, as they would
 * deadlock there.
 */
#include "web/HttpLiveServer.h"

#include "web/LiveServerWorker.h"

namespace kelvaro {

HttpLiveServer::HttpLiveServer(const LimitedTcpServer::Limits& limits)
    : m_limits(limits)
{
    m_thread.setObjectName(QStringLiteral("LiveServer"));
}

HttpLiveServer::~HttpLiveServer()
{
    // The worker is deleted through the thread's event loop, so this has to come before quit().
    stop();
    m_thread.quit();
    m_thread.wait();
}

bool HttpLiveServer::start(const QHostAddress& address, quint16 port, QString& error)
{
    stop();
    if (!m_thread.isRunning())
        m_thread.start();
    auto* worker = new LiveServerWorker(m_limits);
    worker->moveToThread(&m_thread);
    bool listening = false;
    // The caller waits until the lambda has ended, which keeps the captured locals alive and lets
    // it write m_port from the other thread.
    QMetaObject::invokeMethod(
        worker,
        [&] {
            worker->setView(m_view, m_takenMs);
            worker->setRows(m_rows);
            listening = worker->listen(address, port, error);
            if (listening)
                m_port = worker->port();
            else
                delete worker;
        },
        Qt::BlockingQueuedConnection);
    if (listening)
        m_worker = worker;
    return listening;
}

void HttpLiveServer::stop()
{
    if (!m_worker)
        return;
    LiveServerWorker* worker = m_worker;
    m_worker = nullptr;
    m_port = 0;
    // Publishes queued earlier still run before this deletion, since the thread takes its events
    // in order.
    QMetaObject::invokeMethod(
        worker, [worker] { delete worker; }, Qt::BlockingQueuedConnection);
}

void HttpLiveServer::publishView(const LiveView& view, qint64 takenMs)
{
    m_view = view;
    m_takenMs = takenMs;
    if (LiveServerWorker* worker = m_worker)
        QMetaObject::invokeMethod(
            worker, [worker, view, takenMs] { worker->setView(view, takenMs); }, Qt::QueuedConnection);
}

void HttpLiveServer::publishResults(const QVector<QStringList>& rows)
{
    m_rows = rows;
    if (LiveServerWorker* worker = m_worker)
        QMetaObject::invokeMethod(
            worker, [worker, rows] { worker->setRows(rows); }, Qt::QueuedConnection);
}

int HttpLiveServer::clientCount() const
{
    LiveServerWorker* worker = m_worker;
    if (!worker)
        return 0;
    int count = 0;
    QMetaObject::invokeMethod(
        worker, [&] { count = worker->clientCount(); }, Qt::BlockingQueuedConnection);
    return count;
}

} // namespace kelvaro
