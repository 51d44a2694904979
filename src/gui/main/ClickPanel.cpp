/*
 * Turns mouse presses and releases into a clicked() signal for a frame and a label. The press
 * handler notes in m_pressed whether the left button went down; the release handler emits only if
 * that flag is set and the pointer is still inside. The label can also paint its own shadowed
 * text.
 */
#include "main/ClickPanel.h"

#include <QMouseEvent>
#include <QPainter>

namespace kelvaro {

ClickPanel::ClickPanel(QWidget* parent)
    : QFrame(parent)
{
}

void ClickPanel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickPanel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    if (m_pressed && event->button() == Qt::LeftButton && inside)
        emit clicked();
    m_pressed = false;
    event->accept();
}

ClickLabel::ClickLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ClickLabel::setShadow(bool shadow)
{
    m_shadow = shadow;
    update();
}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    if (m_pressed && event->button() == Qt::LeftButton && inside)
        emit clicked();
    m_pressed = false;
    event->accept();
}

void ClickLabel::paintEvent(QPaintEvent* event)
{
    // The shadow path below passes only the alignment to drawText, so word wrap and rich text do
    // not apply there.
    if (!m_shadow) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    // Leaves room for the shifted copy: in a 100 x 20 area the text gets 98 x 19, and the shadow
    // ends exactly at the right and bottom edges.
    const QRect area = contentsRect().adjusted(0, 0, -2, -1);
    painter.setPen(Qt::black);
    painter.drawText(area.translated(2, 1), int(alignment()), text());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, int(alignment()), text());
}

} // namespace kelvaro
