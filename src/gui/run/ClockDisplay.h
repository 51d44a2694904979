#pragma once

#include "run/ClockReading.h"

#include <QColor>
#include <QObject>
#include <QTimer>

#include <optional>

namespace kelvaro {

struct MainContext;
class SecondScreen;
class TimeDisplay;

// The clock: turns the run's ticks into the seven-segment reading on the main
// window and on the second screen when one is attached, counts the countdown
// down and acts when it runs out, switches the colours and the resolution.
class ClockDisplay : public QObject {
    Q_OBJECT
public:
    explicit ClockDisplay(MainContext& context, QObject* parent = nullptr);

    void attachSecondScreen(SecondScreen* screen);
    SecondScreen* secondScreen() const { return m_second; }
    // The colour of the role the clock shows now (ActiveColour).
    QColor activeColour() const { return m_activeColour; }

    // One tick of the clock timer: the reading of now − StartTick.
    void ClockTimer();
    // Shows the reading of an elapsed time in milliseconds; may warn, switch the
    // colour, give START or ELIMINIEREN, and compute the time points.
    // `running`: a tick of the running clock, which reaches the second screen no more
    // often than its monitor shows pictures; any other reading reaches it at once.
    void ShowTime(qint32 elapsedMs, bool running = false);
    void ShowDigits(qint32 seconds, qint32 hundredths, bool running = false);
    void ApplyColours();
    void SetResolution(int acc);
    void PushCompetitorToMonitor();

    // The competitor as last pushed to the public.
    struct Competitor {
        QString number;
        QString team;
        QString place;
        QString leader;
    };
    const Competitor& pushedCompetitor() const { return m_competitor; }
    // What the digits show now: the last reading, its colours and the resolution.
    qint32 shownSeconds() const { return m_shownSeconds; }
    qint32 shownFraction() const { return m_shownFraction; }
    QColor passiveColour() const { return m_passiveColour; }
    int resolution() const { return m_acc; }

signals:
    // Something the public sees changed other than the running clock's next tick: a start, a
    // halt, a stop, a reading, a colour, the resolution, the competitor. Given once, after the
    // command that caused it has finished, so the run state is whole by then.
    void displayChanged();
    // A click on the clock panel, its digits, comma or unit labels: TV mode.
    void PanelTimerClick();

private:
    QColor roleColour() const;
    // Gives the second screen the reading held for it.
    void PushDigitsToMonitor();
    template <typename F> void forEachDisplay(F&& f);

    MainContext& m_context;
    SecondScreen* m_second = nullptr;
    QColor m_activeColour;
    QColor m_passiveColour;
    // The tick when the second screen was last given a reading; none yet after attaching.
    std::optional<quint32> m_secondShown;
    DigitValues m_secondValues; // the reading the second screen shows or is to show
    QTimer m_secondLate; // pushes a held-back reading when no tick follows
    void noteChange();
    Competitor m_competitor;
    QTimer m_changeNotice; // gives displayChanged() once the command has finished
    qint32 m_shownSeconds = 0;
    qint32 m_shownFraction = 0;
    int m_acc = 2;
    // The run's start as the running clock last read it: a tick with another start (the clock
    // went on after a halt) is a change.
    std::optional<quint32> m_tickedStart;
};

} // namespace kelvaro
