// Times the office exports through the real LibreOffice (headless, a profile of its own in a
// temporary folder): the cold start of the office beside a job, then with the office already
// running a Word document (saved quietly, as the save dialog does) and a new sheet of 500 and
// of 5,000 rows. Run by hand: build/bench/bench_office [program folder with kelvaro.doc and
// kelvaro-office.py, default build/lib/kelvaro]

#include "office/LibreOfficeBridge.h"
#include "protocol/OfficeTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>

using namespace kelvaro;

namespace {

QVector<QStringList> table(int rows)
{
    QVector<QStringList> result { { "Nr.", "Team", "Ort", "Teamer", "Z.-Pkt", "Straf", "Hind.", "Punkte",
        "Zeit", "Platz" } };
    for (int i = 1; i <= rows; ++i) {
        result << QStringList { QString::number(i), QStringLiteral("Team %1 =SUMME(1;2)").arg(i),
            QStringLiteral("Ort %1").arg(i % 37), QStringLiteral("Teamer %1").arg(i % 91), "0", "4", "1", "8",
            QStringLiteral("%1,%2").arg(40 + i % 50).arg(i % 100, 2, 10, QLatin1Char('0')),
            QString::number(i) };
    }
    return result;
}

// Runs one export and returns its seconds; a failure ends the benchmark.
double timed(
    LibreOfficeBridge& bridge, const char* what, const std::function<void(OfficePrograms::Done)>& job)
{
    QEventLoop loop;
    QString failure;
    QElapsedTimer timer;
    timer.start();
    job([&](const QString& why) {
        failure = why;
        loop.quit();
    });
    loop.exec();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s failed: %s\n", what, qPrintable(failure));
        std::exit(1);
    }
    std::printf("%-44s %7.2f s\n", what, seconds);
    std::fflush(stdout);
    Q_UNUSED(bridge);
    return seconds;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QDir(QCoreApplication::applicationDirPath()).filePath("../lib/kelvaro");
    QTemporaryDir dir;
    LibreOfficeBridge::Setup setup = LibreOfficeBridge::systemSetup(folder);
    setup.stateFolder.clear();
    setup.headless = true;
    setup.pipe = QStringLiteral("kelvaro-bench-%1").arg(QCoreApplication::applicationPid());
    setup.profileUrl = QUrl::fromLocalFile(dir.filePath("profile")).toString();
    LibreOfficeBridge bridge(setup);
    const QString templatePath = QDir(folder).filePath("kelvaro.doc");

    auto word = [&](int rows, const QString& name) {
        return [&bridge, rows, name, &dir, &templatePath](OfficePrograms::Done done) {
            OfficePrograms::WordJob job;
            job.templatePath = templatePath;
            job.text = wordText(table(rows));
            job.fileName = dir.filePath(name);
            job.keepOpen = false;
            bridge.exportWord(job, &bridge, std::move(done));
        };
    };
    auto sheet = [&bridge](int rows) {
        return [&bridge, rows](OfficePrograms::Done done) {
            bridge.exportSheet(sheetCells(table(rows)), &bridge, std::move(done));
        };
    };

    std::printf("LibreOffice exports, %s\n", qPrintable(setup.soffice));
    timed(bridge, "cold start, new profile: 500 rows to the sheet", sheet(500));
    bridge.endOffice();
    timed(bridge, "cold start: 500 rows to Word", word(500, "cold.doc"));
    timed(bridge, "cold start: 500 rows to the sheet", sheet(500));
    // The open sheet keeps the office running for the rest.
    for (int round = 1; round <= 3; ++round) {
        timed(
            bridge, "office running: 500 rows to Word", word(500, QStringLiteral("w500-%1.doc").arg(round)));
        timed(bridge, "office running: 500 rows to the sheet", sheet(500));
    }
    timed(bridge, "office running: 5,000 rows to Word", word(5000, "w5000.doc"));
    timed(bridge, "office running: 5,000 rows to the sheet", sheet(5000));
    bridge.endOffice();
    return 0;
}
