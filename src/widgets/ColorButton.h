#pragma once

#include <QColor>
#include <QPushButton>

namespace kelvaro {

// A push button whose face shows a settable colour under every style. Enabled,
// it shows faceColor and its text in textColor; disabled, the system button
// face and greyed text. The run commands act on the press of any mouse button,
// so every press is reported by mousePressed; clicked() stays as QPushButton
// has it (left button, on release).
class ColorButton : public QPushButton {
    Q_OBJECT
    // An invalid colour means the palette's: Button for the face, ButtonText for the text.
    Q_PROPERTY(QColor faceColor READ faceColor WRITE setFaceColor NOTIFY faceColorChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textColorChanged)

public:
    explicit ColorButton(QWidget* parent = nullptr);
    explicit ColorButton(const QString& text, QWidget* parent = nullptr);

    QColor faceColor() const;
    void setFaceColor(const QColor& color);
    QColor textColor() const;
    void setTextColor(const QColor& color);

signals:
    void faceColorChanged(const QColor& color);
    void textColorChanged(const QColor& color);
    // A mouse button, any of them, went down on the enabled button.
    void mousePressed(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor m_faceColor;
    QColor m_textColor;
};

} // namespace kelvaro
