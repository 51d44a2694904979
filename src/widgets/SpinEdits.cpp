#include "SpinEdits.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace kelvaro {

IntSpinEdit::IntSpinEdit(QWidget* parent)
    : QSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    lineEdit()->setMaxLength(4);
}

QValidator::State IntSpinEdit::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    static const QRegularExpression pattern(QStringLiteral("^[+-]?\\d{0,4}$"));
    if (input.size() > 4 || !pattern.match(input).hasMatch())
        return QValidator::Invalid;
    // Anything of that form is read: out of range goes to the nearer bound, a
    // lone sign or nothing reads as 0.
    return QValidator::Acceptable;
}

int IntSpinEdit::valueFromText(const QString& text) const
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::clamp(value, minimum(), maximum()) : std::clamp(0, minimum(), maximum());
}

void IntSpinEdit::fixup(QString& input) const
{
    input = QString::number(valueFromText(input));
}

FloatSpinEdit::FloatSpinEdit(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

QValidator::State FloatSpinEdit::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    static const QRegularExpression pattern(QStringLiteral("^[+-]?\\d*([.,]\\d*)?$"));
    return pattern.match(input).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
}

namespace {

// The decimal text rounded to `decimals` places exactly as written, to nearest
// with halves to the even neighbour (0,125 gives 0,12 and 0,135 gives 0,14): the
// digits are rounded, not the binary number they stand for. False when the text
// is no decimal number.
bool roundDecimalText(const QString& text, int decimals, double& rounded)
{
    static const QRegularExpression pattern(QStringLiteral("^([+-]?)(\\d*)(?:[.,](\\d*))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    const QString whole = match.captured(2);
    const QString fraction = match.captured(3);
    if (!match.hasMatch() || (whole.isEmpty() && fraction.isEmpty()))
        return false;
    const double sign = match.captured(1) == QLatin1String("-") ? -1 : 1;
    if (whole.size() > 12) { // far beyond any field's range
        rounded = sign * 1e15;
        return true;
    }
    const QString kept = fraction.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    qint64 scaled = (whole + kept).toLongLong();
    const QString rest = fraction.mid(decimals);
    if (!rest.isEmpty()) {
        const QChar first = rest.front();
        const bool beyondHalf = first > QLatin1Char('5')
            || (first == QLatin1Char('5')
                && rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]"))));
        if (beyondHalf || (first == QLatin1Char('5') && scaled % 2 == 1))
            ++scaled;
    }
    double value = double(scaled);
    for (int i = 0; i < decimals; ++i)
        value /= 10;
    rounded = sign * value;
    return true;
}

} // namespace

double FloatSpinEdit::valueFromText(const QString& text) const
{
    double value = 0;
    if (!roundDecimalText(text, decimals(), value))
        value = 0;
    return std::clamp(value, minimum(), maximum());
}

QString FloatSpinEdit::textFromValue(double value) const
{
    return QString::number(value, 'f', decimals()).replace(QLatin1Char('.'), QLatin1Char(','));
}

void FloatSpinEdit::fixup(QString& input) const
{
    input = textFromValue(valueFromText(input));
}

} // namespace kelvaro
