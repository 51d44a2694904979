/*
 * Ties the results table to a journal on disk, so that the runs of a session that ended badly can
 * be offered again. begin() takes a lock file, deals with the journal found at the path, starts a
 * new one from the table as it then stands, and only then connects the change signals. From there
 * each signal leads through tableChanged() to writable() and on to the journal's record(). An old
 * journal waiting to be moved aside blocks writing through m_keepAsidePending, which
 * offerRestore() sets and a successful keepAside() clears.
 */
#include "results/SessionJournal.h"

#include "SortGrid.h"
#include "io/FileAccess.h"
#include "journal/ResultsJournal.h"
#include "main/MainContext.h"
#include "protocol/Ranking.h"
#include "results/ResultsProtocol.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QStandardPaths>

#include <cerrno>

namespace kelvaro {

namespace {

// A journal beyond this size is no journal of ours.
constexpr qint64 MaxJournalBytes = 512 * 1024 * 1024;

} // namespace

// Only works out the path; no file is touched and nothing is journaled until begin() is called.
SessionJournal::SessionJournal(
    MainContext& context, ResultsProtocol& results, std::function<void()> formResize, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_results(results)
    , m_formResize(std::move(formResize))
    , m_path(journalPath(context.paths.title))
{
}

SessionJournal::~SessionJournal()
{
    // Null when begin() never ran or gave up because another instance holds the lock; that
    // instance's journal must not be closed from here.
    if (m_journal) {
        QString reason;
        m_journal->close(reason);
    }
}

QString SessionJournal::journalPath(const QString& programTitle)
{
    // GenericDataLocation carries no application folder of its own, so the title serves as both
    // folder and file name: title "X" gives X/X.journal.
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
    return JournalTable { m_context.table.rows(), ui.eFText1->text(), ui.eFText2->text() };
}

namespace {

QString runsText(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 Lauf") : QStringLiteral("%1 Läufe").arg(count);
}

} // namespace

// Order matters: the lock comes before the old file is read, the old file is read before start()
// is given the table, and the signals are connected last. A second call returns at once when a
// journal object exists.
void SessionJournal::begin()
{
    if (m_journal)
        return;
    // The lock file lies in the same folder, so the folder has to exist before tryLock.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError) {
            m_context.platform.prompts.error(
                QStringLiteral("Das Ergebnisjournal %1 wird schon von einem anderen laufenden %2 benutzt.\n"
                               "Die Ergebnisse dieses Fensters werden nicht gegen Abstürze gesichert.")
                    .arg(QDir::toNativeSeparators(m_path), m_context.paths.title));
            // Leaving here keeps m_journal null and the signals unconnected, so this window never
            // writes to the other instance's file.
            m_lock.reset();
            return;
        }
        // The folder cannot be written now: the old journal is read all the same, and the
        // lock is taken as soon as writing works.
        m_lock.reset();
    }

    if (QFileInfo::exists(m_path))
        offerRestore();

    m_journal = std::make_unique<ResultsJournal>(m_path, m_context.paths.title);
    QString reason;
    // writable() goes first, so start() is not reached while an old journal still occupies the
    // path. The journal object stays after a failure, and later changes try again through
    // tableChanged().
    if (!writable(reason)
        || !m_journal->start(
            currentTable(), QDateTime::currentDateTime().toString(Qt::ISODateWithMs), reason))
        reportFailure(reason);

    MainControls& ui = m_context.ui;
    // Connected after offerRestore(), so filling the table and titles there does not call
    // tableChanged(); start() has already received the restored contents.
    connect(&m_context.table, &ResultsTable::changed, this, &SessionJournal::tableChanged);
    connect(ui.eFText1, &QLineEdit::textChanged, this, &SessionJournal::tableChanged);
    connect(ui.eFText2, &QLineEdit::textChanged, this, &SessionJournal::tableChanged);
}

void SessionJournal::offerRestore()
{
    QByteArray bytes;
    QString reason;
    if (!readWholeFile(m_path, MaxJournalBytes, bytes, reason)) {
        // Never thrown away unread.
        m_keepAsidePending = true;
        keepAside();
        m_context.platform.prompts.error(
            QStringLiteral("Das Ergebnisjournal der letzten Sitzung kann nicht gelesen werden:\n%1\n%2\n%3")
                .arg(QDir::toNativeSeparators(m_path), reason, keptAsideText()));
        return;
    }
    const journal::Reading last = journal::read(bytes);
    qsizetype runs = 0;
    // Empty rows are left out of the count, so a table of nothing but empty rows raises no
    // question.
    for (const QStringList& row : last.table.rows)
        runs += isEmptyRow(row) ? 0 : 1;
    // A journal with damaged records or a file of another kind is kept, never overwritten; a
    // last record cut off by the end of the program was never confirmed and costs nothing.
    const bool damaged = last.recognised && last.damagedRecords > 0;
    // An empty file is not recognised either, but it holds nothing worth keeping and is not moved
    // aside.
    if ((!last.recognised && !bytes.isEmpty()) || damaged) {
        m_keepAsidePending = true;
        keepAside();
    }
    if (!last.recognised)
        return;
    QString damage;
    if (damaged) {
        // runsText(1) yields "1 Lauf", which needs the singular verb, so the replacement turns "1
        // Lauf konnten" into "1 Lauf konnte"; "3 Läufe konnten" does not match and stays.
        damage = last.lostRows > 0
            ? QStringLiteral("Das Journal ist beschädigt: %1 konnten nicht gelesen werden.")
                  .arg(runsText(last.lostRows))
                  .replace(QStringLiteral("1 Lauf konnten"), QStringLiteral("1 Lauf konnte"))
            : QStringLiteral("Das Journal ist beschädigt, alle Läufe darin konnten gelesen werden.");
        damage += QLatin1Char('\n') + keptAsideText();
    }
    if (!last.closed && runs > 0) {
        QString question = QStringLiteral("Die letzte Sitzung wurde nicht normal beendet.\n");
        if (!damage.isEmpty())
            question += damage + QLatin1Char('\n');
        question += QStringLiteral("Ihre %1 wiederherstellen?").arg(runsText(runs));
        if (m_context.platform.prompts.askYesNo(question)) {
            restore(last.table);
        } else if (!m_keepAsidePending) {
            m_keepAsidePending = true;
            keepAside();
        }
    } else if (!damage.isEmpty()) {
        m_context.platform.prompts.error(
            QStringLiteral("Aus dem Ergebnisjournal der letzten Sitzung ist nichts wiederherzustellen.\n")
            + damage);
    }
}

QString SessionJournal::keptAsideText() const
{
    // An empty m_keptAside means the rename has not succeeded, so the text names the original path
    // instead.
    if (!m_keptAside.isEmpty())
        return QStringLiteral("Das Journal bleibt als %1 erhalten.")
            .arg(QDir::toNativeSeparators(m_keptAside));
    return QStringLiteral("Das Journal bleibt unverändert als %1 erhalten; es wird nicht überschrieben.")
        .arg(QDir::toNativeSeparators(m_path));
}

bool SessionJournal::writable(QString& reason)
{
    // An old journal that could not be kept aside yet is never written over.
    if (m_keepAsidePending && !keepAside()) {
        reason = m_keepAsideReason;
        return false;
    }
    if (!m_lock) {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        auto lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
        if (lock->tryLock(0))
            m_lock = std::move(lock);
    }
    return true;
}

// Hands over the whole table, not the single change. A success clears m_failureShown, so the next
// failure after it is reported again.
void SessionJournal::tableChanged()
{
    if (!m_journal)
        return;
    QString reason;
    if (writable(reason) && m_journal->record(currentTable(), reason))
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
    // Set before the message is queued, so several failing changes within one command still lead
    // to one dialog.
    m_failureShown = true;
    const QString text
        = QStringLiteral("Das Ergebnisjournal kann nicht geschrieben werden:\n%1\n%2\n"
                         "Die Ergebnisse sind nicht gegen Abstürze gesichert; speichern Sie das Protokoll.")
              .arg(QDir::toNativeSeparators(m_path), reason);
    // The text is captured by value because it is shown later from the event loop; with this
    // object as context, the call is dropped if the object is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, text] { m_context.platform.prompts.error(text); }, Qt::QueuedConnection);
}

void SessionJournal::restore(const JournalTable& table)
{
    MainControls& ui = m_context.ui;
    m_context.table.load(table.rows);
    ui.eFText1->setText(table.title1);
    ui.eFText2->setText(table.title2);
    m_formResize();
    m_results.UpdateProtocolButtons();
}

// True when nothing is pending or the rename worked. On failure the pending flag stays set, so the
// next writable() tries again under a fresh time stamp.
bool SessionJournal::keepAside()
{
    if (!m_keepAsidePending)
        return true;
    const QFileInfo info(m_path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
    QString aside = info.dir().filePath(
        info.completeBaseName() + QLatin1Char('-') + stamp + QStringLiteral(".journal"));
    // QFile::rename does not replace an existing file, so a taken name gets a counter: the second
    // journal within the same second ends in "-2", the third in "-3".
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = info.dir().filePath(info.completeBaseName() + QLatin1Char('-') + stamp + QLatin1Char('-')
            + QString::number(n) + QStringLiteral(".journal"));
    // Cleared first so that a value left by an earlier call is not reported as the reason for the
    // rename; if it is still zero afterwards, the reason stays empty.
    errno = 0;
    if (!QFile::rename(m_path, aside)) {
        m_keepAsideReason = QStringLiteral("Das alte Journal kann nicht beiseite gelegt werden: %1")
                                .arg(errno ? systemReason(errno, m_path) : QString());
        return false;
    }
    syncFolder(info.absolutePath());
    m_keptAside = aside;
    m_keepAsidePending = false;
    return true;
}

} // namespace kelvaro
