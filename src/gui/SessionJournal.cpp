/*
 * Keeps a journal of the results table and its two titles on disk, so that a session that did not
 * end properly can be restored. begin() takes a lock, deals with the journal left by the last
 * session, starts a new one and only then listens to the table and the titles. From there each
 * change signal runs tableChanged(), which records the table as it stands. Failures go through
 * reportFailure(), which shows one message until a record succeeds again.
 */
#include "SessionJournal.h"

#include "MainContext.h"
#include "ResultsProtocol.h"
#include "SortGrid.h"
#include "io/FileAccess.h"
#include "journal/ResultsJournal.h"
#include "protocol/Ranking.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QStandardPaths>

namespace kelvaro {

namespace {

// A journal beyond this size is no journal of ours.
constexpr qint64 MaxJournalBytes = 512 * 1024 * 1024;

} // namespace

SessionJournal::SessionJournal(
    MainContext& context, ResultsProtocol& results, std::function<void()> formResize, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_results(results)
    , m_formResize(std::move(formResize))
    , m_path(journalPath(context.paths.title))
{
}

// Closing matters to the next session: begin() offers no restore for a journal that reads as
// closed.
SessionJournal::~SessionJournal()
{
    if (m_journal) {
        QString reason;
        m_journal->close(reason);
    }
}

// The title names both the folder and the file: a title "X" gives X/X.journal below the user's
// data folder.
QString SessionJournal::journalPath(const QString& programTitle)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(programTitle + QLatin1Char('/') + programTitle + QStringLiteral(".journal"));
}

bool SessionJournal::isJournaling() const
{
    return m_journal && m_journal->isOpen();
}

JournalTable SessionJournal::currentTable() const
{
    const MainControls& ui = m_context.ui;
    return JournalTable { ui.SortGrid1->dataRows(), ui.eFText1->text(), ui.eFText2->text() };
}

// Does nothing once a journal object exists. The early returns below leave m_journal null and no
// signal connected, so the program runs on without a journal.
void SessionJournal::begin()
{
    if (m_journal)
        return;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Held in a member, since the lock is released when the QLockFile is destroyed.
    m_lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
    // A timeout of 0 does not wait. LockFailedError means that another process holds the lock;
    // other errors mean that the lock file could not be made, which is told differently.
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() != QLockFile::LockFailedError) {
            m_lock.reset();
            reportFailure(QStringLiteral("Der Ordner ist nicht beschreibbar."));
            return;
        }
        m_context.platform.prompts.error(
            QStringLiteral("Das Ergebnisjournal %1 wird schon von einem anderen laufenden %2 benutzt.\n"
                           "Die Ergebnisse dieses Fensters werden nicht gegen Abstürze gesichert.")
                .arg(QDir::toNativeSeparators(m_path), m_context.paths.title));
        m_lock.reset();
        return;
    }

    if (QFileInfo::exists(m_path)) {
        QByteArray bytes;
        QString reason;
        const bool read = readWholeFile(m_path, MaxJournalBytes, bytes, reason);
        const journal::Reading last = journal::read(bytes);
        // A table with nothing but empty rows is not worth a question to the operator.
        bool holdsRuns = false;
        for (const QStringList& row : last.table.rows)
            holdsRuns = holdsRuns || !isEmptyRow(row);
        // A file that could not be read, or that has content but is not recognised, is moved
        // aside. An empty file, or a recognised journal that was closed or holds no runs, is not.
        bool keep = !read || (!last.recognised && !bytes.isEmpty()); // never thrown away unread
        if (last.recognised && !last.closed && holdsRuns) {
            if (m_context.platform.prompts.askYesNo(
                    QStringLiteral("Die Ergebnisse der letzten Sitzung wiederherstellen?")))
                restore(last.table);
            else
                keep = true;
        }
        // If the old file cannot be moved, begin() stops before start(), so no new journal is
        // started at its path.
        if (keep && !keepAside()) {
            reportFailure(QStringLiteral("Das alte Journal kann nicht beiseite gelegt werden."));
            return;
        }
    }

    m_journal = std::make_unique<ResultsJournal>(m_path, m_context.paths.title);
    QString reason;
    // currentTable() is read after restore(), so the new journal starts with the restored rows. If
    // start() fails, m_journal remains and later changes still try to record.
    if (!m_journal->start(currentTable(), QDateTime::currentDateTime().toString(Qt::ISODateWithMs), reason))
        reportFailure(reason);

    MainControls& ui = m_context.ui;
    QAbstractItemModel* model = ui.SortGrid1->model();
    // Connected last, so the changes made by restore() are not recorded one by one; they are
    // already in the starting table.
    connect(model, &QAbstractItemModel::dataChanged, this, &SessionJournal::tableChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &SessionJournal::tableChanged);
    connect(model, &QAbstractItemModel::rowsInserted, this, &SessionJournal::tableChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &SessionJournal::tableChanged);
    connect(model, &QAbstractItemModel::layoutChanged, this, &SessionJournal::tableChanged);
    connect(ui.eFText1, &QLineEdit::textChanged, this, &SessionJournal::tableChanged);
    connect(ui.eFText2, &QLineEdit::textChanged, this, &SessionJournal::tableChanged);
}

// Passes the whole table, not the difference. One success clears the flag, so the next failure is
// told again.
void SessionJournal::tableChanged()
{
    if (!m_journal)
        return;
    QString reason;
    if (m_journal->record(currentTable(), reason))
        m_failureShown = false;
    else
        reportFailure(reason);
}

void SessionJournal::reportFailure(const QString& reason)
{
    // Told once until the journal works again, not on every entry; and only once the
    // command that changed the table has finished, so no dialog opens in its middle.
    if (m_failureShown)
        return;
    // Set before the message is queued, so further failures within the same command add no second
    // one.
    m_failureShown = true;
    const QString text
        = QStringLiteral("Das Ergebnisjournal kann nicht geschrieben werden:\n%1\n%2\n"
                         "Die Ergebnisse sind nicht gegen Abstürze gesichert; speichern Sie das Protokoll.")
              .arg(QDir::toNativeSeparators(m_path), reason);
    // With this object as the context, Qt drops the queued call if the object is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, text] { m_context.platform.prompts.error(text); }, Qt::QueuedConnection);
}

void SessionJournal::restore(const JournalTable& table)
{
    MainControls& ui = m_context.ui;
    ui.SortGrid1->setDataRows(table.rows);
    ui.eFText1->setText(table.title1);
    ui.eFText2->setText(table.title2);
    // The layout and the buttons follow once the rows and titles are in place.
    m_formResize();
    m_results.UpdateProtocolButtons();
}

// Renames the old journal within its folder and returns false if that fails, leaving m_keptAside
// unchanged.
bool SessionJournal::keepAside()
{
    const QFileInfo info(m_path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
    QString aside = info.dir().filePath(
        info.completeBaseName() + QLatin1Char('-') + stamp + QStringLiteral(".journal"));
    // The stamp is exact only to the second, so a taken name gets a number: base-stamp.journal,
    // then base-stamp-2.journal, base-stamp-3.journal.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = info.dir().filePath(info.completeBaseName() + QLatin1Char('-') + stamp + QLatin1Char('-')
            + QString::number(n) + QStringLiteral(".journal"));
    if (!QFile::rename(m_path, aside))
        return false;
    syncFolder(info.absolutePath());
    m_keptAside = aside;
    return true;
}

} // namespace kelvaro
