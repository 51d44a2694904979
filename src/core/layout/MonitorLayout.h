#pragma once

#include <QRect>
#include <QSize>

namespace kelvaro {

// Nearest integer, halves to the even neighbour.
int roundHalfEven(double value);

// The public's window: its six bands of equal height and the clock area between
// them, derived from the window's client size and the main window's clock panel.
struct MonitorBands {
    int bandHeight = 0; // client height ÷ 12, rounded
    int fontPoints = 0; // 6/10 of the band height, truncated
    int clockAreaHeight = 0; // what the six bands leave
    double scale = 1.0; // clock area height ÷ main clock panel height (sx = sy)
    QRect clockPanel; // inside the clock area: as high as it, main's aspect, centred
};

MonitorBands monitorBands(const QSize& client, const QSize& mainClockPanel);

// Left and right edges scaled by sx, top and bottom by sy, each rounded half to even.
QRect scaleRect(const QRect& source, double sx, double sy);

// The monitor the public's window covers, or -1 when it stays hidden: a chosen
// second monitor whatever TV mode says, else monitor 0 in TV mode. A negative
// choice counts as 0, and a monitor that is not present falls back as 0 does.
int monitorForPlacement(int monitorCount, int monitorSetting, bool tvMode);

} // namespace kelvaro
