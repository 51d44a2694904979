#include "ResultsJournal.h"

#include "io/FileAccess.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace kelvaro {

ResultsJournal::ResultsJournal(QString path, QString programTitle)
    : m_path(std::move(path))
    , m_programTitle(std::move(programTitle))
{
}

ResultsJournal::~ResultsJournal() = default;

bool ResultsJournal::start(const JournalTable& table, const QString& startedIso, QString& reason)
{
    m_started = startedIso;
    return rewrite(table, reason);
}

bool ResultsJournal::rewrite(const JournalTable& table, QString& reason)
{
    m_file.close();
    const QByteArray snapshot = journal::snapshotRecord(table);
    if (!writeFileAtomically(m_path, journal::headerRecord(m_programTitle, m_started) + snapshot, reason)) {
        m_broken = true;
        return false;
    }
    m_file.setFileName(m_path);
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        reason = errno ? systemReason(errno, m_path) : m_file.errorString();
        m_broken = true;
        return false;
    }
    m_last = table;
    m_snapshotBytes = snapshot.size();
    m_appendedBytes = 0;
    m_broken = false;
    ++m_rewrites;
    return true;
}

bool ResultsJournal::append(const QByteArray& bytes, QString& reason)
{
    errno = 0;
    if (m_file.write(bytes) != bytes.size() || !syncToDisk(m_file.handle())) {
        const int error = errno;
        reason = error ? systemReason(error, m_path) : m_file.errorString();
        if (reason.isEmpty())
            reason = systemReason(EIO, m_path);
        m_broken = true;
        return false;
    }
    m_appendedBytes += bytes.size();
    return true;
}

bool ResultsJournal::record(const JournalTable& table, QString& reason)
{
    // A failed write may have left part of a record: the whole file is written again.
    if (m_broken)
        return rewrite(table, reason);
    if (!m_file.isOpen())
        return true;
    QByteArray bytes;
    if (table.title1 != m_last.title1 || table.title2 != m_last.title2)
        bytes += journal::titlesRecord(table.title1, table.title2);
    bytes += journal::changeRecord(m_last.rows, table.rows);
    if (bytes.isEmpty())
        return true;
    if (m_appendedBytes + bytes.size() > std::max(m_compactionFloor, 2 * m_snapshotBytes))
        return rewrite(table, reason);
    if (!append(bytes, reason))
        return false;
    m_last = table;
    return true;
}

bool ResultsJournal::close(QString& reason)
{
    if (!m_file.isOpen())
        return !m_broken;
    const bool ok = append(journal::closeRecord(), reason);
    m_file.close();
    return ok;
}

} // namespace kelvaro
