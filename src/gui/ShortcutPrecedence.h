#pragma once

#include <QObject>

class QWidget;

namespace kelvaro {

// Gives the window's enabled command keys precedence over the focused field:
// Ctrl+Left in a text field gives "+4" instead of moving the caret.
class ShortcutPrecedence : public QObject {
    Q_OBJECT
public:
    explicit ShortcutPrecedence(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
};

} // namespace kelvaro
