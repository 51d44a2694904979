/*
 * Hands the results table to a word processor, a spreadsheet program or the clipboard, and keeps
 * count of the office jobs under way. An office job is bracketed by begin, before it is handed on,
 * and end, in its callback; closeIfWaiting follows as the last step. The count m_running drives
 * the wait cursor, the focus guard and the answer of mayClose, so a begin without its end would
 * leave the program busy for good. Beside it m_writing holds the target paths, used for finding
 * free names and for the abort message.
 */
#include "results/OfficeExport.h"

#include "SortGrid.h"
#include "desktop/WindowFocus.h"
#include "main/MainContext.h"
#include "protocol/OfficeTexts.h"
#include "protocol/ResultColumns.h"
#include "text/ProtocolStamp.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace kelvaro {

namespace {

// An office window that opens for an export may take the keyboard this long after it ended.
constexpr qint64 FocusGraceMs = 3000;

} // namespace

OfficeExport::OfficeExport(MainContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
    MainControls& ui = m_context.ui;
    connect(ui.sbWord, &QToolButton::clicked, this, &OfficeExport::sbWordClick);
    connect(ui.sbExcel, &QToolButton::clicked, this, &OfficeExport::sbExcelClick);
    connect(ui.Copy1, &QAction::triggered, this, &OfficeExport::Copy1Click);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &OfficeExport::keepFocus);
}

OfficeExport::~OfficeExport()
{
    // Callbacks still outstanding can no longer lower the count, so it is run down here; the step
    // from 1 to 0 takes the wait cursor off the application.
    while (m_running > 0)
        end();
}

QString OfficeExport::templateProblem(const QString& path)
{
    if (!QFileInfo::exists(path))
        return QStringLiteral("Die Word-Vorlage fehlt: ") + path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Die Word-Vorlage %1 l\u00E4sst sich nicht lesen: %2")
            .arg(path, file.errorString());
    // A Word 97 document is an OLE compound file; LibreOffice also reads RTF under that name.
    const QByteArray head = file.read(8);
    // The signature needs all 8 bytes, while RTF is known by its first 5. An empty file gives an
    // empty head, matches neither and gets the extra words in the message.
    if (head != QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) && !head.startsWith("{\\rtf"))
        return QStringLiteral("Die Word-Vorlage %1 ist besch\u00E4digt oder kein Word-Dokument%2.")
            .arg(path, head.isEmpty() ? QStringLiteral(" (sie ist leer)") : QString());
    return {};
}

bool OfficeExport::mayClose()
{
    if (m_running == 0)
        return true;
    // Yes refuses the close for now and leaves closeIfWaiting to finish it. No lets the program
    // end with the job still running.
    if (m_context.platform.prompts.askYesNo(QStringLiteral("Der Export l\u00E4uft noch. Warten?"))) {
        m_closeWhenDone = true;
        QWidget* window = m_context.ui.SortGrid1->window();
        // The note is built once as a child of the window, which then owns it; a second close
        // attempt just centres and shows it again.
        if (!m_waitNote) {
            m_waitNote = new QLabel(
                QStringLiteral("Der Export l\u00E4uft noch \u2013 Kelvaro wird danach beendet."), window);
            m_waitNote->setObjectName(QStringLiteral("ExportWaitNote"));
            m_waitNote->setStyleSheet(QStringLiteral("background: #FFF3B0; color: black; border: 2px solid "
                                                     "#A08000; padding: 12px; font-weight: bold;"));
        }
        m_waitNote->adjustSize();
        m_waitNote->move((window->width() - m_waitNote->width()) / 2, window->height() / 3);
        m_waitNote->show();
        m_waitNote->raise();
        return false;
    }
    QString text = QStringLiteral("Der Export wurde abgebrochen.");
    // Spreadsheet jobs have no file name and so no entry here: with just such a job running, the
    // message ends after its first sentence.
    if (!m_writing.isEmpty())
        text += QStringLiteral(" Nicht geschrieben wurde:\n") + m_writing.join(QLatin1Char('\n'));
    m_context.platform.prompts.information(QStringLiteral("Export abgebrochen"), text);
    return true;
}

void OfficeExport::closeIfWaiting()
{
    // With two exports running, the first to end finds m_running at 1 and returns; the second
    // brings it to 0 and goes on.
    if (m_running > 0 || !m_closeWhenDone)
        return;
    // Cleared before the signal, so one yes leads to one readyToClose. A slot that asks mayClose
    // again gets true, as the count is 0.
    m_closeWhenDone = false;
    if (m_waitNote)
        m_waitNote->hide();
    emit readyToClose();
}

void OfficeExport::keepFocus(Qt::ApplicationState state)
{
    // Another program's window (the office's) took the keyboard while an export runs or
    // just after: the timing keys belong to the operator's window.
    if (state == Qt::ApplicationActive)
        return;
    // The timer is invalid until a first export has ended, so isValid must be asked before
    // elapsed. After that, 2999 ms still counts as just after and 3000 ms does not.
    if (m_running == 0 && !(m_sinceDone.isValid() && m_sinceDone.elapsed() < FocusGraceMs))
        return;
    takeKeyboardFocus(m_context.ui.SortGrid1->window());
}

QVector<QStringList> OfficeExport::tableRows() const
{
    // The header row first, as the operator sees it.
    const ResultsTable& table = m_context.table;
    return QVector<QStringList> { table.headerTexts() } + table.rows();
}

void OfficeExport::begin(const QString& file)
{
    if (!file.isEmpty())
        m_writing << file;
    // Qt stacks override cursors, so one is set on the step from 0 to 1 and not for jobs that
    // overlap; end takes it off on the step back to 0.
    if (m_running++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void OfficeExport::end(const QString& file)
{
    // An empty name removes nothing, since begin does not store one. The grace period restarts
    // with each job that ends.
    m_writing.removeOne(file);
    m_sinceDone.start();
    if (--m_running == 0)
        QApplication::restoreOverrideCursor();
}

QString OfficeExport::freeName(const QString& stamp) const
{
    QString name = stamp + QStringLiteral(".doc");
    // For a stamp S this tries S.doc, S-2.doc, S-3.doc and so on. A document being written may not
    // be on disk yet, so m_writing is asked too; it holds absolute paths, hence the conversion.
    for (int n = 2; QFileInfo::exists(name) || m_writing.contains(QDir::current().absoluteFilePath(name));
         ++n)
        name = stamp + QStringLiteral("-%1.doc").arg(n);
    return name;
}

void OfficeExport::sbWordClick()
{
    WordExport(0, freeName(ProtocolStamp(QDateTime::currentDateTime())));
}

void OfficeExport::WordExport(int mode, const QString& fileName)
{
    OfficePrograms::WordJob job;
    job.templatePath = m_context.paths.wordTemplate();
    job.text = wordText(tableRows());
    job.columns = ResultColumnCount;
    // An absolute name passes through unchanged. The path must be absolute because freeName
    // compares against it.
    job.fileName = QDir::current().absoluteFilePath(fileName);
    job.keepOpen = mode == 0;
    const QString target = job.fileName;
    // Captures by value, because the callback below keeps a copy and may run after this method has
    // returned.
    auto failed = [this, mode, target](const QString& why) {
        m_context.ui.sbWord->setEnabled(false);
        QString text = mode == 1
            ? QStringLiteral("Das Protokoll wurde nicht als Word-Dokument gespeichert:\n") + target
            : QStringLiteral("Die Übergabe an die Textverarbeitung ist fehlgeschlagen.");
        m_context.platform.prompts.error(text + QStringLiteral("\n\n") + why);
    };
    // A template that cannot work is named at once, before any office is asked.
    const QString problem = templateProblem(job.templatePath);
    if (!problem.isEmpty()) {
        failed(problem);
        return;
    }
    // Counted before the hand-over, so that the end in the callback has its partner however soon
    // it comes. The template check above returns earlier and needs no end.
    begin(target);
    m_context.platform.office.exportWord(job, this, [this, failed, target](const QString& failure) {
        // The job is closed off before the error prompt, so the wait cursor is gone if this was
        // the last one. A pending close comes after the prompt, so the operator reads the failure
        // first.
        end(target);
        if (!failure.isEmpty())
            failed(failure);
        closeIfWaiting();
    });
}

void OfficeExport::sbExcelClick()
{
    // Without a file name the job is counted but not listed in m_writing. Unlike a Word failure, a
    // failure here leaves the button enabled.
    begin();
    m_context.platform.office.exportSheet(sheetCells(tableRows()), this, [this](const QString& failure) {
        end();
        if (!failure.isEmpty())
            m_context.platform.prompts.error(
                QStringLiteral("Die Übergabe an die Tabellenkalkulation ist fehlgeschlagen.\n\n") + failure);
        closeIfWaiting();
    });
}

void OfficeExport::Copy1Click()
{
    QApplication::clipboard()->setText(clipboardText(tableRows()));
}

} // namespace kelvaro
