#pragma once

#include <QString>

#include <optional>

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
    // The tick at which a barrier's line changed, while that barrier gives START
    // or STOPP: the command takes it as its time in place of the tick it runs at.
    std::optional<quint32> EdgeTick;
};

// The tick a START or STOPP takes: the barrier's edge tick when a barrier gives
// the command (used once), otherwise now.
inline quint32 takeCommandTick(RunState& state, quint32 now)
{
    const quint32 tick = state.EdgeTick.value_or(now);
    state.EdgeTick.reset();
    return tick;
}

// Milliseconds from `from` to `to`, as a signed 32-bit difference.
inline qint32 tickDifference(quint32 to, quint32 from)
{
    return static_cast<qint32>(to - from);
}

} // namespace kelvaro
