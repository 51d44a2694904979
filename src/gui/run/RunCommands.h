#pragma once

#include <QObject>

namespace kelvaro {

struct MainContext;
class BarrierArming;
class ClockDisplay;
class Penalties;
class ResultsProtocol;

// The seven commands of a run — TIMER, START, halt/continue, STOPP,
// ELIMINIEREN, EINTRAGEN and the reset — with the buttons, keys, colours,
// focus and sounds of each phase.
class RunCommands : public QObject {
    Q_OBJECT
public:
    RunCommands(MainContext& context, ClockDisplay& clock, Penalties& penalties, BarrierArming& barriers,
        ResultsProtocol& results, QObject* parent = nullptr);

    void bTimerClick();
    void mStartClick();
    // `fromKey`: F7 toggles the oval button's pressed state; a mouse press has toggled it already.
    void HF1Click(bool fromKey);
    void mStopClick();
    void bAbbruchClick();
    void mEintragenClick();
    void bRESETClick();
    void EnableSetupCommands(bool on);

private:
    void setTimerEnabled(bool on);
    void setStartEnabled(bool on);
    void setStopEnabled(bool on);
    void setAbbruchEnabled(bool on);
    void setEintragenEnabled(bool on);
    void setResetEnabled(bool on);
    void setPenaltySecondsEnabled(bool on);

    MainContext& m_context;
    ClockDisplay& m_clock;
    Penalties& m_penalties;
    BarrierArming& m_barriers;
    ResultsProtocol& m_results;
};

} // namespace kelvaro
