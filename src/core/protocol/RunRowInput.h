#pragma once

#include <QString>

namespace kelvaro {

// What a finished run brings to its row of the results table: the competitor
// and penalty fields as the operator sees them, the elapsed time and the
// display accuracy.
struct RunRowInput {
    QString startNumber; // "Nr:"
    QString team; // "Team:"
    QString place; // "Ort:"
    QString teamLeader; // "Teamer:"
    QString timePoints; // "Zeit-Pkt:" as shown
    QString penaltySeconds; // "Straf-sek.:"
    QString obstacleFaults; // "Hind.:"
    qint32 elapsedMs = 0; // stop minus start, penalty seconds included
    int acc = 2; // decimals of the time: 0, 1 or 2
};

} // namespace kelvaro
