#pragma once

#include <QHash>
#include <QObject>

class QKeyEvent;
class QWidget;

namespace kelvaro {

// Gives the window's enabled command keys precedence over the focused field:
// Ctrl+Left in a text field gives "+4" instead of moving the caret.
//
// It also makes sure that a held key runs a command that must not repeat (the penalty seconds of
// F6, F8 and F10) only once. Under X11 an auto-repeat arrives as a release followed at once by a
// new press, and Qt does not flag every such press as a repeat; so the key's own presses and
// releases decide: a press while the key is down, or a press at the moment of its release, is a
// repeat, and the command waits for a real release.
class ShortcutPrecedence : public QObject {
    Q_OBJECT
public:
    explicit ShortcutPrecedence(QWidget* window);

    // The longest gap between a release and the next press of the same key that is still one
    // auto-repeat step; a person needs far longer to lift a key and press it again.
    static constexpr quint64 RepeatGapMs = 20;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct KeyState {
        bool down = false;
        bool repeating = false;
        quint64 pressedAt = 0;
        quint64 releasedAt = 0;
    };
    void notePress(const QKeyEvent& key);
    void noteRelease(const QKeyEvent& key);

    QWidget* m_window;
    QHash<int, KeyState> m_keys;
};

} // namespace kelvaro
