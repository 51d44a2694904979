#include "OvalButton.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace kelvaro {

OvalButton::OvalButton(QWidget* parent)
    : QAbstractButton(parent)
{
    // Worked by the mouse and by the program's key; the button itself takes no focus,
    // so no Space key clicks it behind the latched state's back.
    setFocusPolicy(Qt::NoFocus);
}

void OvalButton::setLatched(bool latched)
{
    if (latched == m_latched)
        return;
    m_latched = latched;
    update();
    emit latchedChanged(latched);
}

QSize OvalButton::sizeHint() const
{
    return QSize(48, 45);
}

bool OvalButton::hitButton(const QPoint& pos) const
{
    // The ellipse inscribed in the widget, tested at the pixel's centre.
    const qreal rx = width() / 2.0;
    const qreal ry = height() / 2.0;
    if (rx <= 0 || ry <= 0)
        return false;
    const qreal dx = (pos.x() + 0.5 - rx) / rx;
    const qreal dy = (pos.y() + 0.5 - ry) / ry;
    return dx * dx + dy * dy <= 1.0;
}

void OvalButton::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled() || !hitButton(event->position().toPoint())) {
        event->ignore();
        return;
    }
    event->accept();
    setLatched(!m_latched);
    emit mousePressed(event->button());
}

void OvalButton::paintEvent(QPaintEvent*)
{
    const QPalette& pal = palette();
    const bool enabled = isEnabled();
    const QRectF oval = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    if (oval.width() <= 0 || oval.height() <= 0)
        return;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Light from the upper left: raised, the face and rim are bright there and
    // dark at the lower right; latched, the other way round.
    const QColor face = pal.color(QPalette::Button);
    const QColor bright = enabled ? face.lighter(125) : face;
    const QColor deep = enabled ? face.darker(125) : face.darker(110);
    QLinearGradient faceGradient(oval.topLeft(), oval.bottomRight());
    faceGradient.setColorAt(0.0, m_latched ? deep : bright);
    faceGradient.setColorAt(1.0, m_latched ? bright : deep);
    QLinearGradient rimGradient(oval.topLeft(), oval.bottomRight());
    const QColor rimLight = pal.color(QPalette::Light);
    const QColor rimDark = enabled ? pal.color(QPalette::Shadow) : pal.color(QPalette::Dark);
    rimGradient.setColorAt(0.0, m_latched ? rimDark : rimLight);
    rimGradient.setColorAt(1.0, m_latched ? rimLight : rimDark);

    painter.setBrush(faceGradient);
    painter.setPen(QPen(QBrush(rimGradient), 2.0));
    painter.drawEllipse(oval);

    // The sign sits a pixel lower and further right while latched, as if pressed in.
    const QPointF centre = oval.center() + (m_latched ? QPointF(1, 1) : QPointF(0, 0));
    const qreal w = oval.width();
    const qreal h = oval.height();
    painter.setPen(Qt::NoPen);
    painter.setBrush(enabled ? pal.color(QPalette::Active, QPalette::ButtonText) : pal.color(QPalette::Dark));
    if (m_latched) {
        // Play: a triangle pointing right, centred on its own bounding box.
        const qreal half = h * 0.22;
        const qreal length = w * 0.34;
        const QPointF play[3] = {
            QPointF(centre.x() - length / 2, centre.y() - half),
            QPointF(centre.x() + length / 2, centre.y()),
            QPointF(centre.x() - length / 2, centre.y() + half),
        };
        painter.drawPolygon(play, 3);
    } else {
        // Pause: two upright bars.
        const qreal barWidth = w * 0.12;
        const qreal barHeight = h * 0.42;
        const qreal gap = w * 0.10;
        const qreal top = centre.y() - barHeight / 2;
        painter.drawRect(QRectF(centre.x() - gap / 2 - barWidth, top, barWidth, barHeight));
        painter.drawRect(QRectF(centre.x() + gap / 2, top, barWidth, barHeight));
    }
}

} // namespace kelvaro
