#include "serial/EventThreadLine.h"

#include "Platform.h"

#include <chrono>
#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <pthread.h>
#include <sched.h>
#endif

namespace kelvaro {

bool raiseThreadPriority()
{
#ifdef Q_OS_WIN
    // The highest priority of a normal process: the thread mostly sleeps in its wait, and a
    // busy machine then does not delay the time stamp of an edge.
    return ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL) != 0;
#else
    // A middle real-time priority: above every normal thread, below the
    // kernel's own interrupt threads. The thread mostly sleeps in its wait.
    sched_param param = {};
    param.sched_priority = 20;
    return ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &param) == 0;
#endif
}

EventThreadLine::EventThreadLine(std::unique_ptr<LineDriver> driver, const TickClock& clock, QObject* parent)
    : SerialLine(parent)
    , m_driver(std::move(driver))
    , m_clock(clock)
{
}

EventThreadLine::~EventThreadLine()
{
    close();
}

bool EventThreadLine::open(QString& error)
{
    close();
    if (!m_driver->open(error))
        return false;
    quint32 word = 0;
    quint32 count = 0;
    bool counted = false;
    if (const int e = m_driver->readStatus(m_clock.now(), word, count, counted)) {
        m_driver->release();
        error = comStateMessage(e);
        return false;
    }
    m_status = word;
    m_counted = counted;
    m_open = true;
    ++m_generation;
    m_stop = false;
    m_finished = false;
    m_thread = std::thread(&EventThreadLine::run, this, m_generation, word, count);
    return true;
}

void EventThreadLine::close()
{
    if (m_thread.joinable()) {
        m_stop = true;
        // A wake-up can arrive just before the thread enters its wait; repeat it
        // until the thread has gone.
        while (!m_finished) {
            m_driver->interrupt(m_thread);
            for (int i = 0; i < 5 && !m_finished; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        m_thread.join();
    }
    if (m_open) {
        m_driver->release();
        m_open = false;
        ++m_generation; // changes still queued for this open are dropped
    }
}

void EventThreadLine::run(quint64 generation, quint32 word, quint32 count)
{
    raiseThreadPriority();
    quint32 tick = m_clock.now();
    while (!m_stop) {
        // A change between the last read and the wait would not wake the wait:
        // read first, and wait only when nothing changed since the last read.
        quint32 now = 0;
        quint32 nowCount = 0;
        bool counted = false;
        if (const int e = m_driver->readStatus(tick, now, nowCount, counted)) {
            failed(generation, serialErrorText(e) + QStringLiteral(" (Fehler %1)").arg(e));
            break;
        }
        if (now != word || (counted && nowCount != count)) {
            deliver(generation, LineEvent { tick, now, word, counted ? nowCount - count : 0, counted });
            word = now;
            count = nowCount;
            tick = m_clock.now();
            continue;
        }
        const int result = m_driver->waitForChange();
        tick = m_clock.now();
        if (m_stop)
            break;
        if (result != 0 && result != lineerror::Interrupted) {
            failed(generation, serialErrorText(result) + QStringLiteral(" (Fehler %1)").arg(result));
            break;
        }
    }
    m_finished = true;
}

void EventThreadLine::deliver(quint64 generation, const LineEvent& event)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, event] {
            if (generation != m_generation || !m_open)
                return;
            m_status = event.modemStatus;
            emit changed(event);
        },
        Qt::QueuedConnection);
}

void EventThreadLine::failed(quint64 generation, const QString& reason)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, reason] {
            if (generation != m_generation || !m_open)
                return;
            close();
            emit lost(reason);
        },
        Qt::QueuedConnection);
}

} // namespace kelvaro
