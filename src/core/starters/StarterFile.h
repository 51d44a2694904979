#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kelvaro {

// Reading of a starter list file: one starter per line, up to four fields
// separated by TABs (start number, team, place of origin, team leader).

// The starter lines of a file's bytes (decoded as decodeText does). Lines end
// at CR LF, lone LF or lone CR; a NUL ends the text; empty lines are dropped;
// a first remaining line that contains both "Team" and "Ort" (case counts) is
// a header and is dropped too.
QStringList starterLines(const QByteArray& bytes);

// The line's entry in the start-number choices: its text up to the first TAB,
// unchanged, leading spaces included; the whole line when it has no TAB.
QString starterChoice(const QString& line);

// The four competitor texts of a line. Each field starts after any run of TABs
// and spaces and goes to the next TAB, so an empty field between two TABs does
// not exist and leading spaces are dropped while inner and trailing ones stay.
// Missing fields are empty; anything behind the fourth is ignored.
QStringList starterFields(const QString& line);

} // namespace kelvaro
