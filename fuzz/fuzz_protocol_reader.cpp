// The protocol file reader and what the program does with its rows at once: rank them, find the
// start number, write them again.
#include "protocol/ProtocolFile.h"
#include "protocol/Ranking.h"
#include "protocol/ResultColumns.h"

#include <cstdint>
#include <cstdlib>

using namespace kelvaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QVector<QStringList> rows = readProtocolRows(bytes);
    for (const QStringList& row : rows) {
        if (row.size() != ResultColumnCount)
            std::abort();
    }
    rankRows(rows);
    findStartNumberRow(rows, QStringLiteral("12"));
    tableHoldsResults(rows);
    const QStringList header { "Nr.", "Team", "Ort", "Teamer", "Z.-Pkt", "Straf", "Hind.", "Punkte", "Zeit",
        "Platz" };
    // What the program writes it reads back with the same start numbers.
    const QVector<QStringList> again = readProtocolRows(protocolText(header, rows));
    qsizetype numbered = 0;
    for (const QStringList& row : rows) {
        // The line as written: each cell (a blank when empty) and a TAB.
        QString line;
        for (const QString& cell : row)
            line += (cell.isEmpty() ? QStringLiteral(" ") : cell) + QLatin1Char('\t');
        numbered += row[ColumnNr].isEmpty() || line.contains(QLatin1String("Nr.")) ? 0 : 1;
    }
    if (again.size() != numbered)
        std::abort();
    protocolCsv(header, rows);
    return 0;
}
