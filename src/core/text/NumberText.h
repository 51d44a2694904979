#pragma once

#include <QString>

#include <optional>

namespace kelvaro {

// Number texts of the program. Every number the program writes uses the comma as
// decimal separator, whatever the system locale; reading accepts comma and point.

// Shortest text of the value with at most 15 significant digits, no exponent for
// the magnitudes that occur here (6 -> "6", 4.5 -> "4,5", 0.25 -> "0,25").
QString formatGeneral(double value);

// An optionally signed decimal with comma or point, an optional exponent and
// blanks around it. Empty or anything else gives no value.
std::optional<double> parseNumber(const QString& text);

// An optionally signed whole number in 32 bits, blanks around it allowed.
std::optional<qint32> parseWholeNumber(const QString& text);

} // namespace kelvaro
