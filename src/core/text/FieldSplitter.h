#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kelvaro {

// Fields of one line of a separated text file, read the way spreadsheet
// programs write them. A field that begins with a double quote runs to the
// matching closing quote: a doubled quote inside stands for one quote, the
// quotes are not part of the text, and a separator inside them belongs to the
// field. Characters between the closing quote and the next separator are kept
// behind the quoted text; a quote that is never closed takes the rest of the
// line, so nothing is lost. A field that does not begin with a quote is every
// character up to the next separator, quotes included.

// Reads the field that starts at `position` and leaves `position` on the
// separator that ends it, or at the end of the line. The caller decides what
// to skip before a field (blanks, runs of separators).
QString readField(QStringView line, qsizetype& position, QChar separator);

// The characters of `candidates` that occur in the line outside quoted
// fields, in the order met. A quote opens a quoted field at the start of the
// line or right after one of the candidates, blanks in between passed over; so
// the ";" of 7,"Blau; Weiss" is inside a field, and that line holds only ",".
QString separatorsOutsideQuotes(QStringView line, QStringView candidates);

enum class SeparatorRuns {
    // Every separator ends a field: "a;;b" is three fields, the middle one
    // empty, and "a;" two.
    Keep,
    // A run of separators is one field break: "a;;b" is two fields, a
    // separator at the start gives one empty field, separators at the end give
    // none.
    Collapse,
};

// All fields of a line; an empty line has none.
QStringList splitFields(QStringView line, QChar separator, SeparatorRuns runs);

} // namespace kelvaro
