#pragma once

#include <QObject>

class QKeyEvent;

namespace kelvaro {

struct MainContext;
class ClockDisplay;

// The run's penalties: obstacle faults, penalty seconds added to the time while
// halted, and the penalty sum for the second monitor.
class Penalties : public QObject {
    Q_OBJECT
public:
    Penalties(MainContext& context, ClockDisplay& clock, QObject* parent = nullptr);

    // +1 to +9 obstacle faults; nothing while the field is disabled.
    void HindernClick(int amount);
    void cbPlusChange(int index);
    // +6, +8 or +10 penalty seconds, only while the run is halted.
    void mStrafSekClick(int seconds);
    // Whether a key typed into eHindPkt or eStrafPkt is kept.
    static bool ePktKeyPress(const QKeyEvent& key);
    void UpdatePenaltySum();
    // The three fields to "0".
    void resetFields();
    void setInputsEnabled(bool enabled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool addObstacleFaults(int amount);

    MainContext& m_context;
    ClockDisplay& m_clock;
};

} // namespace kelvaro
