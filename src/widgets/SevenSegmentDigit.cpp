#include "SevenSegmentDigit.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace kelvaro {

namespace {

// Lit segments of the figures 0..9, bit i = segment i (a, b, c, d, e, f, g).
constexpr std::array<quint8, 10> FigureSegments { 0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F,
    0x6F };

int shownFigure(int value)
{
    return value >= 0 && value <= 9 ? value : 0;
}

// A segment along a horizontal centre line from x0 to x1 (the corner points
// it shares with its neighbours), pointed at both ends.
QPolygonF horizontalSegment(qreal x0, qreal x1, qreal y, qreal half, qreal gap)
{
    const qreal a = x0 + gap;
    const qreal b = x1 - gap;
    return QPolygonF({ QPointF(a, y), QPointF(a + half, y - half), QPointF(b - half, y - half), QPointF(b, y),
        QPointF(b - half, y + half), QPointF(a + half, y + half) });
}

QPolygonF verticalSegment(qreal y0, qreal y1, qreal x, qreal half, qreal gap)
{
    const qreal a = y0 + gap;
    const qreal b = y1 - gap;
    return QPolygonF({ QPointF(x, a), QPointF(x + half, a + half), QPointF(x + half, b - half), QPointF(x, b),
        QPointF(x - half, b - half), QPointF(x - half, a + half) });
}

} // namespace

SevenSegmentDigit::SevenSegmentDigit(QWidget* parent)
    : QWidget(parent)
{
    // The background is filled in paintEvent; nothing below shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SevenSegmentDigit::setValue(int value)
{
    if (value == m_value)
        return;
    const quint8 changed = FigureSegments[shownFigure(value)] ^ FigureSegments[shownFigure(m_value)];
    m_value = value;
    if (changed != 0) {
        if (!m_segmentsValid) {
            update();
        } else {
            // Only the segments that change colour, as one rectangle: the copy of a
            // few more pixels costs less than the window system's handling of the
            // many pieces that overlapping segment boxes break into.
            QRect area;
            for (std::size_t i = 0; i < m_segments.size(); ++i) {
                if (changed & (1u << i))
                    area |= segmentBox(i);
            }
            m_valueArea |= area;
            update(area);
        }
    }
    emit valueChanged(m_value);
}

QRect SevenSegmentDigit::segmentBox(std::size_t segment) const
{
    return m_segments[segment].boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
}

void SevenSegmentDigit::setColorOn(const QColor& color)
{
    if (color == m_colorOn)
        return;
    m_colorOn = color;
    m_brushOn = QBrush(color);
    clearFigures();
    update();
    emit colorOnChanged(color);
}

void SevenSegmentDigit::setColorOff(const QColor& color)
{
    if (color == m_colorOff)
        return;
    m_colorOff = color;
    m_brushOff = QBrush(color);
    clearFigures();
    update();
    emit colorOffChanged(color);
}

void SevenSegmentDigit::setColorBackground(const QColor& color)
{
    if (color == m_colorBackground)
        return;
    m_colorBackground = color;
    m_brushBackground = QBrush(color);
    clearFigures();
    update();
    emit colorBackgroundChanged(color);
}

void SevenSegmentDigit::setSegmentThickness(int pixels)
{
    if (pixels == m_segmentThickness)
        return;
    m_segmentThickness = pixels;
    m_segmentsValid = false;
    update();
    emit segmentThicknessChanged(pixels);
}

void SevenSegmentDigit::setSegmentSeparation(int pixels)
{
    if (pixels == m_segmentSeparation)
        return;
    m_segmentSeparation = pixels;
    m_segmentsValid = false;
    update();
    emit segmentSeparationChanged(pixels);
}

QSize SevenSegmentDigit::sizeHint() const
{
    return QSize(76, DesignHeight);
}

QSize SevenSegmentDigit::minimumSizeHint() const
{
    return QSize(8, 15);
}

void SevenSegmentDigit::resizeEvent(QResizeEvent* event)
{
    m_segmentsValid = false;
    forgetPainted();
    QWidget::resizeEvent(event);
}

void SevenSegmentDigit::clearFigures()
{
    forgetPainted();
    for (QImage& figure : m_figures)
        figure = QImage();
}

void SevenSegmentDigit::buildSegments()
{
    m_segmentsValid = true;
    clearFigures();
    const qreal scale = qreal(height()) / DesignHeight;
    const qreal margin = std::max<qreal>(1.0, 2.0 * scale);
    const qreal left = margin;
    const qreal top = margin;
    const qreal w = width() - 2 * margin;
    const qreal h = height() - 2 * margin;
    if (w <= 0 || h <= 0) {
        for (QPolygonF& segment : m_segments)
            segment.clear();
        return;
    }
    // Keep the figure drawable whatever is set: a gap of at most an eighth of
    // the smaller side, and segments thin enough that each keeps its shape
    // (two pointed ends fit along a horizontal, a vertical fits half the height).
    const qreal gap = std::clamp<qreal>(m_segmentSeparation * scale, 0, std::min(w, h) / 8);
    const qreal thickness
        = std::clamp<qreal>(m_segmentThickness * scale, 1.0, std::min((w - 2 * gap) / 2, (h - 4 * gap) / 3));
    const qreal half = thickness / 2;

    // Corner points on the segments' centre lines.
    const qreal xl = left + half;
    const qreal xr = left + w - half;
    const qreal yt = top + half;
    const qreal ym = top + h / 2;
    const qreal yb = top + h - half;

    m_segments[0] = horizontalSegment(xl, xr, yt, half, gap);
    m_segments[1] = verticalSegment(yt, ym, xr, half, gap);
    m_segments[2] = verticalSegment(ym, yb, xr, half, gap);
    m_segments[3] = horizontalSegment(xl, xr, yb, half, gap);
    m_segments[4] = verticalSegment(ym, yb, xl, half, gap);
    m_segments[5] = verticalSegment(yt, ym, xl, half, gap);
    m_segments[6] = horizontalSegment(xl, xr, ym, half, gap);
}

const QImage& SevenSegmentDigit::figureImage(int figure)
{
    QImage& image = m_figures[std::size_t(figure)];
    if (!image.isNull())
        return image;
    const qreal ratio = devicePixelRatioF();
    image = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(m_colorBackground);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const quint8 lit = FigureSegments[std::size_t(figure)];
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        painter.setBrush(lit & (1u << i) ? m_brushOn : m_brushOff);
        painter.drawPolygon(m_segments[i]);
    }
    return image;
}

void SevenSegmentDigit::paintEvent(QPaintEvent* event)
{
    ++m_paintCount;
    if (!m_segmentsValid)
        buildSegments();

    // Drawn alike when disabled: the clock's digits are disabled so that
    // clicks reach the clock panel, and must not look greyed. The dirty part
    // is copied from the figure drawn once, so a tick costs a copy of the
    // changed segments' pixels, not their antialiased drawing.
    const int shown = shownFigure(m_value);
    const QImage& figure = figureImage(shown);
    const qreal ratio = figure.devicePixelRatio();
    QPainter painter(this);
    const auto copy = [&](const QRect& area) {
        const QRect source(
            (QPointF(area.topLeft()) * ratio).toPoint(), (QSizeF(area.size()) * ratio).toSize());
        painter.drawImage(area.topLeft(), figure, source);
    };
    // When the paint is just the value's change over the figure painted last, the
    // rest of the rectangle already holds the right pixels: only the segments that
    // differ are copied (a third of the digit at most, where the rectangle can be
    // all of it). Any other paint (first one, resize, colours, exposure) copies all.
    const bool onlyTheValue = m_paintedFigure >= 0 && !m_valueArea.isEmpty() && m_valueArea != rect()
        && event->region() == QRegion(m_valueArea);
    if (onlyTheValue) {
        const quint8 changed
            = FigureSegments[std::size_t(shown)] ^ FigureSegments[std::size_t(m_paintedFigure)];
        for (std::size_t i = 0; i < m_segments.size(); ++i) {
            if (changed & (1u << i))
                copy(segmentBox(i) & m_valueArea);
        }
    } else {
        for (const QRect& dirty : event->region())
            copy(dirty);
    }
    m_paintedFigure = shown;
    m_valueArea = QRect();
}

void SevenSegmentDigit::forgetPainted()
{
    m_paintedFigure = -1;
}

void SevenSegmentDigit::hideEvent(QHideEvent* event)
{
    forgetPainted();
    QWidget::hideEvent(event);
}

void SevenSegmentDigit::moveEvent(QMoveEvent* event)
{
    forgetPainted();
    QWidget::moveEvent(event);
}

} // namespace kelvaro
