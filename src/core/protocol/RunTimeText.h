#pragma once

#include <QString>

namespace kelvaro {

// The "Zeit" text of an elapsed time in milliseconds with `acc` decimals
// (0 whole seconds, 1 tenths, 2 or more hundredths). Truncates, never rounds;
// the separator is always the comma: 65 234 ms gives "65,23", "65,2" or "65";
// 59 999 ms gives "59,99".
QString FormatRunTime(qint32 ms, int acc);

} // namespace kelvaro
