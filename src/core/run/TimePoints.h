#pragma once

#include <QString>

namespace kelvaro {

// Time points for the elapsed hundredths h beyond the allowed time `elz`
// (seconds): blocks of `sekPachka` hundredths begun beyond it, `pktSek`
// hundredths of a point each. No points at or below the allowed time.
// The block count follows the rounded whole-second divisor; a block of 0,5 s or
// less (divisor 0) counts blocks of exactly `sekPachka` hundredths, and a
// block length of 0 or less gives no points.
qint64 timePointBlocks(qint64 h, qint32 elz, qint32 sekPachka);
double timePoints(qint64 h, qint32 elz, qint32 sekPachka, qint32 pktSek);

// The text of the time-points field: general number form with the comma.
QString timePointsText(qint64 h, qint32 elz, qint32 sekPachka, qint32 pktSek);

} // namespace kelvaro
