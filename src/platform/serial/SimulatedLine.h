#pragma once

#include "serial/EventThreadLine.h"

#include <QMap>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QLocalServer;
class QLocalSocket;
class QThread;

namespace kelvaro {

// A simulated serial device "sim:NAME" for rehearsal and tests: a DSR line with
// a transition counter, which the program kelvaro-barrier drives through a local
// endpoint private to the user (a Unix socket in a private folder on Linux, a
// named pipe only the user may open on Windows; Qt's local sockets on both). It behaves like a driver:
// changes wake the waiting event thread, "unplug" makes the device vanish (the wait and every read fail, an
// open finds nothing) and "plug" brings it back at rest.
//
// Commands, one line each: "on", "off", "pulse MS", "unplug", "plug". The reply
// "ok" comes once the program's event thread has read the change (for a plug:
// once the program has opened the line again), followed for each edge by
// "APPLIED:STAMPED", the ticks at which the line changed and at which the event
// thread stamped the change; "error TEXT" otherwise.
class SimulatedDevice {
public:
    // Creates the endpoint; null with an error number (lineerror) when the name
    // is taken by a running program or the endpoint folder is not private.
    static std::shared_ptr<SimulatedDevice> create(const QString& name, int& error);
    ~SimulatedDevice();

    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    QString name() const { return m_name; }

    // Driver side.
    int open();
    void release();
    int readStatus(quint32 tick, quint32& word, quint32& dsrCount);
    int waitForChange();
    void interrupt();

    // Operator side (also what the endpoint does for kelvaro-barrier); each
    // returns the reply line.
    QString apply(const QString& command);

private:
    SimulatedDevice(const QString& name, const QString& endpoint);
    // Starts the endpoint's thread and waits until it listens: 0 or the error number.
    int listen();
    int listenOn(QLocalServer& server);
    void handle(QLocalSocket& connection);
    bool ending();
    QString setLevel(std::unique_lock<std::mutex>& lock, bool on);
    bool waitRead(std::unique_lock<std::mutex>& lock, quint64 seq);

    QString m_name;
    QString m_endpoint;
    std::unique_ptr<QThread> m_server; // runs the endpoint's event loop

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_present = true;
    bool m_ending = false; // the device goes: commands waiting for the program give up
    bool m_opened = false;
    bool m_dsr = false;
    bool m_interrupted = false;
    bool m_lossSeen = false;
    quint32 m_dsrCount = 0;
    quint64 m_seq = 0; // every change of the line
    quint64 m_readSeq = 0; // the change the event thread read last
    quint64 m_opens = 0;
    QMap<quint64, quint32> m_readTicks; // change -> tick of the read that first saw it
};

// The driver of a simulated line over its device.
class SimulatedLineDriver : public LineDriver {
public:
    // `acquire` gives the device of the name, or null with an error number; the
    // driver takes it at its first open and keeps it while it exists, so the
    // line can be unplugged and plugged in again while it is closed.
    using Acquire = std::function<std::shared_ptr<SimulatedDevice>(int& error)>;
    SimulatedLineDriver(const QString& name, Acquire acquire);
    ~SimulatedLineDriver() override;
    QString device() const override;
    bool open(QString& error) override;
    void release() override;
    int readStatus(quint32 tick, quint32& word, quint32& dsrCount, bool& counted) override;
    int waitForChange() override;
    void interrupt(std::thread& thread) override;

private:
    QString m_name;
    Acquire m_acquire;
    std::shared_ptr<SimulatedDevice> m_device;
    bool m_open = false;
};

} // namespace kelvaro
