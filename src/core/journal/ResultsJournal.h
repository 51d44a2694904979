#pragma once

#include "JournalFormat.h"

#include <QFile>
#include <QString>

namespace kelvaro {

// The journal file of the results table: every change is appended and flushed
// to the disk (fsync) before record() returns, so the file always reproduces
// the table as last recorded. Now and then the file is rewritten whole, as one
// snapshot, through a temporary file, so it does not grow without bound.
class ResultsJournal {
public:
    ResultsJournal(QString path, QString programTitle);
    ~ResultsJournal();
    ResultsJournal(const ResultsJournal&) = delete;
    ResultsJournal& operator=(const ResultsJournal&) = delete;

    const QString& path() const { return m_path; }
    bool isOpen() const { return m_file.isOpen(); }

    // Replaces the file with a new journal that holds the table.
    bool start(const JournalTable& table, const QString& startedIso, QString& reason);
    // Appends what changed since the last record; nothing when nothing did.
    // After a failed write the next call rewrites the file whole.
    bool record(const JournalTable& table, QString& reason);
    // Marks a clean end and closes the file.
    bool close(QString& reason);

    // Rewrite once the records appended since the last snapshot exceed this
    // many bytes or twice the snapshot, whichever is more.
    void setCompactionFloor(qint64 bytes) { m_compactionFloor = bytes; }
    int rewrites() const { return m_rewrites; }

private:
    bool rewrite(const JournalTable& table, QString& reason);
    bool append(const QByteArray& bytes, QString& reason);

    QString m_path;
    QString m_programTitle;
    QString m_started;
    QFile m_file;
    JournalTable m_last;
    qint64 m_snapshotBytes = 0;
    qint64 m_appendedBytes = 0;
    qint64 m_compactionFloor = 256 * 1024;
    int m_rewrites = 0;
    bool m_broken = false;
};

} // namespace kelvaro
