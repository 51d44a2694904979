// The starter list reader: lines, the start-number choices and the competitor fields.
#include "starters/StarterFile.h"

#include <cstdint>
#include <cstdlib>

using namespace kelvaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QString& line : starterLines(bytes)) {
        starterChoice(line);
        if (starterFields(line).size() != 4)
            std::abort();
    }
    return 0;
}
