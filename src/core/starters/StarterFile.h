#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

namespace kelvaro {

// Reading of a starter list file: one starter per line, up to four fields
// (start number, team, place of origin, team leader). The fields are separated
// by TABs, or, in a file saved by a spreadsheet as CSV, by ";" or ",". A field
// may be quoted as spreadsheets write it (see FieldSplitter.h).

// The starter lines of a file's bytes (decoded as decodeText does). Lines end
// at CR LF, lone LF or lone CR; a NUL ends the text; empty lines are dropped;
// a first remaining line that contains both "Team" and "Ort" (case counts) is
// a header and is dropped too.
QStringList starterLines(const QByteArray& bytes);

// The separator of a list: TAB when any line holds a TAB outside quotes,
// otherwise ";" when a line holds one, otherwise "," when a line holds one,
// otherwise TAB (every line is a start number only).
QChar starterSeparator(const QStringList& lines);

// The line's entry in the start-number choices: its text up to the first
// separator, unchanged, leading spaces included; the whole line when it has
// none. A quoted start number gives its leading spaces and its text without
// the quotes.
QString starterChoice(const QString& line, QChar separator = u'\t');

// The four competitor texts of a line. Each field starts after the blanks
// (spaces and TABs) in front of it, so leading spaces are dropped while inner
// and trailing ones stay. With TAB as the separator the skip passes over TABs
// too, so an empty field between two TABs does not exist; with ";" or "," every
// separator ends one field, so empty fields keep their places. Missing fields
// are empty; anything behind the fourth is ignored.
QStringList starterFields(const QString& line, QChar separator = u'\t');

} // namespace kelvaro
