#include "JournalFormat.h"

#include "protocol/ResultColumns.h"

#include <QHash>

#include <array>
#include <optional>
#include <vector>

namespace kelvaro::journal {

namespace {

constexpr std::array<quint32, 256> makeCrcTable()
{
    std::array<quint32, 256> table {};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<quint32, 256> CrcTable = makeCrcTable();

void appendField(QByteArray& out, QStringView text)
{
    out += '\t';
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
}

quint32 crcUpdate(quint32 c, QByteArrayView bytes)
{
    for (const char b : bytes)
        c = CrcTable[(c ^ static_cast<unsigned char>(b)) & 0xFF] ^ (c >> 8);
    return c;
}

QByteArray hex8(quint32 value)
{
    return QByteArray::number(value, 16).rightJustified(8, '0');
}

// The ten cells of a row as written, each with its leading TAB.
QByteArray rowFields(const QStringList& row)
{
    QByteArray out;
    for (int col = 0; col < ResultColumnCount; ++col)
        appendField(out, row.value(col));
    return out;
}

// A row written out: its ten cells and their checksum.
void appendRow(QByteArray& out, const QStringList& row)
{
    const QByteArray fields = rowFields(row);
    out += fields;
    out += '\t';
    out += hex8(crc32(fields));
}

// The digest of a table's rows.
quint32 rowsDigest(const QVector<QStringList>& rows)
{
    quint32 c = 0xFFFFFFFFu;
    for (const QStringList& row : rows)
        c = crcUpdate(c, rowFields(row));
    return c ^ 0xFFFFFFFFu;
}

QByteArray finish(QByteArray payload)
{
    const quint32 crc = crc32(payload);
    payload += '\t';
    payload += hex8(crc);
    payload += '\n';
    return payload;
}

QString unescape(QByteArrayView field)
{
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c == '\\' && i + 1 < field.size()) {
            const char e = field[++i];
            c = e == 't' ? '\t' : e == 'r' ? '\r' : e == 'n' ? '\n' : e;
        }
        bytes += c;
    }
    return QString::fromUtf8(bytes);
}

QStringList normalised(const QStringList& row)
{
    QStringList cells = row.mid(0, ResultColumnCount);
    while (cells.size() < ResultColumnCount)
        cells.append(QString());
    return cells;
}

// Reads the fields of one record in order; every read checks the end.
class Fields {
public:
    explicit Fields(QList<QByteArrayView> fields)
        : m_fields(std::move(fields))
    {
    }
    bool atEnd() const { return m_next >= m_fields.size(); }
    bool text(QString& out)
    {
        if (atEnd())
            return false;
        out = unescape(m_fields[m_next++]);
        return true;
    }
    bool raw(QByteArrayView& out)
    {
        if (atEnd())
            return false;
        out = m_fields[m_next++];
        return true;
    }
    bool number(qsizetype& out, qsizetype limit)
    {
        QByteArrayView field;
        if (!raw(field))
            return false;
        bool ok = false;
        const qlonglong value = field.toLongLong(&ok);
        if (!ok || value < 0 || value > limit)
            return false;
        out = qsizetype(value);
        return true;
    }
    // A row written out; `intact` tells whether it passes its own checksum (format 2 on).
    bool row(QStringList& out, int version, bool& intact)
    {
        out.clear();
        quint32 c = 0xFFFFFFFFu;
        for (int col = 0; col < ResultColumnCount; ++col) {
            QByteArrayView field;
            if (!raw(field))
                return false;
            c = crcUpdate(crcUpdate(c, "\t"), field);
            out.append(unescape(field));
        }
        intact = true;
        if (version >= 2) {
            std::optional<quint32> sum;
            if (!checksum(sum))
                return false;
            intact = sum && *sum == (c ^ 0xFFFFFFFFu);
        }
        return true;
    }
    // Eight hex digits; an empty optional for a field of another form.
    bool checksum(std::optional<quint32>& out)
    {
        QByteArrayView field;
        if (!raw(field))
            return false;
        bool ok = false;
        const uint value = field.toUInt(&ok, 16);
        out = ok && field.size() == 8 ? std::optional<quint32>(value) : std::nullopt;
        return true;
    }
    // The number in field `index` (counted from 0), without reading on; -1 when there is none.
    qsizetype peekNumber(qsizetype index, qsizetype limit) const
    {
        if (index >= m_fields.size())
            return -1;
        bool ok = false;
        const qlonglong value = m_fields[index].toLongLong(&ok);
        return ok && value >= 0 && value <= limit ? qsizetype(value) : -1;
    }

private:
    QList<QByteArrayView> m_fields;
    qsizetype m_next = 0;
};

QList<QByteArrayView> splitFields(QByteArrayView payload)
{
    QList<QByteArrayView> fields;
    qsizetype start = 0;
    for (;;) {
        const qsizetype tab = payload.indexOf('\t', start);
        if (tab < 0) {
            fields.append(payload.sliced(start));
            return fields;
        }
        fields.append(payload.sliced(start, tab - start));
        start = tab + 1;
    }
}

// How far a place moved: 0 for the same text, the difference of two places written as plain
// decimal numbers, none for anything else.
// Places moved by a shift stay below this.
constexpr qint64 MaxPlace = 999'999'999'999'999;

// The value of a place written as a plain decimal number (digits only, no leading zero, at most
// MaxPlace), else none.
std::optional<qint64> plainNumber(const QString& text)
{
    if (text.isEmpty() || text.size() > 15 || (text.size() > 1 && text[0] == u'0'))
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// A row while a journal is replayed: its cells and how far its place moved since they were
// written, applied once at the end, so a long table is not written anew for every entry.
struct ReplayRow {
    QStringList cells; // empty: a row not known
    qint64 place = -1; // the place in the cells as a plain number, -1 when it is none
    qint64 shift = 0;

    bool known() const { return !cells.isEmpty(); }
    QStringList materialised() const
    {
        if (shift == 0)
            return cells;
        QStringList moved = cells;
        moved[ColumnPlatz] = QString::number(place + shift);
        return moved;
    }
};

using ReplayRows = QVector<ReplayRow>;

ReplayRow replayRow(QStringList cells)
{
    ReplayRow row;
    if (!cells.isEmpty())
        row.place = plainNumber(cells[ColumnPlatz]).value_or(-1);
    row.cells = std::move(cells);
    return row;
}

// The digest of the rows being replayed; none while a row is not known.
std::optional<quint32> rowsDigest(const ReplayRows& rows)
{
    quint32 c = 0xFFFFFFFFu;
    for (const ReplayRow& row : rows) {
        if (!row.known())
            return std::nullopt;
        c = crcUpdate(c, rowFields(row.materialised()));
    }
    return c ^ 0xFFFFFFFFu;
}

// How far a place moved: 0 for the same text, the difference of two places written as plain
// decimal numbers, none for anything else.
std::optional<qint64> placeShift(const QString& before, const QString& after)
{
    if (before == after)
        return 0;
    const std::optional<qint64> a = plainNumber(before);
    const std::optional<qint64> b = plainNumber(after);
    if (!a || !b)
        return std::nullopt;
    return *b - *a;
}

// The same row but for its place; a missing cell counts as empty.
bool sameButPlace(const QStringList& a, const QStringList& b)
{
    for (int col = 0; col < ColumnPlatz; ++col) {
        if (a.value(col) != b.value(col))
            return false;
    }
    return true;
}

// A record count may not exceed what its bytes could hold.
constexpr qsizetype MaxRows = 1 << 24;

// One item of a change record, read before any row is touched.
struct ChangeItem {
    char kind = '+';
    qsizetype from = 0;
    qsizetype length = 1;
    qint64 shift = 0;
    QString place;
    QStringList row;
};

// Builds the rows after a change. A row written out that fails its own checksum
// comes in as a row not known (an empty list) and sets `rowsLost` (an intact
// record with such a row is not ours and does not fit); a row not known stays
// so through every later copy. The record is read and checked whole first: when
// it does not fit, the rows are left as they were. The rows taken over are
// moved, not copied, so a long table costs little per change.
bool applyChange(Fields& f, ReplayRows& rows, int version, bool intactRecord, bool& rowsLost,
    std::optional<quint32>& digest)
{
    qsizetype count = 0;
    if (!f.number(count, MaxRows) || (version >= 2 && !f.checksum(digest)))
        return false;
    const ReplayRows& source = std::as_const(rows);
    const qsizetype old = source.size();
    std::vector<ChangeItem> items;
    std::vector<bool> taken(size_t(old), false);
    bool reused = false; // a row taken over twice is copied, not moved
    bool lost = false;
    auto take = [&](qsizetype from, qsizetype length) {
        for (qsizetype k = from; k < from + length; ++k) {
            reused = reused || taken[size_t(k)];
            taken[size_t(k)] = true;
        }
    };
    qsizetype total = 0;
    while (total < count) {
        QByteArrayView kind;
        if (!f.raw(kind))
            return false;
        ChangeItem item;
        if (kind == "=" || kind == "~") {
            if (!f.number(item.from, old) || !f.number(item.length, old - item.from) || item.length == 0
                || total + item.length > count)
                return false;
            item.kind = kind[0];
            if (item.kind == '~') {
                QByteArrayView shiftField;
                bool ok = false;
                if (!f.raw(shiftField))
                    return false;
                item.shift = shiftField.toLongLong(&ok);
                if (!ok || item.shift < -MaxPlace || item.shift > MaxPlace)
                    return false;
                for (qsizetype k = item.from; k < item.from + item.length; ++k) {
                    const ReplayRow& row = source[k];
                    const qint64 moved = row.place + row.shift + item.shift;
                    if (row.known() && (row.place < 0 || moved < 0 || moved > MaxPlace))
                        return false;
                }
            }
            take(item.from, item.length);
        } else if (kind == "^") {
            item.kind = '^';
            if (!f.number(item.from, old - 1) || !f.text(item.place))
                return false;
            take(item.from, 1);
        } else if (kind == "+") {
            bool intact = true;
            if (!f.row(item.row, version, intact))
                return false;
            if (!intact) {
                item.row.clear();
                lost = true;
            }
        } else {
            return false;
        }
        total += item.length;
        items.push_back(std::move(item));
    }
    if (!f.atEnd() || (intactRecord && lost))
        return false;

    auto takeOver
        = [&](qsizetype k) { return reused ? ReplayRow(source[k]) : ReplayRow(std::move(rows[k])); };
    ReplayRows next;
    next.reserve(count);
    for (ChangeItem& item : items) {
        switch (item.kind) {
        case '=':
            for (qsizetype k = item.from; k < item.from + item.length; ++k)
                next.append(takeOver(k));
            break;
        case '~':
            for (qsizetype k = item.from; k < item.from + item.length; ++k) {
                ReplayRow row = takeOver(k);
                if (row.known())
                    row.shift += item.shift;
                next.append(std::move(row));
            }
            break;
        case '^': {
            ReplayRow row = takeOver(item.from);
            if (row.known()) {
                row.cells[ColumnPlatz] = item.place;
                row = replayRow(std::move(row.cells));
            }
            next.append(std::move(row));
            break;
        }
        default:
            next.append(replayRow(std::move(item.row)));
        }
    }
    rowsLost = rowsLost || lost;
    rows = std::move(next);
    return true;
}

// A whole table. A row that fails its own checksum comes in as a row not known
// and sets `rowsLost`; the titles of a damaged record are not taken.
struct ReplayTable {
    ReplayRows rows;
    QString title1;
    QString title2;
};

bool readSnapshot(Fields& f, ReplayTable& table, int version, bool intactRecord, bool& rowsLost)
{
    QString title1, title2;
    qsizetype count = 0;
    if (!f.text(title1) || !f.text(title2) || !f.number(count, MaxRows))
        return false;
    ReplayRows rows;
    rows.reserve(std::min<qsizetype>(count, 1 << 16));
    for (qsizetype r = 0; r < count; ++r) {
        QStringList row;
        bool intact = true;
        if (!f.row(row, version, intact))
            return false;
        if (!intact) {
            row.clear();
            rowsLost = true;
        }
        rows.append(replayRow(std::move(row)));
    }
    if (!f.atEnd())
        return false;
    table.rows = std::move(rows);
    if (intactRecord) {
        table.title1 = title1;
        table.title2 = title2;
    }
    return true;
}

} // namespace

quint32 crc32(QByteArrayView bytes)
{
    quint32 c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = CrcTable[(c ^ static_cast<unsigned char>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray headerRecord(const QString& programTitle, const QString& startedIso)
{
    QByteArray out = QByteArray(Magic.data(), Magic.size());
    out += '\t' + QByteArray::number(Version);
    appendField(out, programTitle);
    appendField(out, startedIso);
    return finish(out);
}

QByteArray snapshotRecord(const JournalTable& table)
{
    QByteArray out("S");
    appendField(out, table.title1);
    appendField(out, table.title2);
    out += '\t' + QByteArray::number(table.rows.size());
    for (const QStringList& row : table.rows)
        appendRow(out, row);
    return finish(out);
}

QByteArray titlesRecord(const QString& title1, const QString& title2)
{
    QByteArray out("T");
    appendField(out, title1);
    appendField(out, title2);
    return finish(out);
}

QByteArray changeRecord(const QVector<QStringList>& before, const QVector<QStringList>& after)
{
    if (before == after)
        return {};
    // Rows are matched on all cells but the place, which a new entry shifts for
    // every row below it. The row after the last match is tried first, then the
    // cases of one row put in or taken out; only what they miss (a sort) looks
    // the rows up by their cells.
    QHash<QStringList, QVector<qsizetype>> byKey;
    QHash<QStringList, qsizetype> cursor;
    bool indexed = false;
    QVector<bool> used(before.size(), false);
    qsizetype matched = 0;
    auto unused = [&](qsizetype k) { return k >= 0 && k < before.size() && !used[k]; };

    QByteArray out("C");
    out += '\t' + QByteArray::number(after.size());
    QVector<QStringList> full;
    full.reserve(after.size());
    for (const QStringList& row : after)
        full.append(row.size() == ResultColumnCount ? row : normalised(row));
    out += '\t' + hex8(rowsDigest(full));
    // A run of rows taken over in their old order, each with its place moved by `shift`
    // (0: unchanged), as one item.
    qsizetype copyFrom = -1, copyLength = 0;
    qint64 copyShift = 0;
    auto flushCopy = [&] {
        if (copyLength > 0 && copyShift == 0)
            out += "\t=\t" + QByteArray::number(copyFrom) + '\t' + QByteArray::number(copyLength);
        else if (copyLength > 0)
            out += "\t~\t" + QByteArray::number(copyFrom) + '\t' + QByteArray::number(copyLength) + '\t'
                + QByteArray::number(copyShift);
        copyLength = 0;
    };
    qsizetype next = 0;
    for (qsizetype j = 0; j < after.size(); ++j) {
        const QStringList row = after[j].size() == ResultColumnCount ? after[j] : normalised(after[j]);
        qsizetype match = -1;
        if (unused(next) && sameButPlace(before[next], row)) {
            match = next;
        } else if (unused(next) && j + 1 < after.size() && sameButPlace(before[next], after[j + 1])) {
            match = -1; // a row put in here
        } else if (unused(next + 1) && sameButPlace(before[next + 1], row)) {
            match = next + 1; // a row taken out here
        } else if (matched < before.size()) {
            if (!indexed) {
                for (qsizetype k = 0; k < before.size(); ++k)
                    byKey[before[k].mid(0, ColumnPlatz)].append(k);
                indexed = true;
            }
            const QStringList key = row.mid(0, ColumnPlatz);
            if (const auto found = byKey.constFind(key); found != byKey.cend()) {
                qsizetype& at = cursor[key];
                while (at < found->size() && used[(*found)[at]])
                    ++at;
                if (at < found->size())
                    match = (*found)[at];
            }
        }
        if (match < 0) {
            flushCopy();
            out += "\t+";
            appendRow(out, row);
            continue;
        }
        used[match] = true;
        ++matched;
        next = match + 1;
        const std::optional<qint64> shift = placeShift(before[match].value(ColumnPlatz), row[ColumnPlatz]);
        if (shift) {
            if (copyLength > 0 && copyFrom + copyLength == match && copyShift == *shift) {
                ++copyLength;
            } else {
                flushCopy();
                copyFrom = match;
                copyLength = 1;
                copyShift = *shift;
            }
        } else {
            flushCopy();
            out += "\t^\t" + QByteArray::number(match);
            appendField(out, row[ColumnPlatz]);
        }
    }
    flushCopy();
    return finish(out);
}

QByteArray closeRecord()
{
    return finish(QByteArray("X"));
}

Reading read(const QByteArray& bytes)
{
    Reading reading;
    int version = Version;
    bool header = true; // the next line is the first
    bool headerDamaged = false;
    bool known = true; // the rows followed every change so far
    qsizetype claimedRows = 0; // how many rows the last whole table or change meant to leave
    // The rows of changes read since the last one known to fit, until a later digest confirms them.
    ReplayRows candidate;
    bool haveCandidate = false;
    ReplayTable table;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            break; // the last write was cut off
        const QByteArrayView line = QByteArrayView(bytes).sliced(start, end - start);
        start = end + 1;
        const qsizetype tab = line.lastIndexOf('\t');
        bool ok = false;
        const bool intact = tab >= 0 && line.size() - tab - 1 == 8
            && line.sliced(tab + 1).toUInt(&ok, 16) == crc32(line.first(tab)) && ok;
        Fields f(splitFields(tab >= 0 ? line.first(tab) : line));
        QByteArrayView kind;
        f.raw(kind);
        if (header) {
            header = false;
            qsizetype found = 0;
            const bool numbered = kind == QByteArrayView(Magic.data(), Magic.size()) && f.number(found, 1000)
                && found >= 1 && found <= Version;
            if (numbered)
                version = int(found);
            if (intact && numbered && f.text(reading.programTitle) && f.text(reading.started)) {
                reading.recognised = true;
                reading.intactBytes = start;
                continue;
            }
            if (intact)
                return reading; // a file of another kind
            // A damaged first line: the journal is recognised by the first record read after it.
            headerDamaged = true;
            ++reading.damagedRecords;
            continue;
        }

        const bool wasKnown = known;
        // The usual change, intact after known rows, is applied to the rows themselves.
        const bool inPlace = kind == "C" && intact && known;
        ReplayTable next;
        if (inPlace) {
            next.rows = std::move(table.rows);
            next.title1 = table.title1;
            next.title2 = table.title2;
        } else {
            next = table;
        }
        bool applied = false;
        bool rowsLost = false;
        if (kind == "S") {
            const qsizetype claimed = f.peekNumber(3, MaxRows);
            // Without row checksums a damaged whole table tells nothing for sure.
            applied = (intact || version >= 2) && readSnapshot(f, next, version, intact, rowsLost);
            known = applied;
            haveCandidate = false;
            if (applied)
                claimedRows = next.rows.size();
            else if (claimed >= 0)
                claimedRows = claimed;
        } else if (kind == "T") {
            applied = intact && f.text(next.title1) && f.text(next.title2) && f.atEnd();
        } else if (kind == "C") {
            const qsizetype claimed = f.peekNumber(1, MaxRows);
            // Whether a change applied to `rows` builds what its digest says.
            auto fits = [version](const ReplayRows& rows, const std::optional<quint32>& digest) {
                const std::optional<quint32> built = rowsDigest(rows);
                return version >= 2 && digest && built && *digest == *built;
            };
            std::optional<quint32> digest;
            Fields items = f;
            const bool built = applyChange(items, next.rows, version, intact, rowsLost, digest);
            applied = built;
            // Only a change known to fit is taken: its digest matches the rows it builds, or
            // (with the rows known so far) the damage lies in a row of its own.
            if (applied && !(intact && known))
                applied = fits(next.rows, digest) || (!intact && known && rowsLost);
            if (applied) {
                haveCandidate = false;
            } else if (haveCandidate) {
                // The change may follow an unverified one before it: together they fit or not.
                bool lost = false;
                items = f;
                haveCandidate = applyChange(items, candidate, version, true, lost, digest);
                if (haveCandidate && fits(candidate, digest)) {
                    next.rows = std::move(candidate);
                    applied = true;
                    haveCandidate = false;
                }
            } else if (built && !rowsLost) {
                candidate = next.rows; // read, but not yet known to be right
                haveCandidate = true;
            }
            if (applied) {
                known = true;
                claimedRows = next.rows.size();
            } else {
                known = false;
                if (claimed >= 0)
                    claimedRows = claimed;
            }
        } else if (kind == "X") {
            applied = intact && f.atEnd();
        } else {
            known = false; // a damaged record of any kind, a change among them
        }
        // A record not followed after a damaged one is not damaged itself.
        if (!intact || (!applied && wasKnown))
            ++reading.damagedRecords;
        if (!applied && inPlace)
            table.rows = std::move(next.rows); // left as they were
        if (!applied)
            continue;
        if (headerDamaged)
            reading.recognised = true;
        table = std::move(next);
        reading.closed = kind == "X";
        ++reading.records;
        reading.intactBytes = start;
    }
    // Rows not known are left out and counted; so are rows of changes not followed.
    qsizetype unknownRows = 0;
    reading.table.rows.reserve(table.rows.size());
    for (const ReplayRow& row : std::as_const(table.rows)) {
        if (row.known())
            reading.table.rows.append(row.materialised());
        else
            ++unknownRows;
    }
    reading.table.title1 = table.title1;
    reading.table.title2 = table.title2;
    reading.lostRows = unknownRows;
    if (!known)
        reading.lostRows += std::max<qsizetype>(0, claimedRows - table.rows.size());
    if (!reading.recognised) {
        reading.damagedRecords = 0;
        reading.lostRows = 0;
    }
    reading.damaged = reading.recognised && (reading.damagedRecords > 0 || start < bytes.size());
    return reading;
}

} // namespace kelvaro::journal
