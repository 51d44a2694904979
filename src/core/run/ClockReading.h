#pragma once

#include "RunState.h"

namespace kelvaro {

// What one reading of the clock does, worked out from the elapsed time.
struct ClockInput {
    qint32 elapsedMs = 0;
    bool countdownActive = false;
    // The countdown is under way (TIMER given, clock running). The 10-second
    // warning and the end of the countdown belong to a running countdown only,
    // not to the idle reading that shows its length.
    bool countdownRunning = false;
    qint32 timer = 0; // countdown length in seconds
    qint32 elz = 0; // allowed time in seconds
    ColourRole activeRole = ColourRole::RoleTimer;
};

struct ClockStep {
    qint32 hundredths = 0; // elapsed hundredths, truncated toward zero
    bool warning = false; // play the warning and turn the reading to RoleStraf
    bool countdownOver = false;
    bool overtime = false; // counting up beyond the allowed time: time points accrue
    bool turnStraf = false; // overtime reached while the role is not RoleStraf yet
    qint32 seconds = 0; // what the digits show: whole seconds ...
    qint32 fraction = 0; // ... and hundredths (either may be negative at the countdown's end)
};

ClockStep clockStep(const ClockInput& input);

// The five digit values (hundreds, tens, units, tenths, hundredths) for a
// reading, and whether the two leading digits are lit or dim leading zeros.
// Values outside 0..9 are passed on as they are; the digit shows them as 0.
struct DigitValues {
    int digits[5] = {};
    bool hundredsLit = false;
    bool tensLit = false;
};

DigitValues digitValues(qint32 seconds, qint32 fraction);

} // namespace kelvaro
