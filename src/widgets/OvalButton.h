#pragma once

#include <QAbstractButton>

namespace kelvaro {

// The oval halt/continue button (48 × 45). Its latched state, exposed as the
// property "down", is set by the program and toggled by a press of any mouse
// button inside the oval; it is not QAbstractButton's momentary down state.
// Released it shows a pause sign, latched a play sign.
class OvalButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(bool down READ isLatched WRITE setLatched NOTIFY latchedChanged)

public:
    explicit OvalButton(QWidget* parent = nullptr);

    bool isLatched() const { return m_latched; }
    void setLatched(bool latched);

    QSize sizeHint() const override;

signals:
    void latchedChanged(bool latched);
    // A mouse button went down inside the oval; the latched state has already toggled.
    void mousePressed(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    bool m_latched = false;
};

} // namespace kelvaro
