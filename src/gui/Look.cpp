/*
 * Supplies the program's fonts and colours and puts colours onto single widgets. The public font
 * functions differ only in their family lists, which one helper hands to Qt in order of
 * preference. The setters copy a widget's palette, change the roles they need and set it back, so
 * the other roles keep their values.
 */
#include "Look.h"

#include <QApplication>
#include <QWidget>

namespace kelvaro {

namespace {

QFont font(const QStringList& families, int pixelSize, bool bold)
{
    QFont f;
    f.setFamilies(families);
    // Pixels, not points: the size does not follow the screen's logical DPI.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

} // namespace

QFont arialFont(int pixelSize, bool bold)
{
    return font({ QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Helvetica") },
        pixelSize, bold);
}

QFont timesFont(int pixelSize, bool bold)
{
    return font(
        { QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("Times") },
        pixelSize, bold);
}

QFont sansSerifFont(int pixelSize, bool bold)
{
    return font(
        { QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial") },
        pixelSize, bold);
}

QColor buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

QColor buttonShadow()
{
    return QColor(0xA0, 0xA0, 0xA0);
}

void setBackground(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
    // Without this a plain child widget leaves its Window colour unpainted and the parent shows
    // through.
    widget->setAutoFillBackground(true);
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::ButtonText, colour);
    widget->setPalette(p);
}

} // namespace kelvaro
