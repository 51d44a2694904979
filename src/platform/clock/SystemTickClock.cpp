#include "clock/SystemTickClock.h"

#include <QElapsedTimer>

namespace kelvaro {

quint32 SystemTickClock::now() const
{
    // A timer started now reads the monotonic clock once; its reference time is the same for
    // every timer of the system. On Windows that is the performance counter, to the millisecond:
    // the system's tick count (GetTickCount64) moves in steps of about 15.6 ms, too coarse for
    // a clock shown to 1/100 s.
    QElapsedTimer timer;
    timer.start();
    return static_cast<quint32>(timer.msecsSinceReference());
}

} // namespace kelvaro
