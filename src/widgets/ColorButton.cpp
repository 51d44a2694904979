#include "ColorButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace kelvaro {

namespace {

// One ring of a bevel: topLeft on the upper and left edge, bottomRight on
// the lower and right edge (which overlap the corners they share).
void drawBevelRing(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    painter.setPen(topLeft);
    painter.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    painter.setPen(bottomRight);
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

} // namespace

ColorButton::ColorButton(QWidget* parent)
    : QPushButton(parent)
{
}

ColorButton::ColorButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
}

QColor ColorButton::faceColor() const
{
    return m_faceColor.isValid() ? m_faceColor : palette().color(QPalette::Active, QPalette::Button);
}

void ColorButton::setFaceColor(const QColor& color)
{
    if (color == m_faceColor)
        return;
    m_faceColor = color;
    update();
    emit faceColorChanged(faceColor());
}

QColor ColorButton::textColor() const
{
    return m_textColor.isValid() ? m_textColor : palette().color(QPalette::Active, QPalette::ButtonText);
}

void ColorButton::setTextColor(const QColor& color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    update();
    emit textColorChanged(textColor());
}

void ColorButton::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled() || !hitButton(event->position().toPoint())) {
        QPushButton::mousePressEvent(event);
        return;
    }
    const Qt::MouseButton button = event->button();
    // QPushButton handles the left button first (pressed(), and clicked() on
    // release); it ignores the others, which are ours. Emitting last lets a
    // handler disable the button: QAbstractButton then drops its down state,
    // so the release clicks nothing.
    if (button == Qt::LeftButton)
        QPushButton::mousePressEvent(event);
    else
        event->accept();
    emit mousePressed(button);
}

void ColorButton::paintEvent(QPaintEvent*)
{
    const QPalette& pal = palette();
    const bool enabled = isEnabled();
    const bool sunken = isDown() || isChecked();
    const QColor face = enabled ? faceColor() : pal.color(QPalette::Button);

    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, face);

    // Raised: light upper left, shadow lower right, two pixels deep; pressed the other way round.
    const QColor light = pal.color(QPalette::Light);
    const QColor shadow = pal.color(QPalette::Shadow);
    const QColor midlight = face.lighter(125);
    const QColor dark = face.darker(160);
    if (sunken) {
        drawBevelRing(painter, r, shadow, light);
        drawBevelRing(painter, r.adjusted(1, 1, -1, -1), dark, midlight);
    } else {
        drawBevelRing(painter, r, light, shadow);
        drawBevelRing(painter, r.adjusted(1, 1, -1, -1), midlight, dark);
    }

    // The content moves one pixel down and right while pressed.
    const QPoint shift = sunken ? QPoint(1, 1) : QPoint(0, 0);
    const QRect content = r.adjusted(3, 3, -3, -3).translated(shift);

    if (hasFocus()) {
        painter.setPen(QPen(enabled ? textColor() : pal.color(QPalette::Dark), 1, Qt::DotLine));
        painter.drawRect(r.adjusted(4, 4, -5, -5).translated(shift));
    }

    int flags = Qt::AlignVCenter | Qt::AlignLeft;
    flags |= style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this) ? Qt::TextShowMnemonic
                                                                             : Qt::TextHideMnemonic;
    painter.setFont(font());
    const QString caption = text();
    const int textWidth
        = caption.isEmpty() ? 0 : painter.fontMetrics().boundingRect(content, flags, caption).width();

    // Icon and text side by side, centred together.
    QPixmap pixmap;
    if (!icon().isNull())
        pixmap = icon().pixmap(iconSize(), devicePixelRatio(), enabled ? QIcon::Normal : QIcon::Disabled);
    const int iconWidth = pixmap.isNull() ? 0 : qRound(pixmap.width() / pixmap.devicePixelRatio());
    const int iconHeight = pixmap.isNull() ? 0 : qRound(pixmap.height() / pixmap.devicePixelRatio());
    const int spacing = iconWidth > 0 && textWidth > 0 ? 4 : 0;
    int x = content.center().x() + 1 - (iconWidth + spacing + textWidth) / 2;
    if (!pixmap.isNull()) {
        painter.drawPixmap(x, content.center().y() + 1 - iconHeight / 2, pixmap);
        x += iconWidth + spacing;
    }
    if (caption.isEmpty())
        return;

    const QRect textRect(x, content.top(), textWidth, content.height());
    if (enabled) {
        painter.setPen(textColor());
        painter.drawText(textRect, flags, caption);
    } else {
        // Greyed whatever text colour the program gave: engraved grey on the face.
        painter.setPen(light);
        painter.drawText(textRect.translated(1, 1), flags, caption);
        painter.setPen(pal.color(QPalette::Dark));
        painter.drawText(textRect, flags, caption);
    }
}

} // namespace kelvaro
