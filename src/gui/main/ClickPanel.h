#pragma once

#include <QFrame>
#include <QLabel>

namespace kelvaro {

// A panel that reports a click (press and release inside it with the left button).
class ClickPanel : public QFrame {
    Q_OBJECT
public:
    explicit ClickPanel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

// A transparent label that reports a click; optionally drawn over a black copy
// of itself set 2 pixels right and 1 pixel lower (the wordmark's shadow).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr);
    void setShadow(bool shadow);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_pressed = false;
    bool m_shadow = false;
};

} // namespace kelvaro
