#pragma once

#include "table/TextTable.h"

namespace kelvaro {

// The results table: the one owner of the results rows. The grid in the main window is a view of
// it that hands the operator's corrections and sorts back; the journal, the protocol files, the
// office exports and the results page read it. Like the grid, it always holds one row at least:
// a table without runs is one empty row, which the next entry fills.
//
// Every change is announced by the model's own signals (for views) and then by changed() (for
// everyone else), once per operation.
class ResultsTable : public TextTable {
    Q_OBJECT
public:
    explicit ResultsTable(QObject* parent = nullptr);

    // The column titles of the header row: "Nr.", "Team", …, "Platz".
    static QStringList columnTitles();

    // A finished run's row (ten texts, see RunRow) put into the first row without any text or at
    // the bottom, then the table ranked. Returns the row of the run just entered: the last row
    // with its cells up to "Platz".
    int appendRun(const QStringList& cells);
    // Sorted by "Zeit" with the places written (rankRows).
    void rank();
    // Removes a row (the only row is emptied instead); the other rows keep their order and get
    // the places of the ranking by time again. False for a row that is not there.
    bool deleteRun(int row);
    // Sorted by one column with its comparison, stable in both directions; the views' selection
    // moves with its rows.
    void sortByColumn(int column, bool descending);
    // Back to one empty row.
    void clear();
    // Replaces all rows (a loaded protocol, a restored journal); no rows leave one empty row.
    void load(QVector<QStringList> rows);

    // Whether some row has a place: the protocol commands have something to work on.
    bool holdsResults() const;
    // The first row whose "Nr." is exactly the text, -1 when none.
    int findStartNumber(const QString& startNumber) const;

signals:
    void changed();
};

} // namespace kelvaro
