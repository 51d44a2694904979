#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace kelvaro {

// What the results web page shows.
struct ProtocolPageInput {
    QString programTitle; // the executable's name, e.g. "kelvaro"
    QString makerWebAddress; // a host name, e.g. "kelvaro.example.org"
    // The product name as the wordmark splits it: red, then green.
    QString productNameFirst = QStringLiteral("Kel");
    QString productNameRest = QStringLiteral("varo");
    QString titleLine1; // "Titel:"; left out when empty
    QString titleLine2; // "2. Zeile:"; left out when empty
    QStringList headerRow; // the table's ten header texts; the page takes 1 to 3
    QVector<QStringList> rows; // the data rows, ten texts each, in the table's order
};

} // namespace kelvaro
