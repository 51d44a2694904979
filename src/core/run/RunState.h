#pragma once

#include <QString>

namespace kelvaro {

enum class RunPhase { Idle, Countdown, Running, Halted, Stopped, Entered };

// The display colours, coloured by the settings C0 to C4.
enum class ColourRole { RoleDisplay, RolePassiv, RoleTimer, RoleZeit, RoleStraf };

// The state of the current run. Ticks are 32-bit system milliseconds; their
// differences are taken in 32-bit arithmetic, so they survive the wrap.
struct RunState {
    RunPhase Phase = RunPhase::Idle;
    bool CountdownActive = false;
    quint32 StartTick = 0;
    quint32 StopTick = 0;
    quint32 HaltTick = 0;
    ColourRole ActiveRole = ColourRole::RoleTimer;
    QString ResultMessage;
    bool StartBarrierArmed = false;
    bool StopBarrierArmed = false;
};

// Milliseconds from `from` to `to`, as a signed 32-bit difference.
inline qint32 tickDifference(quint32 to, quint32 from)
{
    return static_cast<qint32>(to - from);
}

} // namespace kelvaro
