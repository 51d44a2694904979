// The results journal reader: whatever a damaged disk leaves, it replays the intact records. The
// input is read as it is and once more with every line's checksum made right, so the fuzzer gets
// past the checksums into the records themselves.
#include "journal/JournalFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace kelvaro;

namespace {

QByteArray withChecksums(const QByteArray& bytes)
{
    QByteArray out;
    for (const QByteArray& line : bytes.split('\n')) {
        const qsizetype tab = line.lastIndexOf('\t');
        if (tab < 0) {
            out += line + '\n';
            continue;
        }
        const QByteArray payload = line.left(tab);
        out += payload + '\t' + QByteArray::number(journal::crc32(payload), 16).rightJustified(8, '0') + '\n';
    }
    return out;
}

void check(const QByteArray& bytes)
{
    const journal::Reading reading = journal::read(bytes);
    if (reading.intactBytes > bytes.size())
        std::abort();
    // The intact part alone reads the same.
    if (reading.recognised && !(journal::read(bytes.left(reading.intactBytes)).table == reading.table))
        std::abort();
    for (const QStringList& row : reading.table.rows) {
        if (row.size() != 10)
            std::abort();
    }
    // A snapshot of what was read reads back as the same table.
    if (reading.recognised) {
        const QByteArray again = journal::headerRecord(reading.programTitle, reading.started)
            + journal::snapshotRecord(reading.table);
        if (!(journal::read(again).table == reading.table))
            std::abort();
    }
}

// Changes of a table as the program makes them, chosen by the input's bytes: entries, deletes,
// sorts, edits, renumbering. The change record of each must replay to the changed table.
void checkChanges(const QVector<QStringList>& start, const QByteArray& bytes)
{
    QVector<QStringList> before = start;
    for (qsizetype i = 0; i + 1 < bytes.size() && i < 64; i += 2) {
        QVector<QStringList> after = before;
        const int at = after.isEmpty() ? 0 : static_cast<unsigned char>(bytes[i + 1]) % after.size();
        switch (static_cast<unsigned char>(bytes[i]) % 6) {
        case 0: // an entry above row `at`, every place below moved on
            after.insert(
                at, QStringList { "n", "t", "", "", "0", "0", "0", "0", "1,00", QString::number(at + 1) });
            for (qsizetype r = at + 1; r < after.size(); ++r)
                after[r][9] = QString::number(r + 1);
            break;
        case 1:
            if (!after.isEmpty())
                after.removeAt(at);
            break;
        case 2:
            std::reverse(after.begin(), after.end());
            break;
        case 3:
            if (!after.isEmpty())
                after[at][1] += QChar(bytes[i + 1]);
            break;
        case 4:
            for (qsizetype r = 0; r < after.size(); ++r)
                after[r][9] = (r % 3 == 0) ? QStringLiteral("EL") : QString::number(r * bytes[i + 1]);
            break;
        default:
            if (after.size() > 1)
                after.move(0, after.size() - 1);
        }
        const QByteArray journal = journal::headerRecord(QStringLiteral("k"), QStringLiteral("s"))
            + journal::snapshotRecord({ before, QString(), QString() })
            + journal::changeRecord(before, after);
        if (!(journal::read(journal).table.rows == after))
            std::abort();
        before = after;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    check(bytes);
    check(withChecksums(bytes));
    checkChanges(journal::read(withChecksums(bytes)).table.rows, bytes);
    return 0;
}
