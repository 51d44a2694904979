#pragma once

#include "ProtocolPageInput.h"

#include <QByteArray>

namespace kelvaro {

// The results web page, every line ended by CR LF, in Windows-1252 bytes (the
// page declares iso-8859-1). Each row shows place, team, place of origin, team
// leader, points and time; in a cell the first "," becomes "." and an empty
// text "&nbsp;". Texts are HTML-escaped, and a character outside Windows-1252
// is written as a numeric character reference, so nothing is lost.
QByteArray protocolHtml(const ProtocolPageInput& page);

} // namespace kelvaro
