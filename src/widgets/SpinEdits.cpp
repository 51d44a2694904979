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

double FloatSpinEdit::valueFromText(const QString& text) const
{
    QString number = text;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    return std::clamp(ok ? value : 0.0, minimum(), maximum());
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
