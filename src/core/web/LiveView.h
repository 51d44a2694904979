#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace kelvaro {

// The clock as the public window shows it. While it runs, the live page runs it on by itself
// from `elapsedMs`; otherwise it shows the reading `seconds`,`fraction`.
struct LiveClock {
    bool running = false;
    bool countdown = false; // counting down from `timer` seconds, not up
    qint32 elapsedMs = 0; // milliseconds since the start when the view was taken (running only)
    qint32 seconds = 0; // the reading shown
    qint32 fraction = 0; // hundredths
    qint32 timer = 0; // countdown length in seconds
    int acc = 2; // 2 = 1/100 s, 1 = 1/10 s, 0 = whole seconds
    QString activeColour; // "#rrggbb": the lit digits
    QString passiveColour; // the dim leading zeros
    QString displayColour; // the clock's background

    bool operator==(const LiveClock&) const = default;
};

// What the public window shows: the title lines, the current starter, the clock and the bottom
// band (the date or the outcome of the last run).
struct LiveView {
    QString title1;
    QString title2;
    QString number;
    QString team;
    QString place;
    QString leader;
    QString message;
    LiveClock clock;

    bool operator==(const LiveView&) const = default;
};

// The rows of the results table as the live page shows them: ten texts each, without empty rows.
QVector<QStringList> liveRows(const QVector<QStringList>& tableRows);

} // namespace kelvaro
