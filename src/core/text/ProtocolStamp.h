#pragma once

#include <QDateTime>
#include <QString>

namespace kelvaro {

// The proposed file name of a protocol: the local date and time as
// "yyyy-MM-dd-hh-mm", every part zero-padded (9:05 on 3 March 2025 gives
// "2025-03-03-09-05"), whatever the locale.
QString ProtocolStamp(const QDateTime& moment);

} // namespace kelvaro
