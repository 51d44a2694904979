#pragma once

namespace kelvaro {

// Columns of a data row of the results table; a row holds exactly
// ResultColumnCount texts.
inline constexpr int ColumnNr = 0;
inline constexpr int ColumnTeam = 1;
inline constexpr int ColumnOrt = 2;
inline constexpr int ColumnTeamer = 3;
inline constexpr int ColumnZPkt = 4;
inline constexpr int ColumnStraf = 5;
inline constexpr int ColumnHind = 6;
inline constexpr int ColumnPunkte = 7;
inline constexpr int ColumnZeit = 8;
inline constexpr int ColumnPlatz = 9;
inline constexpr int ResultColumnCount = 10;

} // namespace kelvaro
