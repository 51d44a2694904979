#include "ColumnWidths.h"

namespace kelvaro {

QVector<int> resultColumnWidths(int clientWidth)
{
    QVector<int> w { 40, 90, 0, 90, 58, 40, 48, 56, 56, 37 };
    int others = 0;
    for (int col = 0; col < w.size(); ++col)
        others += col == 2 ? 0 : w[col];
    // One pixel of grid line per column.
    w[2] = clientWidth - others - int(w.size());
    const int s = w[2] + w[3];
    if (s > 270) {
        w[2] = (s / 3) * 2;
        w[3] = s - w[2];
    }
    return w;
}

} // namespace kelvaro
