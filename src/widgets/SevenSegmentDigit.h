#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPolygonF>
#include <QWidget>

#include <array>

namespace kelvaro {

// One large seven-segment clock digit, drawn like an LED display: hexagonal
// segments of a given thickness, separated by a small gap. The clock sets it
// every 10 ms, so setting a property to what it already is does not repaint.
class SevenSegmentDigit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QColor colorOn READ colorOn WRITE setColorOn NOTIFY colorOnChanged)
    Q_PROPERTY(QColor colorOff READ colorOff WRITE setColorOff NOTIFY colorOffChanged)
    Q_PROPERTY(
        QColor colorBackground READ colorBackground WRITE setColorBackground NOTIFY colorBackgroundChanged)
    Q_PROPERTY(
        int segmentThickness READ segmentThickness WRITE setSegmentThickness NOTIFY segmentThicknessChanged)
    Q_PROPERTY(int segmentSeparation READ segmentSeparation WRITE setSegmentSeparation NOTIFY
            segmentSeparationChanged)

public:
    // The size the thickness and separation are given for; larger digits scale them.
    static constexpr int DesignHeight = 150;

    explicit SevenSegmentDigit(QWidget* parent = nullptr);

    // What was set; a value outside 0..9 is shown as 0.
    int value() const { return m_value; }
    void setValue(int value);

    QColor colorOn() const { return m_colorOn; }
    void setColorOn(const QColor& color);
    QColor colorOff() const { return m_colorOff; }
    void setColorOff(const QColor& color);
    QColor colorBackground() const { return m_colorBackground; }
    void setColorBackground(const QColor& color);

    // Pixels at the design height of 150 px; drawn scaled by height() / 150, so a
    // larger digit keeps thickness 9 and separation 1 and still looks alike.
    int segmentThickness() const { return m_segmentThickness; }
    void setSegmentThickness(int pixels);
    int segmentSeparation() const { return m_segmentSeparation; }
    void setSegmentSeparation(int pixels);

    // Number of paint events handled so far.
    int paintCount() const { return m_paintCount; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void valueChanged(int value);
    void colorOnChanged(const QColor& color);
    void colorOffChanged(const QColor& color);
    void colorBackgroundChanged(const QColor& color);
    void segmentThicknessChanged(int pixels);
    void segmentSeparationChanged(int pixels);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void buildSegments();
    void clearFigures();
    // A segment's box with a pixel around it for the antialiased edge.
    QRect segmentBox(std::size_t segment) const;
    // The pixels on screen are no longer known to show a painted figure.
    void forgetPainted();
    // The whole digit showing a figure, drawn once for the size and colours.
    const QImage& figureImage(int figure);

    int m_value = 0;
    QColor m_colorOn { Qt::yellow };
    QColor m_colorOff { Qt::black };
    QColor m_colorBackground { Qt::black };
    // Brushes kept with the colours, so a paint allocates nothing.
    QBrush m_brushOn { m_colorOn };
    QBrush m_brushOff { m_colorOff };
    QBrush m_brushBackground { m_colorBackground };
    int m_segmentThickness = 9;
    int m_segmentSeparation = 1;
    int m_paintCount = 0;
    // Segments a (top), b, c (right, top to bottom), d (bottom), e, f (left,
    // bottom to top), g (middle), in widget coordinates; rebuilt only when the
    // size, thickness or separation change.
    std::array<QPolygonF, 7> m_segments;
    bool m_segmentsValid = false;
    // Figures 0..9 as drawn, made when first shown: at most ten pictures of the
    // digit's size (4 MB for a digit 445 pixels high), so that the 100 Hz clock
    // copies pixels instead of drawing antialiased segments.
    std::array<QImage, 10> m_figures;
    // The figure the last paint left on screen (-1: unknown), and the rectangle
    // asked for by value changes since; see paintEvent.
    int m_paintedFigure = -1;
    QRect m_valueArea;
};

} // namespace kelvaro
