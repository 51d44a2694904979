#include "run/ShortcutPrecedence.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kelvaro {

ShortcutPrecedence::ShortcutPrecedence(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    qApp->installEventFilter(this);
}

void ShortcutPrecedence::notePress(const QKeyEvent& key)
{
    KeyState& state = m_keys[key.key()];
    const quint64 at = key.timestamp();
    // One press reaches the window and then each widget up from the focused one.
    if (state.down && at == state.pressedAt && !key.isAutoRepeat())
        return;
    state.pressedAt = at;
    // Events without a time (synthesised ones) are judged by their releases alone.
    const bool atRelease
        = at != 0 && state.releasedAt != 0 && at >= state.releasedAt && at - state.releasedAt <= RepeatGapMs;
    state.repeating = key.isAutoRepeat() || state.down || atRelease;
    state.down = true;
}

void ShortcutPrecedence::noteRelease(const QKeyEvent& key)
{
    if (key.isAutoRepeat())
        return;
    KeyState& state = m_keys[key.key()];
    state.down = false;
    state.releasedAt = key.timestamp();
}

bool ShortcutPrecedence::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
        noteRelease(*static_cast<QKeyEvent*>(event));
        return false;
    case QEvent::ApplicationStateChange:
        // Releases while another program has the keyboard never arrive.
        if (qApp->applicationState() != Qt::ApplicationActive)
            m_keys.clear();
        return false;
    case QEvent::Shortcut: {
        // A command that must not repeat runs only for a press that is not a repeat.
        auto* action = qobject_cast<QAction*>(watched);
        if (!action || action->autoRepeat())
            return false;
        const QKeySequence sequence = static_cast<QShortcutEvent*>(event)->key();
        if (sequence.isEmpty())
            return false;
        const auto state = m_keys.constFind(sequence[0].key());
        return state != m_keys.cend() && state->repeating;
    }
    case QEvent::ShortcutOverride:
        break;
    default:
        return false;
    }

    // Every press of a key passes here first, once, before any command or field sees it.
    auto* key = static_cast<QKeyEvent*>(event);
    notePress(*key);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_window)
        return false;
    // The keypad's digits with NumLock off arrive with the keypad modifier.
    const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    for (QAction* action : m_window->actions()) {
        if (action->isEnabled() && action->shortcut() == pressed) {
            // Not accepted by the field: the key goes to the command.
            event->ignore();
            return true;
        }
    }
    return false;
}

} // namespace kelvaro
