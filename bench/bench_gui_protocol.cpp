// Times the results table of the real main window: entering a run (AppendRun with its RankTable)
// into tables of 100, 1,000 and 5,000 rows, RankTable alone, and writing the results web page of
// 5,000 rows. Prints the median of several repetitions in milliseconds.
//
// Run: QT_QPA_PLATFORM=offscreen bench_gui_protocol
#include "FakePlatform.h"
#include "SortGrid.h"
#include "main/ProgramPaths.h"
#include "main/TFormMain.h"
#include "results/ResultsProtocol.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kelvaro;

namespace {

// A ranked-looking table of n runs: times between 40 and 140 s with ties, every 25th eliminated.
QVector<QStringList> sampleRows(int n)
{
    // A fixed seed, so every execution measures the same rows.
    QRandomGenerator random(4711);
    QVector<QStringList> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        const bool eliminated = i % 25 == 24;
        // Drawn for eliminated rows too, though unused there, so the times of the other rows do
        // not depend on who is eliminated. With 10,000 possible values, 5,000 rows are all but
        // certain to hold ties.
        const int centis = 4000 + int(random.bounded(10000));
        const QString time = eliminated
            ? QStringLiteral("EL")
            : QStringLiteral("%1,%2").arg(centis / 100).arg(centis % 100, 2, 10, QLatin1Char('0'));
        rows.append({ QString::number(i + 1), QStringLiteral("Team %1").arg(i + 1), QStringLiteral("Ort"),
            QStringLiteral("Gruppe"), QStringLiteral("0"), QStringLiteral("0"), QString::number(i % 5),
            eliminated ? QStringLiteral("EL") : QString::number(i % 5), time, QString::number(i + 1) });
    }
    return rows;
}

// Median in ms of `repetitions` runs of `measured`, each after an untimed `prepare`.
double medianMs(int repetitions, const std::function<void()>& prepare, const std::function<void()>& measured)
{
    // At least one repetition is needed, as the last line indexes the list. The 15 used here give
    // index 7, the true middle; an even count would give the upper of the two middle values.
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        measured();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Handles the repaints and other events the measured call has posted, after the timer was
        // read, so they burden neither this time nor the next repetition.
        QCoreApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    FakePlatform fake;
    const ProgramPaths paths
        = ProgramPaths::forExecutable(folder.filePath(QStringLiteral("lib/kelvaro/kelvaro")));
    TFormMain window(fake.platform, paths);
    window.show();
    QCoreApplication::processEvents();

    MainControls& ui = window.controls();
    RunState& state = window.runState();
    SortGrid* grid = ui.SortGrid1;
    ResultsProtocol& results = window.results();
    constexpr int repetitions = 15;

    std::printf("results table of the main window, median of %d runs, ms\n", repetitions);
    std::printf("%8s  %18s  %10s\n", "rows", "AppendRun+Rank", "RankTable");
    for (const int n : { 100, 1000, 5000 }) {
        const QVector<QStringList> rows = sampleRows(n);
        int entry = 0;
        // Puts back the n unranked rows before each repetition. Without this the table would grow
        // by a row with every AppendRun, and RankTable would be timed on rows already in order.
        const auto prepare = [&] {
            grid->setDataRows(rows);
            // The counter goes on through both series of a size, neu1 to neu15 and then neu16 to
            // neu30, so no start number comes twice.
            ui.cbStartN->setEditText(QStringLiteral("neu%1").arg(++entry));
            ui.ePferd->setText(QStringLiteral("Neu"));
            ui.ePktSek->setText(QStringLiteral("0"));
            ui.eStrafPkt->setText(QStringLiteral("0"));
            ui.eHindPkt->setText(QStringLiteral("2"));
            // The two ticks lie 65230 ms apart, a run of 65.23 s. That is inside the sample's 40
            // to 140 s, so the new row is ranked among the others and not at an end.
            state.StartTick = 1000000;
            state.StopTick = state.StartTick + 65230;
        };
        const double append = medianMs(repetitions, prepare, [&] {
            if (!results.AppendRun())
                std::fprintf(stderr, "AppendRun refused the run\n");
        });
        // Uses the same preparation as the series above, so the difference between the two columns
        // is roughly what entering a run costs beyond its ranking.
        const double rank = medianMs(repetitions, prepare, [&] { results.RankTable(); });
        std::printf("%8d  %18.2f  %10.2f\n", n, append, rank);
    }

    grid->setDataRows(sampleRows(5000));
    results.RankTable();
    const QString page = folder.filePath(QStringLiteral("bench.html"));
    // Nothing to prepare: writing leaves the table as it is, and each repetition writes to the
    // same path in the temporary folder.
    const double html = medianMs(
        repetitions, [] {}, [&] { results.WriteProtocolHtml(page); });
    std::printf("WriteProtocolHtml, 5000 rows: %.2f ms\n", html);
    if (!fake.prompts.errors.isEmpty())
        std::fprintf(stderr, "reported: %s\n", qPrintable(fake.prompts.errors.join(QLatin1Char('\n'))));
    window.setSuppressWriteBack(true);
    return 0;
}
