/*
 * Saves the results table to a file, loads it back and clears it, asking the operator for names
 * and consent through the prompts. Saving settles one file type from the last choice, the dialog
 * and the typed extension, then passes the name to the matching writer here, in OfficeExport or in
 * ResultsProtocol. Loading reads and checks the whole file before the table is touched, then ranks
 * the rows and updates the buttons. Both directions share the remembered folder.
 */
#include "results/ProtocolFiles.h"

#include "SortGrid.h"
#include "io/FileAccess.h"
#include "main/MainContext.h"
#include "main/ProgramPaths.h"
#include "protocol/ProtocolFile.h"
#include "protocol/Ranking.h"
#include "protocol/ResultColumns.h"
#include "results/OfficeExport.h"
#include "results/ResultsProtocol.h"
#include "run/RunCommands.h"
#include "text/ProtocolStamp.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolButton>

namespace kelvaro {

namespace {

// Larger files are no protocol: a competition of 5,000 runs takes half a megabyte.
constexpr qint64 MaxProtocolBytes = 64 * 1024 * 1024;

// In the order of FileType, which starts at 1: type t has its extension at t - 1, so Csv (1) is
// entry 0. A new type must be added here, in the enum and in saveFilter at the same place.
const char* const TypeExtensions[] = { "csv", "doc", "html", "txt" };

// A protocol has a line with a start number and a time (or "EL") in their columns.
bool holdsRuns(const QVector<QStringList>& rows)
{
    // Accepts "65", "65,32", "65.32" and "EL", with blanks around them; "65," and "1:05,3" do not
    // match. One matching row is enough. A row too short for a column yields an empty string from
    // value and does not count.
    static const QRegularExpression time(QStringLiteral("^\\s*(\\d+([,.]\\d+)?|EL)\\s*$"));
    for (const QStringList& row : rows) {
        if (!row.value(ColumnNr).trimmed().isEmpty() && time.match(row.value(ColumnZeit)).hasMatch())
            return true;
    }
    return false;
}

} // namespace

// formResize is called without a check after loading and clearing, so it must hold a callable
// function. The other references are kept and have to outlive this object.
ProtocolFiles::ProtocolFiles(MainContext& context, ResultsProtocol& results, RunCommands& commands,
    OfficeExport& office, std::function<void()> formResize, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_results(results)
    , m_commands(commands)
    , m_office(office)
    , m_formResize(std::move(formResize))
{
    MainControls& ui = m_context.ui;
    connect(ui.sbSave, &QToolButton::clicked, this, &ProtocolFiles::sbSaveClick);
    connect(ui.sbLoad, &QToolButton::clicked, this, &ProtocolFiles::sbLoadClick);
    connect(ui.sbCLS, &QToolButton::clicked, this, &ProtocolFiles::sbCLSClick);
}

QString ProtocolFiles::saveFilter()
{
    // The entries stand in FileType order, because the dialog's choice is handled as that number.
    return QStringLiteral("MS Excel (*.csv);;MS Word (*.doc);;Webseite (*.html);;Textdatei (*.txt)");
}

QString ProtocolFiles::openFilter()
{
    return QStringLiteral("Text file (*.txt);;MS Excel (*.csv)");
}

QString ProtocolFiles::dialogFolder() const
{
    return dialogStartFolder(m_lastFolder);
}

void ProtocolFiles::rememberFolder(const QString& fileName)
{
    m_lastFolder = QFileInfo(fileName).absolutePath();
}

void ProtocolFiles::sbSaveClick()
{
    SaveProtocol();
}

void ProtocolFiles::SaveProtocol()
{
    int type = m_context.settings.FiltInd;
    // A stored number outside 1 to 4 falls back to Text; the same check follows the dialog, since
    // the number is used as an index into TypeExtensions.
    if (type < Csv || type > Text)
        type = Text;
    const QString proposed = QDir(dialogFolder()).filePath(ProtocolStamp(QDateTime::currentDateTime()));
    QString name = m_context.platform.prompts.saveFileName(
        QStringLiteral("Protokoll speichern als"), proposed, saveFilter(), type);
    // A cancelled dialog leaves the stored type and folder as they were.
    if (name.isEmpty())
        return;
    if (type < Csv || type > Text)
        type = Text;
    // An extension typed that names one of the offered types chooses that type; a name typed
    // without an extension gets the one of the chosen type.
    const QString suffix = QFileInfo(name).suffix().toLower();
    // The typed extension beats the chosen type: "lauf.csv" under the Word type is saved as CSV,
    // and "htm" counts as a web page. An extension not offered, as in "lauf.v2", changes neither
    // the type nor the name.
    for (int t = Csv; t <= Text; ++t) {
        if (suffix == QLatin1String(TypeExtensions[t - 1])
            || (t == WebPage && suffix == QLatin1String("htm")))
            type = t;
    }
    if (suffix.isEmpty())
        name += QLatin1Char('.') + QLatin1String(TypeExtensions[type - 1]);
    // Type and folder are kept before anything is written, so they are proposed again even when
    // the save fails.
    m_context.settings.FiltInd = type;
    rememberFolder(name);
    switch (type) {
    case Csv:
        WriteProtocolCsv(name);
        break;
    case Word:
        // Mode 1 saves without leaving the document open. The job ends later, in its own callback,
        // which also reports a failure.
        m_office.WordExport(1, name);
        break;
    case WebPage:
        m_results.WriteProtocolHtml(name);
        break;
    default:
        WriteProtocolText(name);
        break;
    }
}

bool ProtocolFiles::writeFile(const QString& fileName, const QByteArray& bytes)
{
    QString reason;
    // The text and CSV writers both end here and so share one error message; false means the
    // operator has already been told.
    if (writeFileAtomically(fileName, bytes, reason))
        return true;
    m_context.platform.prompts.error(
        QStringLiteral("Can't write to file:\n%1\n%2").arg(QDir::toNativeSeparators(fileName), reason));
    return false;
}

bool ProtocolFiles::WriteProtocolText(const QString& fileName)
{
    const ResultsTable& table = m_context.table;
    return writeFile(fileName, protocolText(table.headerTexts(), table.rows()));
}

bool ProtocolFiles::WriteProtocolCsv(const QString& fileName)
{
    const ResultsTable& table = m_context.table;
    return writeFile(fileName, protocolCsv(table.headerTexts(), table.rows()));
}

bool ProtocolFiles::ReadProtocolText(const QString& fileName)
{
    QByteArray bytes;
    QString reason;
    // A file over MaxProtocolBytes, 64 MB, is meant to be turned down here, with the reason shown
    // to the operator.
    if (!readWholeFile(fileName, MaxProtocolBytes, bytes, reason)) {
        m_context.platform.prompts.error(QStringLiteral("Die Datei kann nicht gelesen werden:\n%1\n%2")
                                             .arg(QDir::toNativeSeparators(fileName), reason));
        return false;
    }
    QVector<QStringList> rows = readProtocolRows(bytes);
    // Has to come before load, which replaces the rows: a readable file without a run must leave
    // the current table alone.
    if (!holdsRuns(rows)) {
        m_context.platform.prompts.error(QStringLiteral("Die Datei %1 enthält kein Zeitenprotokoll.")
                                             .arg(QDir::toNativeSeparators(fileName)));
        return false;
    }
    // The rows are moved into the table and must not be used afterwards. Ranking follows the load,
    // as it works on the table's new content.
    m_context.table.load(std::move(rows));
    m_results.RankTable();
    m_results.UpdateProtocolButtons();
    return true;
}

void ProtocolFiles::sbLoadClick()
{
    const QString name = m_context.platform.prompts.openFileName(
        QStringLiteral("Protokoll öffnen"), dialogFolder(), openFilter());
    if (name.isEmpty())
        return;
    // Remembered as soon as a file is chosen, so the next dialog starts there even if the operator
    // then declines to replace the table.
    rememberFolder(name);
    // The question is put just when there are results to lose; an empty table is replaced without
    // asking.
    if (m_context.table.holdsResults()
        && !m_context.platform.prompts.askYesNo(QStringLiteral("Zeitenprotokoll ersetzen ?")))
        return;
    // The error has been shown by then, and the table and window layout stay as they are.
    if (!ReadProtocolText(name))
        return;
    m_results.RankTable();
    m_formResize();
    m_results.UpdateProtocolButtons();
}

void ProtocolFiles::sbCLSClick()
{
    if (!m_context.platform.prompts.askYesNo(QStringLiteral("Zeitenprotokoll löschen ?")))
        return;
    // The table is emptied first and the buttons come last, because their state is read from the
    // table.
    m_context.table.clear();
    m_formResize();
    m_commands.bRESETClick();
    m_results.UpdateProtocolButtons();
}

} // namespace kelvaro
