#pragma once

#include <QString>

#include <optional>

namespace kelvaro {

// How a column of the results table sorts.
enum class SortStyle { Normal, Numeric, Custom };

// 0 and 5 to 9 numeric, 1 to 3 normal, 4 custom (CompareByLength).
SortStyle sortStyleForColumn(int column);

// All comparisons give <0, 0 or >0 and see ASCII letters folded to lower case,
// because the table sorts case-insensitively ("EL" compares as "el").

// Ordinal comparison in the order of the Windows-1252 bytes, so that "Ä" and
// "€" sort where they always have; characters outside the code page come after
// all of it, by their UTF-16 code unit. A text that is a prefix comes first.
int compareNormal(const QString& a, const QString& b);

// By value when both texts are numbers (sign, comma or point, exponent, blanks
// around); otherwise ordinal. So "el" follows every number that starts with a
// digit, and an empty text comes first.
int compareNumeric(const QString& a, const QString& b);

// The shorter text first, "EL" counting as 20 characters; equal lengths ordinal.
int CompareByLength(const QString& a, const QString& b);

// The comparison of the column's sort style.
int compareCells(int column, const QString& a, const QString& b);

// What the comparison of a sort style needs of one cell. Every comparison
// above goes through compareSortKeys, and header sorting computes the keys
// once per row and compares them with the same function, so the grid and the
// rules never disagree on an order. The key refers to the text, which must
// outlive it.
struct CellSortKey {
    const QString* text = nullptr;
    std::optional<double> number; // numeric style: the value when the text is a number
    qsizetype length = 0; // custom style: the length CompareByLength uses
};
CellSortKey cellSortKey(SortStyle style, const QString& text);
int compareSortKeys(SortStyle style, const CellSortKey& a, const CellSortKey& b);

// The value a cell text has for the numeric comparison, if it is a number.
std::optional<double> cellNumber(const QString& text);

// The length CompareByLength uses.
qsizetype cellLengthForSort(QStringView text);

} // namespace kelvaro
