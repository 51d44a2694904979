/*
 * Hands the results table to a word processor, a spreadsheet program or the clipboard. Each route
 * starts from tableRows(), a text copy of the grid, so later edits do not alter a job under way.
 * The two office routes call begin() before handing over and end() in their completion callback;
 * the count between them drives the wait cursor. The clipboard route finishes at once and needs
 * neither.
 */
#include "OfficeExport.h"

#include "MainContext.h"
#include "SortGrid.h"
#include "protocol/OfficeTexts.h"
#include "protocol/ResultColumns.h"
#include "text/ProtocolStamp.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QToolButton>

namespace kelvaro {

OfficeExport::OfficeExport(MainContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
    MainControls& ui = m_context.ui;
    connect(ui.sbWord, &QToolButton::clicked, this, &OfficeExport::sbWordClick);
    connect(ui.sbExcel, &QToolButton::clicked, this, &OfficeExport::sbExcelClick);
    connect(ui.Copy1, &QAction::triggered, this, &OfficeExport::Copy1Click);
}

OfficeExport::~OfficeExport()
{
    // Jobs still counted would leave the wait cursor on for the whole application, so the count is
    // run down to 0 here.
    while (m_running > 0)
        end();
}

QVector<QStringList> OfficeExport::tableRows() const
{
    const SortGrid* grid = m_context.ui.SortGrid1;
    QVector<QStringList> rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < ResultColumnCount; ++col)
            cells << grid->cell(col, row);
        rows << cells;
    }
    return rows;
}

void OfficeExport::begin()
{
    // Overlapping jobs share one override cursor: with two jobs the count goes 0, 1, 2, 1, 0, and
    // the cursor is set on the first step and restored on the last.
    if (m_running++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void OfficeExport::end()
{
    if (--m_running == 0)
        QApplication::restoreOverrideCursor();
}

void OfficeExport::sbWordClick()
{
    WordExport(0, ProtocolStamp(QDateTime::currentDateTime()) + QStringLiteral(".doc"));
}

void OfficeExport::WordExport(int mode, const QString& fileName)
{
    OfficePrograms::WordJob job;
    job.templatePath = m_context.paths.wordTemplate();
    job.text = wordText(tableRows());
    job.columns = ResultColumnCount;
    // A bare name is resolved against the working folder now; an absolute path stays as it is.
    job.fileName = QDir::current().absoluteFilePath(fileName);
    job.keepOpen = mode == 0;
    const QString target = job.fileName;
    // Captures its values by copy, because it can run after WordExport has returned.
    auto failed = [this, mode, target](const QString& why) {
        m_context.ui.sbWord->setEnabled(false);
        QString text = mode == 1
            ? QStringLiteral("Das Protokoll wurde nicht als Word-Dokument gespeichert:\n") + target
            : QStringLiteral("Die Übergabe an die Textverarbeitung ist fehlgeschlagen.");
        m_context.platform.prompts.error(text + QStringLiteral("\n\n") + why);
    };
    // Checked before begin(), so this early return has no end() to match.
    if (!QFileInfo::exists(job.templatePath)) {
        failed(QStringLiteral("Die Word-Vorlage fehlt: ") + job.templatePath);
        return;
    }
    begin();
    // An empty failure text means success. end() comes first, so this job no longer holds the wait
    // cursor when a message opens.
    m_context.platform.office.exportWord(job, this, [this, failed](const QString& failure) {
        end();
        if (!failure.isEmpty())
            failed(failure);
    });
}

void OfficeExport::sbExcelClick()
{
    begin();
    m_context.platform.office.exportSheet(sheetCells(tableRows()), this, [this](const QString& failure) {
        end();
        if (!failure.isEmpty())
            m_context.platform.prompts.error(
                QStringLiteral("Die Übergabe an die Tabellenkalkulation ist fehlgeschlagen.\n\n") + failure);
    });
}

void OfficeExport::Copy1Click()
{
    QApplication::clipboard()->setText(clipboardText(tableRows()));
}

} // namespace kelvaro
