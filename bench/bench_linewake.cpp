// Measures how soon a light barrier's event thread on Windows runs once the system ends its wait.
// Windows keeps no count of modem-line transitions, so a pulse shorter than this wake-up (plus
// what the port's driver adds) can go unseen. The thread waits as a COM port's event thread does
// (WaitForMultipleObjects on the overlapped wait's event and the wake event, at time-critical
// priority) and reads the clock; a second thread reads the clock and sets the event, at random
// gaps of 1 to 5 ms. Reports the wake-up's minimum, median, 99th percentile and maximum in
// microseconds, and the step of the program's tick clock.
//
// Run: bench_linewake [rounds]   (default 2000)
#include "clock/SystemTickClock.h"
#include "serial/EventThreadLine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <windows.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(10, atoi(argv[1])) : 2000;
    QElapsedTimer clock;
    clock.start();
    HANDLE done = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE wake = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE taken = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::atomic<qint64> signalled { 0 };
    std::vector<double> wakeUps;
    wakeUps.reserve(size_t(rounds));
    bool raised = false;
    std::thread waiter([&] {
        raised = kelvaro::raiseThreadPriority();
        HANDLE events[2] = { done, wake };
        for (;;) {
            if (::WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0)
                break;
            const qint64 now = clock.nsecsElapsed();
            wakeUps.push_back(double(now - signalled.load()) / 1000.0);
            ::SetEvent(taken);
        }
    });
    for (int i = 0; i < rounds; ++i) {
        ::Sleep(DWORD(QRandomGenerator::global()->bounded(1, 6)));
        signalled = clock.nsecsElapsed();
        ::SetEvent(done);
        ::WaitForSingleObject(taken, INFINITE);
    }
    ::SetEvent(wake);
    waiter.join();

    // The tick clock's step: the smallest change seen over 200 ms of reading it.
    kelvaro::SystemTickClock ticks;
    quint32 step = 0xFFFFFFFF;
    quint32 last = ticks.now();
    const qint64 until = clock.elapsed() + 200;
    while (clock.elapsed() < until) {
        const quint32 now = ticks.now();
        if (now != last)
            step = std::min(step, now - last);
        last = now;
    }

    std::sort(wakeUps.begin(), wakeUps.end());
    const auto at
        = [&](double q) { return wakeUps[std::min(wakeUps.size() - 1, size_t(q * double(wakeUps.size())))]; };
    std::printf("event thread wake-up over %d rounds (thread priority %s):\n", rounds,
        raised ? "time-critical" : "normal");
    std::printf("  min %.0f us, median %.0f us, 99%% %.0f us, max %.0f us\n", wakeUps.front(), at(0.5),
        at(0.99), wakeUps.back());
    std::printf("tick clock step: %u ms\n", step);
    return 0;
}
