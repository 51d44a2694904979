#pragma once

#include <QObject>
#include <QStringList>
#include <QVector>

namespace kelvaro {

struct MainContext;

// The results table's commands and its grid `SortGrid1`: entering a run, ranking by time with
// shared places, corrections and deletions, the protocol buttons, and the results web page that
// is opened or printed. The rows themselves are the ResultsTable's.
class ResultsProtocol : public QObject {
    Q_OBJECT
public:
    explicit ResultsProtocol(MainContext& context, QObject* parent = nullptr);

    // The column titles in the header row.
    void writeHeader();
    // Builds the finished run's row, adds it, ranks the table and selects the
    // run's row. False, with a message, when a penalty field holds no number:
    // then nothing is added.
    bool AppendRun();
    void RankTable();
    void UpdateProtocolButtons();
    // "Strafpunkte:%s   Rang:%s" with the points and place of the selected row.
    QString selectedResultMessage() const;
    void StrokadeleteClick();

    // Writes the results page; false, with a message, when it cannot be written.
    bool WriteProtocolHtml(const QString& fileName);
    // Writes the page beside the working folder and opens or prints it.
    void ShowProtocolPage(bool print);
    // The page file of the web and print buttons: the program's name with ".html".
    QString protocolPageFile() const;

private:
    bool SortGrid1SelectCell(int col, int row);
    bool SortGrid1KeyPress(QChar key) const;
    // After the table was ranked: selects the run just entered (`entered`, a table row), else the
    // first row of the start number, else keeps the grid row `rowToKeep`.
    void showRanked(int entered, int rowToKeep);

    MainContext& m_context;
};

} // namespace kelvaro
