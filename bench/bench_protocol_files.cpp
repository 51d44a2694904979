// Times the protocol files and the results journal on this machine's disk: saving and loading a
// protocol of 5,000 rows (text and CSV, written whole through a temporary file and flushed), and
// what the journal adds to one entry (the change record, its write and the fsync) on tables of
// several sizes, compaction included. Run by hand, optionally with a folder on the disk to test:
//   build/bench/bench_protocol_files [folder]

#include "RandomRuns.h"
#include "io/FileAccess.h"
#include "journal/JournalFormat.h"
#include "journal/ResultsJournal.h"
#include "protocol/ProtocolFile.h"
#include "protocol/Ranking.h"
#include "protocol/RunRow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kelvaro;

using namespace kelvaro::bench;

namespace {

const QStringList Header { "Nr.", "Team", "Ort", "Teamer", "Z.-Pkt", "Straf", "Hind.", "Punkte", "Zeit",
    "Platz" };

struct Figures {
    double median = 0;
    double p95 = 0;
    double max = 0;
};

Figures figures(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return { times[times.size() / 2], times[times.size() * 95 / 100], times.back() };
}

template <typename Work> Figures timed(int repetitions, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return figures(times);
}

void print(const char* what, int rows, const Figures& f)
{
    std::printf("%-44s %6d %9.3f %9.3f %9.3f\n", what, rows, f.median, f.p95, f.max);
}

} // namespace

int main(int argc, char** argv)
{
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QTemporaryDir folder(QDir(base).filePath(QStringLiteral("bench-protocol-files-XXXXXX")));
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot make a folder in %s\n", qPrintable(base));
        return 1;
    }
    std::printf("folder %s\n", qPrintable(folder.path()));
    std::printf("%-44s %6s %9s %9s %9s   (ms)\n", "operation", "rows", "median", "p95", "max");

    QRandomGenerator random(20251215);
    const QVector<QStringList> table = rankedTable(5000, random);
    const QString text = folder.filePath(QStringLiteral("protokoll.txt"));
    const QString csv = folder.filePath(QStringLiteral("protokoll.csv"));
    QString reason;

    print("save as text (build, write, fsync, replace)", 5000,
        timed(21, [&] { writeFileAtomically(text, protocolText(Header, table), reason); }));
    print("save as CSV (build, write, fsync, replace)", 5000,
        timed(21, [&] { writeFileAtomically(csv, protocolCsv(Header, table), reason); }));
    print("  of which building the text", 5000, timed(21, [&] { protocolText(Header, table); }));
    QVector<QStringList> loaded;
    print("load text (read, split, rank)", 5000, timed(21, [&] {
        QByteArray bytes;
        readWholeFile(text, 64 << 20, bytes, reason);
        loaded = readProtocolRows(bytes);
        rankRows(loaded);
    }));
    print("load CSV (read, split, rank)", 5000, timed(21, [&] {
        QByteArray bytes;
        readWholeFile(csv, 64 << 20, bytes, reason);
        loaded = readProtocolRows(bytes);
        rankRows(loaded);
    }));
    std::printf("text file %lld bytes\n", static_cast<long long>(QFileInfo(text).size()));

    // The floor under every journal record: one small append and its fsync.
    {
        QFile file(folder.filePath(QStringLiteral("floor")));
        file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
        const QByteArray record(60, 'x');
        print("append 60 bytes and fsync (the disk's floor)", 0, timed(200, [&] {
            file.write(record);
            syncToDisk(file.handle());
        }));
    }

    // The journal's part of an entry: the entry itself (row, ranking) is not timed, only the
    // record of the change, its write and the fsync, as the program does it after each entry.
    for (const int rows : { 50, 500, 5000 }) {
        const QString path = folder.filePath(QStringLiteral("kelvaro-%1.journal").arg(rows));
        ResultsJournal journal(path, QStringLiteral("kelvaro"));
        JournalTable current { rankedTable(rows, random), QStringLiteral("Meisterschaft"), QString() };
        if (!journal.start(current, QStringLiteral("2025-12-15T10:00:00"), reason)) {
            std::fprintf(stderr, "journal: %s\n", qPrintable(reason));
            return 1;
        }
        int number = rows;
        std::vector<double> times;
        std::vector<double> recordTimes;
        for (int i = 0; i < 200; ++i) {
            const QVector<QStringList> before = current.rows;
            appendRowTo(current.rows, RunRow::build(randomRun(random, ++number)).cells);
            rankRows(current.rows);
            QElapsedTimer timer;
            timer.start();
            const QByteArray change = journal::changeRecord(before, current.rows);
            recordTimes.push_back(timer.nsecsElapsed() / 1e6);
            timer.restart();
            journal.record(current, reason);
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        print("  of which building the change record", rows, figures(recordTimes));
        print(
            qPrintable(QStringLiteral("journal one entry (%1 rewrites in 200)").arg(journal.rewrites() - 1)),
            rows, figures(times));
        std::printf(
            "  journal %lld bytes after 200 entries\n", static_cast<long long>(QFileInfo(path).size()));
    }

    // What the start after a crash costs before its question: reading a journal of 5,000 runs,
    // entered one by one as the program journals them (compaction included), and replaying it.
    {
        const QString path = folder.filePath(QStringLiteral("kelvaro-restore.journal"));
        ResultsJournal journal(path, QStringLiteral("kelvaro"));
        JournalTable current { {}, QStringLiteral("Meisterschaft"), QString() };
        journal.start(current, QStringLiteral("2025-12-15T10:00:00"), reason);
        for (int number = 1; number <= 5000; ++number) {
            appendRowTo(current.rows, RunRow::build(randomRun(random, number)).cells);
            rankRows(current.rows);
            journal.record(current, reason);
        }
        journal::Reading reading;
        print("restore 5,000 runs: read and replay the journal", 5000, timed(10, [&] {
            QByteArray bytes;
            readWholeFile(path, 512 << 20, bytes, reason);
            reading = journal::read(bytes);
        }));
        std::printf("  journal %lld bytes, %d records, %lld rows read back%s\n",
            static_cast<long long>(QFileInfo(path).size()), reading.records,
            static_cast<long long>(reading.table.rows.size()),
            reading.table == current ? "" : " (NOT the table written)");
    }
    return 0;
}
