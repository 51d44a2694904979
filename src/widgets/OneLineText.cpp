#include "OneLineText.h"

#include <QLineEdit>

#include <algorithm>

namespace kelvaro {

void keepOnOneLine(QLineEdit* field)
{
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString& text) {
        if (!std::any_of(text.cbegin(), text.cend(), breaksTheLine))
            return;
        const int cursor = field->cursorPosition();
        field->setText(oneLineText(text)); // the same length: the cursor stays in its place
        field->setCursorPosition(cursor);
    });
}

} // namespace kelvaro
