#pragma once

#include "RunRowInput.h"

#include <QStringList>

namespace kelvaro {

// The row of one run, or why it cannot be built.
struct RunRow {
    QStringList cells; // ten texts when built, empty otherwise
    QString error; // set when a penalty field holds no number

    bool isBuilt() const { return error.isEmpty(); }

    // Builds the row of a finished run. The run is timed when the elapsed time
    // less the penalty seconds (rounded to whole ms, halves to even) is
    // positive: "Punkte" is faults plus time points, "Zeit" the formatted time;
    // otherwise both read "EL". "Platz" holds the start number until the
    // ranking overwrites it. A penalty field without a number builds nothing.
    static RunRow build(const RunRowInput& input);
};

} // namespace kelvaro
