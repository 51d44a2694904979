// Times the results protocol's rules on tables of realistic size: entering one
// run (building its row, putting it into the table, ranking the whole table)
// and writing the web page. Run by hand; prints the median of several runs.

#include "RandomRuns.h"
#include "protocol/ProtocolHtml.h"
#include "protocol/Ranking.h"
#include "protocol/RunRow.h"
#include "text/NumberText.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kelvaro;

using namespace kelvaro::bench;

namespace {

constexpr int Repetitions = 15;

template <typename Work> double medianMs(Work work)
{
    std::vector<double> times;
    for (int i = 0; i < Repetitions; ++i)
        times.push_back(work());
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    QRandomGenerator random(20250303);

    std::printf("%-40s %8s %12s\n", "operation", "rows", "median ms");
    for (const int rows : { 100, 1000, 5000 }) {
        // Like the program: the table lives on, and each entry adds one run to it.
        QVector<QStringList> table = rankedTable(rows, random);
        int number = rows;
        const double ms = medianMs([&] {
            const RunRowInput input = randomRun(random, ++number);
            QElapsedTimer timer;
            timer.start();
            appendRowTo(table, RunRow::build(input).cells);
            rankRows(table);
            return timer.nsecsElapsed() / 1e6;
        });
        std::printf("%-40s %8d %12.3f\n", "append one run and rank the table", rows, ms);
    }

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    ProtocolPageInput page;
    page.programTitle = QStringLiteral("kelvaro");
    page.makerWebAddress = QStringLiteral("kelvaro.example.org");
    page.titleLine1 = QStringLiteral("Meisterschaft 2025");
    page.headerRow = QStringList { "Nr.", "Team", "Ort", "Teamer", "Z.-Pkt", "Straf", "Hind.", "Punkte",
        "Zeit", "Platz" };
    page.rows = rankedTable(5000, random);
    const QString path = folder.filePath(QStringLiteral("kelvaro.html"));
    qint64 size = 0;
    const double buildMs = medianMs([&] {
        QElapsedTimer timer;
        timer.start();
        size = protocolHtml(page).size();
        return timer.nsecsElapsed() / 1e6;
    });
    std::printf("%-40s %8d %12.3f  (%lld bytes)\n", "build the web page", 5000, buildMs,
        static_cast<long long>(size));
    // As the program saves: a new file replaces the old one only when complete.
    const double writeMs = medianMs([&] {
        QElapsedTimer timer;
        timer.start();
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(protocolHtml(page));
            file.commit();
        }
        return timer.nsecsElapsed() / 1e6;
    });
    std::printf("%-40s %8d %12.3f\n", "build and write the web page to a file", 5000, writeMs);
    return 0;
}
