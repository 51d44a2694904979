/*
 * Paints a reading onto five digits and their labels, which the owner must have set, since no
 * pointer is checked. Colours come in two parts: showDigits picks those of the two leading digits
 * with each reading, while setActiveColour leaves them alone.
 */
#include "main/TimeDisplay.h"

#include "SevenSegmentDigit.h"

#include <QLabel>

#include <algorithm>

namespace kelvaro {

namespace {

void setLabelColour(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    // Setting a palette can trigger a repaint, so an unchanged colour stops here.
    if (p.color(QPalette::WindowText) == colour)
        return;
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

void TimeDisplay::showDigits(const DigitValues& values, const QColor& active, const QColor& passive)
{
    for (int i = 0; i < 5; ++i)
        digits[i]->setValue(values.digits[i]);
    digits[0]->setColorOn(values.hundredsLit ? active : passive);
    digits[1]->setColorOn(values.tensLit ? active : passive);
}

void TimeDisplay::setActiveColour(const QColor& active)
{
    for (int i = 2; i < 5; ++i)
        digits[i]->setColorOn(active);
    for (QLabel* label : { LabSec, Lab_sek, Lab_100 })
        setLabelColour(label, active);
}

void TimeDisplay::applyColours(const QColor& active, const QColor& display)
{
    // This lights the leading zeros too; the next showDigits dims them again.
    for (SevenSegmentDigit* digit : digits) {
        digit->setColorOn(active);
        digit->setColorOff(display);
        digit->setColorBackground(display);
    }
    for (QLabel* label : { LabSec, Lab_sek, Lab_100 })
        setLabelColour(label, active);
}

void TimeDisplay::setResolution(int acc)
{
    // A stored value outside 2 (1/100 s), 1 (1/10 s), 0 (whole seconds) shows the nearest one.
    acc = std::clamp(acc, 0, 2);
    digits[4]->setVisible(acc == 2);
    digits[3]->setVisible(acc > 0);
    // Calling an empty std::function would throw; without one the label stays put.
    if (lab100Left)
        Lab_100->move(lab100Left(acc), Lab_100->y());
    // 2 gives 180 - 80 = 100, 1 gives 10; the -80 from 0 is hidden below.
    Lab_100->setText(QStringLiteral("1/") + QString::number(acc * 90 - 80));
    Lab_100->setVisible(acc > 0);
    LabSec->setVisible(acc > 0);
}

} // namespace kelvaro
