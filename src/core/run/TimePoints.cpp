/*
 * Counts the blocks begun beyond the allowed time, converts them to points and formats these; each
 * function builds on the one before.
 */
#include "TimePoints.h"

#include "text/NumberText.h"

namespace kelvaro {

namespace {

// sekPachka / 100 rounded to the nearest whole number, halves to the even one.
qint64 roundedSeconds(qint64 sekPachka)
{
    const qint64 whole = sekPachka / 100;
    const qint64 rest = sekPachka % 100;
    if (rest > 50 || (rest == 50 && whole % 2 != 0))
        return whole + 1;
    return whole;
}

} // namespace

qint64 timePointBlocks(qint64 h, qint32 elz, qint32 sekPachka)
{
    const qint64 allowed = qint64(elz) * 100;
    if (h <= allowed || sekPachka <= 0)
        return 0;
    const qint64 d = roundedSeconds(sekPachka);
    // Rounds up: 51 hundredths over with sekPachka 50 give (51 + 49) / 50 = 2 blocks.
    if (d == 0)
        return (h - allowed + sekPachka - 1) / sekPachka;
    // With sekPachka 250 d is 2; h 12001 and elz 120 give q = 2, hence one block.
    const qint64 q = (h + sekPachka - 1) / 100 - elz;
    return q / d;
}

double timePoints(qint64 h, qint32 elz, qint32 sekPachka, qint32 pktSek)
{
    return double(timePointBlocks(h, elz, sekPachka) * pktSek) / 100.0;
}

QString timePointsText(qint64 h, qint32 elz, qint32 sekPachka, qint32 pktSek)
{
    return formatGeneral(timePoints(h, elz, sekPachka, pktSek));
}

} // namespace kelvaro
