#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVector>

namespace kelvaro {

// The protocol text file and the CSV file of the results table. Both are
// written in Windows-1252 when every character fits (UTF-8 with a byte-order
// mark otherwise, so nothing is lost), lines ended by CR LF, the last one too.

// The text file: the header and every data row with a start number, each cell
// followed by a TAB, an empty cell written as a single blank. Nothing is
// quoted; a row without a start number is left out.
QByteArray protocolText(const QStringList& header, const QVector<QStringList>& rows);

// The CSV file: the header and every data row, empty rows included, the ten
// cells joined by ";" as they stand (empty cells stay empty, nothing quoted).
QByteArray protocolCsv(const QStringList& header, const QVector<QStringList>& rows);

// The fields of one protocol line. TAB is the separator when the line holds
// one, else ";". TAB runs count as one break (hand-aligned files rely on it),
// while ";" keeps empty fields in place, so a CSV row with an empty cell reads
// back into the same columns. A separator at the end of the line yields no
// extra field; an empty line yields none at all. A field that a spreadsheet
// quoted ("Blau; Weiß", a doubled quote for one) reads without its quotes; any
// other field reads as it stands.
QStringList splitProtocolLine(const QString& line);

// The data rows of a protocol file's bytes (decoded as decodeText does), ten
// texts each, in the file's order and not yet ranked. A line containing "Nr."
// (case counts) is skipped, which drops the header line; an empty field is
// stored as a single blank; fields beyond the tenth are dropped; an empty line
// gives an empty row. Lines end at CR LF, lone LF or lone CR.
QVector<QStringList> readProtocolRows(const QByteArray& bytes);

} // namespace kelvaro
