/*
 * Fills a combo box with colour swatches and keeps each entry's colour as item data under
 * Qt::UserRole, from which it is read back. Choosing a colour either selects the fixed entry that
 * matches it or overwrites the last entry and selects that. Both kinds of entry are written by one
 * helper, so the stored colour and its icon stay in step.
 */
#include "ColorCombo.h"

#include <QPainter>
#include <QPixmap>

namespace kelvaro {

namespace {

QIcon swatch(const QColor& color, const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // An outline one pixel wide reaches one pixel past the given size: for 40 × 12 the rectangle
    // 39 × 11 touches the last column and row.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return QIcon(pixmap);
}

} // namespace

const QList<QColor>& ColorCombo::pureColours()
{
    static const QList<QColor> colours { QColor(0, 0, 0), QColor(0x80, 0, 0), QColor(0, 0x80, 0),
        QColor(0x80, 0x80, 0), QColor(0, 0, 0x80), QColor(0x80, 0, 0x80), QColor(0, 0x80, 0x80),
        QColor(0x80, 0x80, 0x80), QColor(0xC0, 0xC0, 0xC0), QColor(0xFF, 0, 0), QColor(0, 0xFF, 0),
        QColor(0xFF, 0xFF, 0), QColor(0, 0, 0xFF), QColor(0xFF, 0, 0xFF), QColor(0, 0xFF, 0xFF),
        QColor(0xFF, 0xFF, 0xFF) };
    return colours;
}

ColorCombo::ColorCombo(QWidget* parent)
    : QComboBox(parent)
{
    // Must come before the entries are added, because setEntryColour draws each swatch at the
    // current iconSize().
    setIconSize(QSize(40, 12));
    for (const QColor& colour : pureColours()) {
        addItem(QString());
        setEntryColour(count() - 1, colour);
    }
    addItem(QString());
    // The loop has filled 0 to 15, so the item just added is UserEntry, 16; a change to the list's
    // length must change that constant too.
    setEntryColour(UserEntry, Qt::black);
    setItemData(UserEntry, QStringLiteral("Eigene Farbe …"), Qt::ToolTipRole);
}

void ColorCombo::setEntryColour(int index, const QColor& color)
{
    setItemData(index, color, Qt::UserRole);
    setItemIcon(index, swatch(color, iconSize()));
}

QColor ColorCombo::color() const
{
    // With nothing selected the result is an invalid QColor, not black.
    return currentIndex() < 0 ? QColor() : itemData(currentIndex(), Qt::UserRole).value<QColor>();
}

void ColorCombo::setColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    // Rebuilt from red, green and blue alone, so alpha plays no part in the match: a
    // half-transparent 0xFF, 0, 0 selects the pure red entry.
    const int pure = int(pureColours().indexOf(QColor(rgb.red(), rgb.green(), rgb.blue())));
    if (pure >= 0)
        setCurrentIndex(pure);
    else
        setUserColor(rgb);
}

QColor ColorCombo::userColor() const
{
    return itemData(UserEntry, Qt::UserRole).value<QColor>();
}

void ColorCombo::setUserColor(const QColor& color)
{
    // Stored before the selection is announced, so a slot that reads color() already gets the new
    // one.
    setEntryColour(UserEntry, color);
    if (currentIndex() == UserEntry)
        emit currentIndexChanged(UserEntry); // a new colour is a change of the selection too
    else
        setCurrentIndex(UserEntry);
}

} // namespace kelvaro
