#pragma once

#include <QColor>
#include <QWidget>

namespace kelvaro {

// A small round indicator lamp (16 × 16): a filled circle in its colour with a
// highlight and a dark rim. Repaints only when the colour changes. A click on it
// (left button pressed and released on it) is reported, so the lamp can double
// as the switch of what it shows.
class Led : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool marked READ marked WRITE setMarked)

public:
    explicit Led(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // A white dot in the middle of the lamp, for a second state it shows at a
    // glance (a barrier's beam interrupted right now).
    bool marked() const { return m_marked; }
    void setMarked(bool marked);

    // Number of paint events handled so far.
    int paintCount() const { return m_paintCount; }

    QSize sizeHint() const override;

signals:
    void colorChanged(const QColor& color);
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor m_color { Qt::green };
    bool m_marked = false;
    int m_paintCount = 0;
    bool m_leftPressed = false; // a left press on the lamp awaits its release
};

} // namespace kelvaro
