/*
 * Carries a run from countdown to entry: each command stamps or moves a tick in the shared run
 * state, sets the phase, and switches on the commands that may follow. Button presses mostly
 * trigger the matching action, so mouse and key end in the same method. The time is the difference
 * of two ticks, so a halt moves StartTick instead of keeping a sum. Within a command the order
 * counts: fields are reset before the result message is set, and a button is enabled before it
 * takes the focus. ELIMINIEREN runs the entry itself and reads from the phase whether it
 * succeeded.
 */
#include "run/RunCommands.h"

#include "ColorButton.h"
#include "OvalButton.h"
#include "barriers/BarrierArming.h"
#include "main/Look.h"
#include "main/MainContext.h"
#include "results/ResultsProtocol.h"
#include "run/ClockDisplay.h"
#include "run/Penalties.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace kelvaro {

namespace {

// A run button and its command are enabled together; the face colour follows.
void enableCommand(ColorButton* button, QAction* action, bool on, const QColor& face)
{
    // Button and action have to agree, because ShortcutPrecedence hands a key to an action only
    // while that action is enabled.
    button->setEnabled(on);
    button->setFaceColor(on ? face : buttonFace());
    if (action)
        action->setEnabled(on);
}

// Faces of the enabled buttons; a disabled one falls back to buttonFace().
const QColor Yellow(0xFF, 0xFF, 0);
const QColor Green(0, 0x80, 0);
const QColor Red(0xFF, 0, 0);
const QColor Orange(0, 0x80, 0xFF); // 0xFF8000 as a Windows colour value
const QColor Black(0, 0, 0);

} // namespace

RunCommands::RunCommands(MainContext& context, ClockDisplay& clock, Penalties& penalties,
    BarrierArming& barriers, ResultsProtocol& results, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_clock(clock)
    , m_penalties(penalties)
    , m_barriers(barriers)
    , m_results(results)
{
    MainControls& ui = m_context.ui;
    // The run buttons act on the press of any mouse button, not on its release.
    connect(ui.bTimer, &ColorButton::mousePressed, this, [this] { m_context.ui.mTimer->trigger(); });
    connect(ui.bSTART, &ColorButton::mousePressed, this, [this] { m_context.ui.mStart->trigger(); });
    connect(ui.bSTOP, &ColorButton::mousePressed, this, [this] { m_context.ui.mStop->trigger(); });
    connect(ui.bEINTRAGEN, &ColorButton::mousePressed, this, [this] { m_context.ui.mEintragen->trigger(); });
    connect(ui.bHF, &OvalButton::mousePressed, this, [this] { HF1Click(false); });
    connect(ui.bAbbruch, &QPushButton::clicked, this, [this] { m_context.ui.mAbbruch->trigger(); });
    connect(ui.bRESET, &QPushButton::clicked, this, &RunCommands::bRESETClick);

    connect(ui.mTimer, &QAction::triggered, this, &RunCommands::bTimerClick);
    connect(ui.mStart, &QAction::triggered, this, &RunCommands::mStartClick);
    // Two actions give the same halt/continue command, and both count as keys, so HF1Click toggles
    // the latch itself.
    connect(ui.HF1, &QAction::triggered, this, [this] { HF1Click(true); });
    connect(ui.HF2, &QAction::triggered, this, [this] { HF1Click(true); });
    connect(ui.mStop, &QAction::triggered, this, &RunCommands::mStopClick);
    connect(ui.mAbbruch, &QAction::triggered, this, &RunCommands::bAbbruchClick);
    connect(ui.mEintragen, &QAction::triggered, this, &RunCommands::mEintragenClick);
}

void RunCommands::setTimerEnabled(bool on)
{
    enableCommand(m_context.ui.bTimer, m_context.ui.mTimer, on, Yellow);
}

void RunCommands::setStartEnabled(bool on)
{
    enableCommand(m_context.ui.bSTART, m_context.ui.mStart, on, Green);
}

void RunCommands::setStopEnabled(bool on)
{
    enableCommand(m_context.ui.bSTOP, m_context.ui.mStop, on, Red);
}

void RunCommands::setAbbruchEnabled(bool on)
{
    // ELIMINIEREN keeps the button face whether enabled or not.
    enableCommand(m_context.ui.bAbbruch, m_context.ui.mAbbruch, on, buttonFace());
}

void RunCommands::setEintragenEnabled(bool on)
{
    enableCommand(m_context.ui.bEINTRAGEN, m_context.ui.mEintragen, on, Orange);
}

void RunCommands::setResetEnabled(bool on)
{
    // The reset has no action, so only the button is switched.
    enableCommand(m_context.ui.bRESET, nullptr, on, Black);
}

void RunCommands::setPenaltySecondsEnabled(bool on)
{
    // The three are switched together because Penalties::mStrafSekClick tests bStrafsek10 alone to
    // decide whether penalty seconds are allowed.
    MainControls& ui = m_context.ui;
    for (QPushButton* b : { ui.bStrafsek6, ui.bStrafsek8, ui.bStrafsek10 })
        b->setEnabled(on);
}

void RunCommands::EnableSetupCommands(bool on)
{
    // Off from TIMER or START until the run is entered or reset; a stop alone does not bring them
    // back.
    m_context.ui.bCFG->setEnabled(on);
    m_context.ui.bDB->setEnabled(on);
}

void RunCommands::bTimerClick()
{
    MainControls& ui = m_context.ui;
    RunState& state = m_context.state;
    // Without a countdown there is nothing for TIMER to do (its button is hidden).
    if (m_context.settings.Timer <= 0)
        return;
    state.CountdownActive = true;
    // The countdown is measured from here; START later replaces this tick with the start of the
    // run.
    state.StartTick = m_context.platform.clock.now();
    m_penalties.resetFields();
    // Every countdown starts in the timer colour, so its 10-second warning comes.
    state.ActiveRole = ColourRole::RoleTimer;
    m_clock.ApplyColours();
    ui.Clock->start();
    EnableSetupCommands(false);
    setTimerEnabled(false);
    setResetEnabled(false);
    setAbbruchEnabled(true);
    setStartEnabled(true);
    setStopEnabled(false);
    setEintragenEnabled(false);
    PlaySoundFile(m_context, m_context.settings.Sound0);
    m_barriers.SetBarrierArmed(Barrier::Start, true);
    // Qt ignores setFocus() on a disabled widget, so this has to follow setStartEnabled(true).
    ui.bSTART->setFocus();
    // Cleared after resetFields(), whose text changes run UpdatePenaltySum() and would write a
    // penalty message again.
    state.ResultMessage.clear();
    m_clock.PushCompetitorToMonitor();
    state.Phase = RunPhase::Countdown;
}

void RunCommands::mStartClick()
{
    MainControls& ui = m_context.ui;
    RunState& state = m_context.state;
    // START ends a countdown or begins a run without one; either way the clock counts the run from
    // the new StartTick.
    state.CountdownActive = false;
    PlaySoundFile(m_context, m_context.settings.Sound3);
    state.StartTick = takeCommandTick(state, m_context.platform.clock.now());
    m_penalties.resetFields();
    state.ActiveRole = ColourRole::RoleZeit;
    m_clock.ApplyColours();
    ui.Clock->start();
    m_penalties.setInputsEnabled(true);
    setTimerEnabled(false);
    ui.bHF->setEnabled(true);
    setAbbruchEnabled(true);
    setStartEnabled(false);
    setStopEnabled(true);
    setResetEnabled(false);
    setEintragenEnabled(false);
    ui.bSTOP->setFocus();
    EnableSetupCommands(false);
    m_barriers.SetBarrierArmed(Barrier::Start, false);
    m_clock.PushCompetitorToMonitor();
    // resetFields() gives no textChanged for fields that already hold "0", so the sum is worked
    // out here to have a message in every case.
    m_penalties.UpdatePenaltySum();
    state.Phase = RunPhase::Running;
}

void RunCommands::HF1Click(bool fromKey)
{
    MainControls& ui = m_context.ui;
    RunState& state = m_context.state;
    if (!ui.bHF->isEnabled())
        return;
    // The latch is only the look of the button; whether this halts or continues is decided by the
    // clock timer below.
    if (fromKey)
        ui.bHF->setLatched(!ui.bHF->isLatched());
    const quint32 now = m_context.platform.clock.now();
    if (!ui.Clock->isActive()) {
        // For example, start 10000 and halt 15000 read 5000 ms. Six penalty seconds move the start
        // to 4000, reading 11000. Continuing at 20000 adds 5000, so the start is 9000 and the
        // reading goes on from 11000.
        state.StartTick += now - state.HaltTick; // the halt does not count
        ui.Clock->start();
    } else {
        // HaltTick is kept for the whole halt: penalty seconds compute their reading from it, and
        // continuing measures the pause from it.
        state.HaltTick = now;
        m_clock.ShowTime(tickDifference(now, state.StartTick));
        ui.Clock->stop();
    }
    const bool halted = !ui.Clock->isActive();
    setPenaltySecondsEnabled(halted);
    PlaySoundFile(m_context, m_context.settings.Sound1);
    // A halted run cannot be stopped; it has to be continued first, or eliminated.
    setStopEnabled(!halted);
    if (!halted)
        ui.bSTOP->setFocus(); // STOPP is the command expected next
    state.Phase = halted ? RunPhase::Halted : RunPhase::Running;
}

void RunCommands::mStopClick()
{
    MainControls& ui = m_context.ui;
    RunState& state = m_context.state;
    // Taken before the sound and the repaint, so neither adds to the measured time.
    state.StopTick = takeCommandTick(state, m_context.platform.clock.now());
    PlaySoundFile(m_context, m_context.settings.Sound4);
    ui.Clock->stop();
    ui.bHF->setLatched(false);
    ui.bHF->setEnabled(false);
    setStartEnabled(false);
    setStopEnabled(false);
    setEintragenEnabled(true);
    // The last timer tick came a little before the stop, so the reading is computed once more from
    // StopTick itself.
    m_clock.ShowTime(tickDifference(state.StopTick, state.StartTick));
    // Set before processEvents(), so whatever runs in there already finds the run stopped.
    state.Phase = RunPhase::Stopped;
    // Let the final reading paint before anything else runs.
    QApplication::processEvents();
    ui.bEINTRAGEN->setFocus();
    m_barriers.SetBarrierArmed(Barrier::Stop, false);
}

void RunCommands::bAbbruchClick()
{
    MainControls& ui = m_context.ui;
    RunState& state = m_context.state;
    ui.Clock->stop();
    setStartEnabled(false);
    setStopEnabled(false);
    // With both ticks at 0 their difference is 0, and nothing of the broken-off time remains.
    state.StopTick = 0;
    state.StartTick = 0;
    // ELIMINIEREN can come during a halt. START does not release the latch, so a button left
    // pressed here would still look pressed in the next run.
    ui.bHF->setLatched(false);
    ui.bHF->setEnabled(false);
    setEintragenEnabled(true);
    ui.bEINTRAGEN->setFocus();
    setResetEnabled(true);
    setPenaltySecondsEnabled(false);
    // Also the marker for the check below: mEintragenClick() moves the phase on to Entered only
    // when the entry succeeded.
    state.Phase = RunPhase::Stopped;
    QApplication::processEvents();
    m_barriers.SetBarrierArmed(Barrier::Start, false);
    m_barriers.SetBarrierArmed(Barrier::Stop, false);
    PlaySoundFile(m_context, m_context.settings.Sound2);
    mEintragenClick();
    if (state.Phase != RunPhase::Entered)
        return; // the entry failed and was reported; it can be given again
    // Written after the entry, because mEintragenClick() sets a ResultMessage of its own.
    state.ResultMessage = QStringLiteral("ELIMINIERT");
    m_results.UpdateProtocolButtons();
    m_clock.PushCompetitorToMonitor();
}

void RunCommands::mEintragenClick()
{
    MainControls& ui = m_context.ui;
    RunState& state = m_context.state;
    ui.Clock->stop();
    if (!m_results.AppendRun())
        return; // reported; the run stays and EINTRAGEN stays available
    // From here on the run is stored; the failure path above leaves message, buttons and phase
    // untouched.
    state.ResultMessage = m_results.selectedResultMessage();
    setAbbruchEnabled(false);
    m_penalties.setInputsEnabled(false);
    setStartEnabled(true);
    setEintragenEnabled(false);
    setResetEnabled(true);
    setTimerEnabled(true);
    // Equal ticks leave no elapsed time between start and stop once the run is entered.
    state.StopTick = state.StartTick;
    EnableSetupCommands(true);
    // isHidden() asks only whether the button itself was hidden, so the choice does not depend on
    // the window being on screen.
    if (!ui.bTimer->isHidden())
        ui.bTimer->setFocus();
    else
        ui.bSTART->setFocus();
    m_results.UpdateProtocolButtons();
    m_clock.PushCompetitorToMonitor();
    state.Phase = RunPhase::Entered;
}

void RunCommands::bRESETClick()
{
    MainControls& ui = m_context.ui;
    RunState& state = m_context.state;
    m_penalties.resetFields();
    ui.cbStartN->setEditText(QString());
    ui.editStartN->clear();
    ui.ePferd->clear();
    ui.eVerein->clear();
    // The next competitor's number is what comes next.
    ui.cbStartN->setFocus();
    // The focus has already moved to the number field; disabling a focused button would make Qt
    // pass the focus to the next widget.
    setResetEnabled(false);
    if (ui.sb1p->isEnabled())
        ui.sb1p->click();
    EnableSetupCommands(true);
    state.ActiveRole = ColourRole::RoleTimer;
    m_clock.ApplyColours();
    // Decided before the reading below is shown: a Timer of 45 marks the countdown active, 0 does
    // not.
    state.CountdownActive = m_context.settings.Timer > 0;
    m_clock.ShowTime(0);
    // As in bTimerClick(), this must come after resetFields(), which can write a penalty message.
    state.ResultMessage.clear();
    m_clock.PushCompetitorToMonitor();
    state.Phase = RunPhase::Idle;
}

} // namespace kelvaro
