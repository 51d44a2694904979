#include "run/ClockDisplay.h"

#include "main/ClickPanel.h"
#include "main/Look.h"
#include "main/MainContext.h"
#include "monitor/SecondScreen.h"
#include "run/ClockReading.h"
#include "run/TimePoints.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace kelvaro {

namespace {
// Two ticks of the clock: a reading held back for the second screen is pushed
// when no later tick has come by then.
constexpr int SecondLateMs = 20;
} // namespace

ClockDisplay::ClockDisplay(MainContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
    MainControls& ui = m_context.ui;
    connect(ui.Clock, &QTimer::timeout, this, &ClockDisplay::ClockTimer);
    connect(ui.PanelTimer, &ClickPanel::clicked, this, &ClockDisplay::PanelTimerClick);
    m_activeColour = roleColour();
    m_passiveColour = toQColor(m_context.settings.C1);
    m_secondLate.setSingleShot(true);
    m_secondLate.setInterval(SecondLateMs);
    connect(&m_secondLate, &QTimer::timeout, this, &ClockDisplay::PushDigitsToMonitor);
    m_changeNotice.setSingleShot(true);
    m_changeNotice.setInterval(0);
    connect(&m_changeNotice, &QTimer::timeout, this, &ClockDisplay::displayChanged);
}

void ClockDisplay::noteChange()
{
    if (!m_changeNotice.isActive())
        m_changeNotice.start();
}

void ClockDisplay::attachSecondScreen(SecondScreen* screen)
{
    m_second = screen;
    m_secondShown.reset();
    m_secondLate.stop();
}

template <typename F> void ClockDisplay::forEachDisplay(F&& f)
{
    f(m_context.ui.display);
    if (m_second)
        f(m_second->timeDisplay());
}

QColor ClockDisplay::roleColour() const
{
    const Settings& s = m_context.settings;
    switch (m_context.state.ActiveRole) {
    case ColourRole::RoleDisplay:
        return toQColor(s.C0);
    case ColourRole::RolePassiv:
        return toQColor(s.C1);
    case ColourRole::RoleTimer:
        return toQColor(s.C2);
    case ColourRole::RoleZeit:
        return toQColor(s.C3);
    case ColourRole::RoleStraf:
        return toQColor(s.C4);
    }
    return toQColor(s.C2);
}

void ClockDisplay::ClockTimer()
{
    if (m_tickedStart != m_context.state.StartTick) {
        m_tickedStart = m_context.state.StartTick;
        noteChange();
    }
    ShowTime(tickDifference(m_context.platform.clock.now(), m_context.state.StartTick), true);
}

void ClockDisplay::ShowTime(qint32 elapsedMs, bool running)
{
    RunState& state = m_context.state;
    const Settings& settings = m_context.settings;
    ClockInput input;
    input.elapsedMs = elapsedMs;
    input.countdownActive = state.CountdownActive;
    input.countdownRunning = state.CountdownActive && m_context.ui.Clock->isActive();
    input.timer = settings.Timer;
    input.elz = settings.ELZ;
    input.activeRole = state.ActiveRole;
    const ClockStep step = clockStep(input);

    if (step.warning) {
        PlaySoundFile(m_context, m_context.paths.warningSound());
        state.ActiveRole = ColourRole::RoleStraf;
        m_activeColour = toQColor(settings.C4);
        forEachDisplay([this](TimeDisplay& d) { d.setActiveColour(m_activeColour); });
        noteChange();
    }
    if (step.countdownOver) {
        if (m_context.ui.cbEliminieren->isChecked()) {
            ShowDigits(0, 0);
            m_context.ui.mAbbruch->trigger();
            return;
        }
        m_context.ui.mStart->trigger();
    }
    if (step.overtime) {
        if (step.turnStraf) {
            state.ActiveRole = ColourRole::RoleStraf;
            ApplyColours();
        }
        // Set only when the points change: a new text repaints the field and
        // recomputes the penalty sum.
        const QString points
            = timePointsText(step.hundredths, settings.ELZ, settings.SekPachka, settings.PktSek);
        if (m_context.ui.ePktSek->text() != points)
            m_context.ui.ePktSek->setText(points);
    }
    ShowDigits(step.seconds, step.fraction, running);
}

void ClockDisplay::ShowDigits(qint32 seconds, qint32 hundredths, bool running)
{
    const DigitValues values = digitValues(seconds, hundredths);
    m_context.ui.display.showDigits(values, m_activeColour, m_passiveColour);
    m_shownSeconds = seconds;
    m_shownFraction = hundredths;
    if (!running) {
        m_tickedStart.reset();
        noteChange();
    }
    if (!m_second)
        return;
    // A monitor at 60 Hz shows a picture every 16.7 ms: of the clock's 10 ms ticks
    // every other one reaches it, a picture the monitor could not show is not
    // painted. A skipped reading follows two ticks later if no tick comes (the
    // clock was stopped), and a reading that is not a tick (stop, halt, reset)
    // goes through at once: the public's screen always ends on the operator's time.
    // The time between pictures is read on the clock the run is timed with.
    m_secondValues = values;
    const double rate = m_second->refreshRate();
    const quint32 now = m_context.platform.clock.now();
    if (running && rate > 0 && m_secondShown && tickDifference(now, *m_secondShown) < 900.0 / rate) {
        m_secondLate.start();
        return;
    }
    PushDigitsToMonitor();
}

void ClockDisplay::PushDigitsToMonitor()
{
    m_secondLate.stop();
    if (!m_second)
        return;
    m_secondShown = m_context.platform.clock.now();
    m_second->timeDisplay().showDigits(m_secondValues, m_activeColour, m_passiveColour);
}

void ClockDisplay::ApplyColours()
{
    m_passiveColour = toQColor(m_context.settings.C1);
    m_activeColour = roleColour();
    const QColor display = toQColor(m_context.settings.C0);
    forEachDisplay([&](TimeDisplay& d) { d.applyColours(m_activeColour, display); });
    noteChange();
}

void ClockDisplay::SetResolution(int acc)
{
    m_acc = std::clamp(acc, 0, 2);
    forEachDisplay([acc](TimeDisplay& d) { d.setResolution(acc); });
    noteChange();
}

void ClockDisplay::PushCompetitorToMonitor()
{
    const MainControls& ui = m_context.ui;
    m_competitor
        = { ui.cbStartN->currentText(), ui.ePferd->text(), ui.editStartN->text(), ui.eVerein->text() };
    noteChange();
    if (!m_second)
        return;
    m_second->setCompetitor(ui.editStartN->text(),
        ui.cbStartN->currentText() + QStringLiteral(". ") + ui.ePferd->text(), ui.eFText1->text(),
        ui.eFText2->text(), ui.eVerein->text());
}

} // namespace kelvaro
