#include "SystemTickClock.h"

#include <QElapsedTimer>

namespace kelvaro {

quint32 SystemTickClock::now() const
{
    // A timer started now reads the monotonic clock once; its reference time is
    // the same for every timer of the system.
    QElapsedTimer timer;
    timer.start();
    return static_cast<quint32>(timer.msecsSinceReference());
}

} // namespace kelvaro
