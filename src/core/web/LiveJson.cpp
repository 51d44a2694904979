/*
 * Turns the program's current state into the JSON messages for the live page. liveRows thins out
 * the table rows, resultsMessage packs rows with the column titles, and liveMessage packs the view
 * with its clock. The script in LivePage.cpp picks its handler by "t" and reads the values by key,
 * so a key renamed here must be renamed there.
 */
#include "web/LiveJson.h"

#include "protocol/ResultsTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace kelvaro {

QVector<QStringList> liveRows(const QVector<QStringList>& tableRows)
{
    QVector<QStringList> rows;
    rows.reserve(tableRows.size());
    for (const QStringList& row : tableRows) {
        // A row without cells is dropped too, as all_of holds for an empty range; a cell with a
        // single blank keeps its row.
        if (std::all_of(row.begin(), row.end(), [](const QString& cell) { return cell.isEmpty(); }))
            continue;
        rows.append(row);
    }
    return rows;
}

QByteArray liveMessage(const LiveView& view, qint64 sinceTakenMs)
{
    const LiveClock& c = view.clock;
    // A running clock at 12000 ms, sent 340 ms later, goes out as 12340. A negative age counts as
    // 0, so the clock is not set back. A stopped clock sends 0, because the page then shows "s"
    // and "f" instead.
    const qint64 elapsed = c.running ? qint64(c.elapsedMs) + std::max<qint64>(0, sinceTakenMs) : 0;
    const QJsonObject clock { { QStringLiteral("run"), c.running }, { QStringLiteral("cd"), c.countdown },
        { QStringLiteral("ms"), double(elapsed) }, { QStringLiteral("s"), c.seconds },
        { QStringLiteral("f"), c.fraction }, { QStringLiteral("timer"), c.timer },
        { QStringLiteral("acc"), c.acc }, { QStringLiteral("on"), c.activeColour },
        { QStringLiteral("dim"), c.passiveColour }, { QStringLiteral("bg"), c.displayColour } };
    const QJsonObject message { { QStringLiteral("t"), QStringLiteral("live") },
        { QStringLiteral("title1"), view.title1 }, { QStringLiteral("title2"), view.title2 },
        { QStringLiteral("nr"), view.number }, { QStringLiteral("team"), view.team },
        { QStringLiteral("place"), view.place }, { QStringLiteral("leader"), view.leader },
        { QStringLiteral("msg"), view.message }, { QStringLiteral("clock"), clock } };
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

QByteArray resultsMessage(const QVector<QStringList>& rows)
{
    // Without rows this stays an empty array, on which the page clears its table and shows its
    // notice again.
    QJsonArray list;
    for (const QStringList& row : rows)
        list.append(QJsonArray::fromStringList(row));
    const QJsonObject message { { QStringLiteral("t"), QStringLiteral("results") },
        { QStringLiteral("cols"), QJsonArray::fromStringList(ResultsTable::columnTitles()) },
        { QStringLiteral("rows"), list } };
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

} // namespace kelvaro
