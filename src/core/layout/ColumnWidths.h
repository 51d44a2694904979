#pragma once

#include <QVector>

namespace kelvaro {

// Widths of the ten columns of the results table for the table's client width:
// fixed widths, "Ort" takes the rest, and "Ort" and "Teamer" share their sum
// two to one when it exceeds 270 pixels.
QVector<int> resultColumnWidths(int clientWidth);

} // namespace kelvaro
