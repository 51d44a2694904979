/*
 * Keeps the results grid, its ranking and the web page made from it in step with the table. A
 * finished run is read from the input controls, built into a row and appended; that path and
 * RankTable both end in showRanked, which resets the sort state and picks the selected row. Grid
 * rows count the header as row 0, so table row n is grid row n + 1, and methods convert between
 * the two. Printing and viewing both write the HTML page first and then hand the file to the
 * shell.
 */
#include "results/ResultsProtocol.h"

#include "ColorButton.h"
#include "OvalButton.h"
#include "ProductInfo.h"
#include "SortGrid.h"
#include "main/MainContext.h"
#include "protocol/Comparisons.h"
#include "protocol/ProtocolHtml.h"
#include "protocol/Ranking.h"
#include "protocol/ResultColumns.h"
#include "protocol/RowSorting.h"
#include "protocol/RunRow.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSaveFile>
#include <QToolButton>

namespace kelvaro {

ResultsProtocol::ResultsProtocol(MainContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
    MainControls& ui = m_context.ui;
    SortGrid* grid = ui.SortGrid1;
    grid->setCompare([](int col, const QString& a, const QString& b) { return compareCells(col, a, b); });
    // Header clicks sort with the rules' own stable sort, safe for any cell texts.
    grid->setRowSorter([](const QVector<QStringList>& rows, int col, bool descending) {
        return stableSortOrder(rows, col, descending);
    });
    // Row 0 is the header. Cells outside the team columns keep the format the grid passed in.
    grid->setCellFormatHook([](int col, int row, SortGrid::CellFormat& format) {
        if (row == 0) {
            format.pointSize = 10;
            format.horizontal = Qt::AlignLeft;
        } else if (col >= ColumnTeam && col <= ColumnTeamer) {
            format.horizontal = Qt::AlignLeft;
        }
    });
    // These two hooks decide what can be edited: one switches between cell and row selection, the
    // other filters typed characters. Both use this object, so it must live as long as the grid
    // calls them.
    grid->setCanSelectCell([this](int col, int row) { return SortGrid1SelectCell(col, row); });
    grid->setAcceptKey([this](QChar key) { return SortGrid1KeyPress(key); });
    grid->setSortState(ColumnZeit, SortGrid::SortDirection::Ascending);
    grid->setRowSelect(true);
    grid->setEditing(false);

    connect(ui.Strokadelete, &QAction::triggered, this, &ResultsProtocol::StrokadeleteClick);
    // The signal carries a checked flag; the lambda drops it and fixes the print argument instead.
    connect(ui.sbHTML, &QToolButton::clicked, this, [this] { ShowProtocolPage(false); });
    connect(ui.sbPrint, &QToolButton::clicked, this, [this] { ShowProtocolPage(true); });
}

void ResultsProtocol::writeHeader()
{
    m_context.table.setHeaderTexts(ResultsTable::columnTitles());
}

bool ResultsProtocol::AppendRun()
{
    MainControls& ui = m_context.ui;
    const RunState& state = m_context.state;
    RunRowInput input;
    input.startNumber = ui.cbStartN->currentText();
    input.team = ui.ePferd->text();
    input.place = ui.editStartN->text();
    input.teamLeader = ui.eVerein->text();
    input.timePoints = ui.ePktSek->text();
    input.penaltySeconds = ui.eStrafPkt->text();
    input.obstacleFaults = ui.eHindPkt->text();
    // The run time comes from the two stored ticks and not from the clock display, so both must be
    // set before this is called.
    input.elapsedMs = tickDifference(state.StopTick, state.StartTick);
    input.acc = m_context.settings.Acc;
    const RunRow row = RunRow::build(input);
    // A row that cannot be built is reported and leaves the table, the selection and the buttons
    // untouched, so the operator can correct the input and try again.
    if (!row.isBuilt()) {
        m_context.platform.prompts.error(row.error);
        return false;
    }
    // Read before the append, which can change the rows; it is the fallback if no row can be found
    // for the run.
    const int selected = ui.SortGrid1->selectionTopRow();
    // The latch is released before the button is disabled, so it does not stay pressed while out
    // of use.
    ui.bHF->setLatched(false);
    ui.bHF->setEnabled(false);
    ui.bAbbruch->setEnabled(false);
    ui.mAbbruch->setEnabled(false);
    showRanked(m_context.table.appendRun(row.cells), selected);
    return true;
}

void ResultsProtocol::RankTable()
{
    const int selected = m_context.ui.SortGrid1->selectionTopRow();
    m_context.table.rank();
    // -1 stands for no newly entered row, so showRanked looks for the current start number
    // instead.
    showRanked(-1, selected);
}

void ResultsProtocol::showRanked(int entered, int rowToKeep)
{
    SortGrid* grid = m_context.ui.SortGrid1;
    // 0 is a valid table row, so just a negative value triggers the search.
    const int found
        = entered >= 0 ? entered : m_context.table.findStartNumber(m_context.ui.cbStartN->currentText());
    // Puts the grid back to ascending by ColumnZeit after a header click may have chosen another
    // column.
    grid->setSortState(ColumnZeit, SortGrid::SortDirection::Ascending);
    // Without a row of the start number the selection stays where it was.
    const int selected = found >= 0 ? found + 1 : rowToKeep;
    // Table row 4 is selected as grid row 5. The header row and a kept row beyond the end of a now
    // shorter table are passed over, leaving the selection alone.
    if (selected >= 1 && selected < grid->rowCount())
        grid->selectRow(selected);
}

void ResultsProtocol::UpdateProtocolButtons()
{
    MainControls& ui = m_context.ui;
    const bool results = m_context.table.holdsResults();
    for (QToolButton* button : { ui.sbCLS, ui.sbExcel, ui.sbSave, ui.sbPrint, ui.sbHTML })
        button->setEnabled(results);
    // This also switches the Word button back on after a failed export. Just the template's
    // existence is tested here; its content is checked when an export starts.
    ui.sbWord->setEnabled(results && QFileInfo::exists(m_context.paths.wordTemplate()));
}

QString ResultsProtocol::selectedResultMessage() const
{
    const SortGrid* grid = m_context.ui.SortGrid1;
    // A grid row, used directly for both cells without taking off the header.
    const int row = grid->selectionTopRow();
    return QStringLiteral("Strafpunkte:%1   Rang:%2")
        .arg(grid->cell(ColumnPunkte, row), grid->cell(ColumnPlatz, row));
}

void ResultsProtocol::StrokadeleteClick()
{
    if (!m_context.platform.prompts.askYesNo(QStringLiteral("Zeile löschen ?")))
        return;
    SortGrid* grid = m_context.ui.SortGrid1;
    const int row = grid->selectionTopRow();
    // Row 0 is the header and cannot be deleted; a missing selection below it is turned away too.
    if (row < 1 || row >= grid->rowCount())
        return;
    m_context.table.deleteRun(row - 1);
    // The row that moves up takes the selection. If row 5 was the last and the grid now has 5
    // rows, 0 to 4, min(5, 4) selects row 4.
    grid->selectRow(std::min(row, grid->rowCount() - 1));
}

bool ResultsProtocol::SortGrid1SelectCell(int col, int row)
{
    SortGrid* grid = m_context.ui.SortGrid1;
    if (col <= ColumnTeamer) {
        // "Nr." to "Teamer" can be corrected in place.
        grid->setRowSelect(false);
        grid->setEditing(true);
        return true;
    }
    // Columns after ColumnTeamer are not edited in place: the whole row is selected here and false
    // turns down the single cell.
    grid->setEditing(false);
    grid->setRowSelect(true);
    grid->selectRow(row);
    return false;
}

bool ResultsProtocol::SortGrid1KeyPress(QChar key) const
{
    const int col = m_context.ui.SortGrid1->currentColumn();
    // Columns outside this range take any character. Inside it a minus sign or a letter is
    // refused, so "EL" cannot be typed there.
    if (col < ColumnZPkt || col > ColumnZeit)
        return true;
    return key.isDigit() || key == QLatin1Char(',') || key == QLatin1Char('.');
}

bool ResultsProtocol::WriteProtocolHtml(const QString& fileName)
{
    const MainControls& ui = m_context.ui;
    ProtocolPageInput page;
    page.programTitle = m_context.paths.title;
    page.makerWebAddress = QString::fromLatin1(MakerWebAddress);
    page.productNameFirst = QString::fromLatin1(ProductNameFirst);
    page.productNameRest = QString::fromLatin1(ProductNameSecond);
    page.titleLine1 = ui.eFText1->text();
    page.titleLine2 = ui.eFText2->text();
    page.headerRow = m_context.table.headerTexts();
    page.rows = m_context.table.rows();

    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and replaces the target on commit. The steps run in
    // this order and stop at the first failure; without a commit the old page stays intact.
    if (!file.open(QIODevice::WriteOnly) || file.write(protocolHtml(page)) < 0 || !file.commit()) {
        m_context.platform.prompts.error(
            QStringLiteral(
                "Löschen Sie die alte Webseite oder speichern Sie diese unter einem anderen Namen: ")
            + fileName);
        return false;
    }
    return true;
}

QString ResultsProtocol::protocolPageFile() const
{
    // The page lies in the working folder under the program's base name and is replaced on each
    // call: "a.b.exe" gives "a.b.html".
    return QDir::current().absoluteFilePath(
        QFileInfo(m_context.paths.executable).completeBaseName() + QStringLiteral(".html"));
}

void ResultsProtocol::ShowProtocolPage(bool print)
{
    const QString page = protocolPageFile();
    // The result is not used, because a failure has been reported inside and the file check below
    // decides whether to go on.
    WriteProtocolHtml(page);
    // An old page of the same name is shown when the new one could not be written;
    // anything else of that name (a folder) is not handed on.
    if (!QFileInfo(page).isFile())
        return;
    Prompts& prompts = m_context.platform.prompts;
    if (print) {
        // The returned printer name doubles as the result: empty means nothing was printed,
        // otherwise it is named in the message.
        const QString printer = m_context.platform.shell.printHtml(page);
        if (printer.isEmpty())
            prompts.error(QStringLiteral("Das Protokoll wurde nicht gedruckt: kein Drucker eingerichtet. "
                                         "Richten Sie einen Drucker ein (Druckereinrichtung)."));
        else
            prompts.information(QStringLiteral("Drucken"),
                QStringLiteral("Das Protokoll wurde an den Drucker „%1“ geschickt.").arg(printer));
    } else if (!m_context.platform.shell.open(page)) {
        prompts.error(QStringLiteral("Für die Webseite %1 konnte kein Browser gestartet werden.")
                          .arg(QDir::toNativeSeparators(page)));
    }
}

} // namespace kelvaro
