#pragma once

#include "settings/Settings.h"

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace kelvaro {

// A Windows colour value 0x00BBGGRR as a QColor.
inline QColor toQColor(ColourValue value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// Arial, or its metric twin Liberation Sans, at a pixel height.
QFont arialFont(int pixelSize, bool bold);
QFont timesFont(int pixelSize, bool bold);
// The window's small dialog font (MS Sans Serif on the original system).
QFont sansSerifFont(int pixelSize, bool bold = false);

// The system's button face and button shadow colours.
QColor buttonFace();
QColor buttonShadow();

// Gives a widget a solid background colour.
void setBackground(QWidget* widget, const QColor& colour);
void setTextColour(QWidget* widget, const QColor& colour);

} // namespace kelvaro
