// The results journal reader: whatever a damaged disk leaves, it replays the intact records.
#include "journal/JournalFormat.h"

#include <cstdint>
#include <cstdlib>

using namespace kelvaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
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
    return 0;
}
