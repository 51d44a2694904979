#pragma once

// Competitions made up for the benchmarks: runs with the spread of a real event.

#include "protocol/Ranking.h"
#include "protocol/RunRow.h"
#include "text/NumberText.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QVector>

namespace kelvaro::bench {

inline RunRowInput randomRun(QRandomGenerator& random, int number)
{
    static const char* const teams[] = { "Rot", "Blau & Weiß", "Grün", "Team Nord", "Die Schnellen", "Gelb" };
    static const char* const places[] = { "Kiel", "Lübeck", "Nord, Süd, Ost", "München", "Köln", "" };
    RunRowInput input;
    input.startNumber = QString::number(number);
    input.team
        = QString::fromUtf8(teams[random.bounded(6)]) + QLatin1Char(' ') + QString::number(number % 97);
    input.place = QString::fromUtf8(places[random.bounded(6)]);
    input.teamLeader = QStringLiteral("Gruppe %1").arg(random.bounded(40));
    input.timePoints = formatGeneral(random.bounded(4) * 0.25);
    input.penaltySeconds = QString::number(random.bounded(3) * 2);
    input.obstacleFaults = QString::number(random.bounded(5));
    // Times on a 10 ms grid between 45 and 125 s give ties; one run in twelve is eliminated.
    input.elapsedMs = random.bounded(12) == 0 ? 0 : 45000 + 10 * random.bounded(8000);
    input.acc = 2;
    return input;
}

// A table of `rows` runs, ranked as the program ranks it.
inline QVector<QStringList> rankedTable(int rows, QRandomGenerator& random)
{
    QVector<QStringList> table;
    for (int i = 1; i <= rows; ++i)
        table.append(RunRow::build(randomRun(random, i)).cells);
    rankRows(table);
    return table;
}

} // namespace kelvaro::bench
