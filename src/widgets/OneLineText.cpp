#include "OneLineText.h"

#include <QLineEdit>

#include <algorithm>

namespace kelvaro {

namespace {

bool breaksTheLine(QChar c)
{
    return c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')
        || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

QString oneLineText(QString text)
{
    for (QChar& c : text) {
        if (breaksTheLine(c))
            c = QLatin1Char(' ');
    }
    return text;
}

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
