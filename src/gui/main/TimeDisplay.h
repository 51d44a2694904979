#pragma once

#include "run/ClockReading.h"

#include <QColor>

#include <array>
#include <functional>

class QLabel;

namespace kelvaro {

class SevenSegmentDigit;

// One set of clock digits with its comma and unit labels: the main window's,
// and the second monitor's when that window is attached.
class TimeDisplay {
public:
    // Digit4 (hundreds of seconds) to Digit8 (hundredths).
    std::array<SevenSegmentDigit*, 5> digits {};
    QLabel* LabSec = nullptr;
    QLabel* Lab_sek = nullptr;
    QLabel* Lab_100 = nullptr;
    // Left edge of Lab_100 for a resolution: the label stands under the last shown digit.
    std::function<int(int acc)> lab100Left;

    // Digit values, and the on-colours of the two leading digits (lit or dim zero).
    void showDigits(const DigitValues& values, const QColor& active, const QColor& passive);
    // On-colour of Digit6 to Digit8 and the label colour (the countdown's warning).
    void setActiveColour(const QColor& active);
    // All digits lit in the active colour on the display colour; labels in the active colour.
    void applyColours(const QColor& active, const QColor& display);
    void setResolution(int acc);
};

} // namespace kelvaro
