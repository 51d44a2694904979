#include "ShortcutPrecedence.h"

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

bool ShortcutPrecedence::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_window)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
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
