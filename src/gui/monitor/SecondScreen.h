#pragma once

#include <QString>

namespace kelvaro {

class TimeDisplay;

// A second window that mirrors the clock and shows the competitor: what the
// main window pushes into the second monitor's window.
class SecondScreen {
public:
    virtual ~SecondScreen() = default;
    virtual TimeDisplay& timeDisplay() = 0;
    // The bands: place, number and team, the two title lines, team leader.
    virtual void setCompetitor(const QString& place, const QString& numberAndTeam, const QString& title1,
        const QString& title2, const QString& leader)
        = 0;
    // The bottom band: the date and time, or the outcome of the last run.
    virtual void setBottomBand(const QString& text) = 0;
    // How many pictures a second the monitor under the window shows; 0 when unknown.
    // The running clock is not pushed more often than that: a picture the monitor
    // never shows would be painted for nothing.
    virtual double refreshRate() const { return 0; }
};

} // namespace kelvaro
