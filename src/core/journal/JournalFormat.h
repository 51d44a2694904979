#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kelvaro {

// What the journal keeps of a session: the results table's data rows (ten
// texts each, in the order shown) and the two title lines.
struct JournalTable {
    QVector<QStringList> rows;
    QString title1;
    QString title2;

    bool operator==(const JournalTable&) const = default;
};

// The journal is UTF-8 text, one record per line ended by LF. A record is
// TAB-separated fields; in a field a backslash, TAB, CR and LF are written as
// \\, \t, \r and \n. The last field is the CRC-32 (as zlib computes it) of
// everything before its TAB, as eight lower-case hex digits, so a record cut
// off or damaged on the disk is recognised.
//
//   kelvaro-journal  2  <program title>  <start, ISO 8601>     first line
//   S  <title 1>  <title 2>  <n>  <n rows>                     the whole table
//   T  <title 1>  <title 2>                                    the title lines
//   C  <m>  <digest>  <items>                                  a change of the rows
//   X                                                          clean end
//
// A row written out is its ten cells followed by the CRC-32 of those ten fields
// as written (each with its leading TAB), so a damaged byte costs one row, not
// the table. The digest of a change is the CRC-32 of all rows of the new table
// written out that way, one after the other, without their own checksums: a
// reader that lost a record can tell when a later one fits the table again.
// Format 1 (still read) had neither the row checksums nor the digest.
//
// A change gives the m rows of the new table, top first, as items that refer
// to the rows before the change (counted from 0): "=" k len copies len rows
// from row k on as they were; "~" k len d copies them with each place (a
// number) moved by d, as an entry above them does; "^" k place copies row k with a new place;
// "+" and ten cells is a row written out.
namespace journal {

inline constexpr QLatin1String Magic("kelvaro-journal");
inline constexpr int Version = 2;

quint32 crc32(QByteArrayView bytes);

QByteArray headerRecord(const QString& programTitle, const QString& startedIso);
QByteArray snapshotRecord(const JournalTable& table);
QByteArray titlesRecord(const QString& title1, const QString& title2);
// Empty when the rows did not change.
QByteArray changeRecord(const QVector<QStringList>& before, const QVector<QStringList>& after);
QByteArray closeRecord();

// What a journal's bytes say.
struct Reading {
    bool recognised = false; // the first line is a journal header
    QString programTitle;
    QString started;
    JournalTable table; // as of the last intact record
    bool closed = false; // the last intact record is a clean end
    int records = 0; // intact records after the header
    // Where the last record read ends; less than the size when the rest is damaged.
    qsizetype intactBytes = 0;
    // Some bytes of the file could not be read: damaged records or a last write cut off.
    bool damaged = false;
    int damagedRecords = 0; // records that failed their checksum or did not fit the table
    // Rows the journal last held that are not in the table read: rows damaged on the disk, or
    // the rows of changes that could not be followed.
    qsizetype lostRows = 0;
};

// Replays every record that can be read. A record that fails its checksum or
// does not fit costs only what it holds: its rows that still pass their own
// checksums are kept, and when a change cannot be followed the table stays as
// last read until a later record fits it again (a whole table, or a change
// whose digest matches). Nothing read is ever guessed.
Reading read(const QByteArray& bytes);

} // namespace journal

} // namespace kelvaro
