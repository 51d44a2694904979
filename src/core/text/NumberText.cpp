/*
 * Converts numbers to and from text without the system locale: formatGeneral puts the comma in as
 * its last step, and parseNumber turns commas into points before it parses in the C locale.
 */
#include "NumberText.h"

#include <QLocale>

#include <cmath>

namespace kelvaro {

QString formatGeneral(double value)
{
    // Negative zero also compares equal to 0.0 and so gives "0", not "-0".
    if (value == 0.0 || !std::isfinite(value))
        return std::isfinite(value) ? QStringLiteral("0") : QString::number(value);
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        // Spell out exponents; values up to 1e15 are written in full.
        text = QString::number(value, 'f', 15);
        // Fixed notation pads to 15 decimals: 0.00001 arrives as 0.000010000000000 and loses its
        // last zeros. Without a point the zeros belong to the whole number and must stay.
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
    }
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

std::optional<double> parseNumber(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Group separators are not supported: "1.234,5" becomes "1.234.5" and gives no value.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint32> parseWholeNumber(const QString& text)
{
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace kelvaro
