#include "Led.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace kelvaro {

Led::Led(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Led::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged(color);
}

void Led::setMarked(bool marked)
{
    if (marked == m_marked)
        return;
    m_marked = marked;
    update();
}

QSize Led::sizeHint() const
{
    return QSize(16, 16);
}

void Led::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_leftPressed = true;
    event->accept();
}

void Led::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_leftPressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_leftPressed = false;
    event->accept();
    // Released off the lamp: the press is withdrawn, as on a button.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void Led::paintEvent(QPaintEvent*)
{
    ++m_paintCount;
    // The largest circle that fits, centred; half-pixel inset keeps the rim crisp.
    const qreal side = std::min(width(), height());
    if (side < 2)
        return;
    const QRectF circle((width() - side) / 2 + 0.5, (height() - side) / 2 + 0.5, side - 1, side - 1);

    // Light falls from the upper left: a lighter spot there, deeper colour at the edge.
    QRadialGradient gradient(circle.center(), circle.width() / 2,
        circle.center() - QPointF(circle.width() / 5, circle.height() / 5));
    gradient.setColorAt(0.0, m_color.lighter(160));
    gradient.setColorAt(0.5, m_color);
    gradient.setColorAt(1.0, m_color.darker(140));

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_color.darker(300), 1.0));
    painter.setBrush(gradient);
    painter.drawEllipse(circle);
    if (m_marked) {
        const qreal r = side / 5;
        painter.setPen(QPen(Qt::black, 1.0));
        painter.setBrush(Qt::white);
        painter.drawEllipse(circle.center(), r, r);
    }
}

} // namespace kelvaro
