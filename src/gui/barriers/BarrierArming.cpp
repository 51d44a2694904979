/*
 * Keeps the armed flags of the two barriers in the shared run state and shows them on the LEDs.
 * The menu actions and LED clicks lead to the same toggles, which read the flag and pass its
 * opposite to SetBarrierArmed(), where flag, colour and signal are handled together.
 */
#include "barriers/BarrierArming.h"

#include "Led.h"
#include "main/MainContext.h"

#include <QAction>

namespace kelvaro {

BarrierArming::BarrierArming(MainContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
    MainControls& ui = m_context.ui;
    connect(ui.LockSTART1, &QAction::triggered, this, &BarrierArming::LockSTART1Click);
    connect(ui.LockSTOP1, &QAction::triggered, this, &BarrierArming::LockSTOP1Click);
    connect(ui.Led1, &Led::clicked, this, &BarrierArming::LockSTART1Click);
    connect(ui.Led2, &Led::clicked, this, &BarrierArming::LockSTOP1Click);
    // Both barriers start disarmed, which also gives the LEDs their first colour.
    SetBarrierArmed(Barrier::Start, false);
    SetBarrierArmed(Barrier::Stop, false);
}

void BarrierArming::SetBarrierArmed(Barrier barrier, bool armed)
{
    RunState& state = m_context.state;
    Led* led = barrier == Barrier::Start ? m_context.ui.Led1 : m_context.ui.Led2;
    (barrier == Barrier::Start ? state.StartBarrierArmed : state.StopBarrierArmed) = armed;
    led->setColor(armed ? QColor(0, 0xFF, 0) : QColor(0xFF, 0, 0));
    // Sent last, so a directly connected slot reads the new flag; it is sent even if the value did
    // not change.
    emit armedChanged(barrier);
}

bool BarrierArming::isArmed(Barrier barrier) const
{
    return barrier == Barrier::Start ? m_context.state.StartBarrierArmed : m_context.state.StopBarrierArmed;
}

void BarrierArming::LockSTART1Click()
{
    SetBarrierArmed(Barrier::Start, !isArmed(Barrier::Start));
}

void BarrierArming::LockSTOP1Click()
{
    SetBarrierArmed(Barrier::Stop, !isArmed(Barrier::Stop));
}

} // namespace kelvaro
