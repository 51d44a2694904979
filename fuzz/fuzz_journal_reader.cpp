// The results journal reader: whatever a damaged disk leaves, it replays the intact records. The
// input is read as it is and once more with every line's checksum made right, so the fuzzer gets
// past the checksums into the records themselves.
#include "journal/JournalFormat.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    check(bytes);
    check(withChecksums(bytes));
    return 0;
}
