/*
 * Turns the texts of a finished run into the ten cells of a table row. The penalty fields are
 * parsed in a fixed order, and the first one without a number ends the build with a message naming
 * it and no cells, so isBuilt() has to be asked before cells are used.
 */
#include "RunRow.h"

#include "RunTimeText.h"
#include "text/NumberText.h"

#include <cmath>
#include <optional>

namespace kelvaro {

namespace {

QString notANumber(const char* label, const QString& text)
{
    return QStringLiteral("\"%1\" enthält keine Zahl: \"%2\"").arg(QLatin1String(label), text);
}

} // namespace

RunRow RunRow::build(const RunRowInput& input)
{
    RunRow result;
    const std::optional<double> seconds = parseNumber(input.penaltySeconds);
    if (!seconds) {
        result.error = notANumber("Straf-sek.:", input.penaltySeconds);
        return result;
    }
    const std::optional<double> faults = parseNumber(input.obstacleFaults);
    if (!faults) {
        result.error = notANumber("Hind.:", input.obstacleFaults);
        return result;
    }
    const std::optional<double> timePoints = parseNumber(input.timePoints);
    if (!timePoints) {
        result.error = notANumber("Zeit-Pkt:", input.timePoints);
        return result;
    }

    // The penalty seconds are already inside the elapsed time; the run counts
    // only when its own running time is positive. nearbyint rounds halves to even.
    const bool timed = double(input.elapsedMs) - std::nearbyint(*seconds * 1000.0) > 0.0;
    const QString eliminated = QStringLiteral("EL");
    // The time-points cell keeps its text as entered, while seconds and faults are formatted from
    // the parsed numbers. 65234 ms with 5 penalty seconds leaves 60234, so the run is timed; 5
    // faults and 2 time points then add up to 7.
    result.cells = {
        input.startNumber,
        input.team,
        input.place,
        input.teamLeader,
        input.timePoints,
        formatGeneral(*seconds),
        formatGeneral(*faults),
        timed ? formatGeneral(*faults + *timePoints) : eliminated,
        timed ? FormatRunTime(input.elapsedMs, input.acc) : eliminated,
        input.startNumber,
    };
    return result;
}

} // namespace kelvaro
