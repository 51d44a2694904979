/*
 * Works out what one clock reading shows and triggers, purely from its arguments: clockStep yields
 * the flags and a pair of seconds and hundredths, which digitValues can split into digits.
 */
#include "ClockReading.h"

#include <algorithm>
#include <cstdint>

namespace kelvaro {

ClockStep clockStep(const ClockInput& in)
{
    ClockStep step;
    const qint32 h = in.elapsedMs / 10;
    step.hundredths = h;
    if (in.countdownActive) {
        // 64 bits keep a long timer from overflowing before the clamp narrows the result.
        const qint64 remaining = qint64(in.timer) * 100 - h;
        const qint32 v = qint32(std::clamp<qint64>(remaining, INT32_MIN, INT32_MAX));
        if (in.countdownRunning && v <= 1000 && in.activeRole != ColourRole::RoleStraf)
            step.warning = true;
        if (in.countdownRunning && v <= 0)
            step.countdownOver = true;
        // Both parts truncate toward zero, so -150 gives -1 and -50.
        step.seconds = v / 100;
        step.fraction = v % 100;
        return step;
    }
    // Exactly the allowed time is not overtime yet: with elz 120, 12001 is the first such value.
    if (qint64(h) > qint64(in.elz) * 100) {
        step.overtime = true;
        step.turnStraf = in.activeRole != ColourRole::RoleStraf;
    }
    step.seconds = h / 100;
    step.fraction = h % 100;
    return step;
}

DigitValues digitValues(qint32 s, qint32 c)
{
    DigitValues d;
    d.digits[0] = s / 100;
    d.digits[1] = (s / 10) % 10;
    d.digits[2] = s % 10;
    d.digits[3] = c / 10;
    d.digits[4] = c % 10;
    d.hundredsLit = s > 99;
    d.tensLit = s > 9;
    return d;
}

} // namespace kelvaro
