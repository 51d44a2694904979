#include "clock/SystemTickClock.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QElapsedTimer>
#endif

namespace kelvaro {

quint32 SystemTickClock::now() const
{
#ifdef Q_OS_WIN
    // The system's millisecond tick since the start of Windows.
    return static_cast<quint32>(GetTickCount64());
#else
    // A timer started now reads the monotonic clock once; its reference time is
    // the same for every timer of the system.
    QElapsedTimer timer;
    timer.start();
    return static_cast<quint32>(timer.msecsSinceReference());
#endif
}

} // namespace kelvaro
