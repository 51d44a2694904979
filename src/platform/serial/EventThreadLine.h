#pragma once

#include "serial/SerialLines.h"

#include <atomic>
#include <thread>

namespace kelvaro {

class TickClock;

// The device side of a line: a real serial device or a simulated one. Only the
// source of the line differs; the event thread, its time stamp and counter and
// the hand-over are the same for every driver.
class LineDriver {
public:
    virtual ~LineDriver() = default;
    virtual QString device() const = 0;
    // Opens with the line settings and DTR on; false with the message.
    virtual bool open(QString& error) = 0;
    // Releases the device: discards pending input and closes.
    virtual void release() = 0;
    // Reads the modem-status word and the DSR transition counter; 0 or an error
    // number. `counted` false when there is no counter.
    virtual int readStatus(quint32 tick, quint32& word, quint32& dsrCount, bool& counted) = 0;
    // Blocks until DSR changes: 0 on a change, lineerror::Interrupted when
    // interrupted, another error number when the device failed or went away.
    virtual int waitForChange() = 0;
    // Wakes a waitForChange running on `thread` (may be called repeatedly).
    virtual void interrupt(std::thread& thread) = 0;
};

// Asks for real-time scheduling of the calling thread where the system allows
// it (Linux: root, CAP_SYS_NICE or an rtprio limit; Windows: time-critical
// priority), so a busy machine does not delay the time stamp of an edge; false
// when it stays at normal priority.
bool raiseThreadPriority();

// A serial line with one event thread per open: the thread waits in the driver,
// reads the tick clock as soon as the change is reported, reads the status and
// the transition counter, and hands the change over without waiting for the
// receiver, so closing the line from the receiving thread never deadlocks.
class EventThreadLine : public SerialLine {
    Q_OBJECT
public:
    EventThreadLine(std::unique_ptr<LineDriver> driver, const TickClock& clock, QObject* parent = nullptr);
    ~EventThreadLine() override;

    bool open(QString& error) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    QString device() const override { return m_driver->device(); }
    quint32 modemStatus() const override { return m_status; }
    bool hasTransitionCounter() const override { return m_counted; }

private:
    void run(quint64 generation, quint32 word, quint32 count);
    void deliver(quint64 generation, const LineEvent& event);
    void failed(quint64 generation, const QString& reason);

    std::unique_ptr<LineDriver> m_driver;
    const TickClock& m_clock;
    std::thread m_thread;
    std::atomic_bool m_stop { false };
    std::atomic_bool m_finished { true };
    bool m_open = false;
    bool m_counted = false;
    quint32 m_status = 0;
    quint64 m_generation = 0; // tells hand-overs of an earlier open from current ones
};

} // namespace kelvaro
