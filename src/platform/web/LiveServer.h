#pragma once

#include "web/LiveView.h"

#include <QHostAddress>
#include <QString>

#include <chrono>

namespace kelvaro {

// The live results on the local network: a web page with the ranking and the running clock,
// served read-only to any browser that reaches the chosen address. The program hands it what to
// show; nothing comes back from the network.
// Milliseconds of a steady clock, for the age of a view.
inline qint64 steadyNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

class LiveServer {
public:
    virtual ~LiveServer() = default;

    // Serves on the address (QHostAddress::Any: every interface) and port; false with the reason
    // when the port cannot be taken. A running server is stopped first.
    virtual bool start(const QHostAddress& address, quint16 port, QString& error) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

    // What the public window shows now, pushed to every page at once. `takenMs` is steadyNowMs()
    // when the view was taken, so a running clock's time stays right however late it is sent.
    virtual void publishView(const LiveView& view, qint64 takenMs) = 0;
    // The results rows (without empty ones), pushed to every page at once.
    virtual void publishResults(const QVector<QStringList>& rows) = 0;
};

} // namespace kelvaro
