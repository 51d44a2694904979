// Times the light barriers' edge stamps against a busy window. Two simulated
// lines (start and finish) are driven at random intervals through the same
// path as kelvaro-barrier, while the GUI thread ranks a results table of 5,000
// rows again and again and the clock runs. For every edge it compares the tick
// the run recorded (StartTick, StopTick) with the tick the line changed at,
// side by side with the tick a command taken on the GUI thread would have had
// (the moment the window handled the change).
//
// Run: QT_QPA_PLATFORM=offscreen bench_barrier [runs]
#include "FakePlatform.h"
#include "SortGrid.h"
#include "barriers/BarrierPorts.h"
#include "clock/SystemTickClock.h"
#include "main/ProgramPaths.h"
#include "main/TFormMain.h"
#include "results/ResultsProtocol.h"
#include "serial/SystemSerialService.h"
#include "serial/barrierlink/BarrierLink.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace kelvaro;

namespace {

QVector<QStringList> sampleRows(int n)
{
    // The fixed seed makes each call return the same unranked rows, so the table refilled between
    // runs gives RankTable the same work as the first one.
    QRandomGenerator random(4711);
    QVector<QStringList> rows;
    for (int i = 0; i < n; ++i) {
        // The bound is exclusive, so centis runs from 4000 to 13999. A draw of 7 gives 4007, shown
        // as "40,07": the width of 2 with '0' as fill keeps the zero of the hundredths.
        const int centis = 4000 + int(random.bounded(10000));
        rows.append({ QString::number(i + 1), QStringLiteral("Team %1").arg(i + 1), QStringLiteral("Ort"),
            QStringLiteral("Gruppe"), QStringLiteral("0"), QStringLiteral("0"), QString::number(i % 5),
            QString::number(i % 5),
            QStringLiteral("%1,%2").arg(centis / 100).arg(centis % 100, 2, 10, QLatin1Char('0')),
            QString::number(i + 1) });
    }
    return rows;
}

// Records the tick at which the GUI thread begins to handle a hand-over of a
// barrier's line: the moment a command taken there would read its time.
class HandOverWatch : public QObject {
public:
    explicit HandOverWatch(const TickClock& clock)
        : m_clock(clock)
    {
    }
    quint32 last = 0;

protected:
    // Installed on the application, the filter sees an event before its receiver does, so the
    // stamp is taken before the window's own handling of the hand-over begins.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // MetaCall is the event by which Qt delivers a queued call to an object's thread. Other
        // events, such as timers and repaints, leave the stamp alone.
        if (event->type() == QEvent::MetaCall && watched->inherits("kelvaro::SerialLine"))
            last = m_clock.now();
        // False passes the event on to its receiver; true would swallow the hand-over and the run
        // would not start.
        return false;
    }

private:
    // Held by reference, so the clock must outlive the watch; main declares it first.
    const TickClock& m_clock;
};

struct Stats {
    double p50, p99, max;
};

// Takes a copy because it sorts, and needs at least one value: with none, size() - 1 wraps round
// and back() is undefined. Values are sorted with their sign, so max is the largest, not the one
// furthest from zero.
Stats stats(std::vector<qint32> v)
{
    std::sort(v.begin(), v.end());
    // The index is q times the count, cut to a whole number and held to the last element. Of 10
    // values, 0.5 reads v[5] and 0.99 reads v[9], the same as the maximum.
    const auto at = [&](double q) { return double(v[std::min(v.size() - 1, size_t(q * double(v.size())))]); };
    return { at(0.5), at(0.99), double(v.back()) };
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin while it is constructed. A
    // value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi yields 0 for text that is no number, and max lifts that to one run.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 150;

    QTemporaryDir folder;
    FakePlatform fake;
    fake.settings.setExists(true);
    for (const auto& [name, value] :
        { std::pair { "Port1", 5 }, { "Alg1", 0 }, { "Port2", 6 }, { "Alg2", 0 }, { "Timer", 0 } })
        fake.settings.values.insert(QLatin1String(name), value);
    // The process id in the names keeps two benchmarks running at once from meeting on the same
    // simulated line.
    const QString startName = QStringLiteral("bench-start-%1").arg(::getpid());
    const QString finishName = QStringLiteral("bench-ziel-%1").arg(::getpid());
    SystemTickClock clock;
    SystemSerialService serial(
        PortMapping::fromEntries({ { "COM5", "sim:" + startName }, { "COM6", "sim:" + finishName } })
            .withoutDefaults(),
        clock);
    // One clock serves the serial service, the window and the watch; only so can their ticks be
    // subtracted from each other.
    Platform platform { clock, fake.sound, fake.settings, fake.shell, fake.monitors, fake.prompts,
        fake.office, &serial };
    const ProgramPaths paths
        = ProgramPaths::forExecutable(folder.filePath(QStringLiteral("lib/kelvaro/kelvaro")));
    TFormMain window(platform, paths);
    window.setSuppressWriteBack(true);
    window.show();
    QCoreApplication::processEvents();
    if (!window.barriers().isPortOpen(Barrier::Start) || !window.barriers().isPortOpen(Barrier::Stop)) {
        std::fprintf(stderr, "the simulated lines did not open\n");
        return 1;
    }

    MainControls& ui = window.controls();
    RunState& state = window.runState();
    ui.SortGrid1->setDataRows(sampleRows(5000));

    // The busy window: the table of 5,000 rows ranked again and again.
    std::vector<double> rankMs;
    // An interval of 0 fires each time the event loop comes round, so queued hand-overs are
    // handled between two rankings, and one that arrives during a ranking waits until it ends.
    QTimer load;
    load.setInterval(0);
    QObject::connect(&load, &QTimer::timeout, [&] {
        QElapsedTimer t;
        t.start();
        window.results().RankTable();
        rankMs.push_back(double(t.nsecsElapsed()) / 1e6);
    });
    load.start();

    HandOverWatch watch(clock);
    app.installEventFilter(&watch);
    quint32 guiStart = 0;
    quint32 guiStop = 0;
    // The watch holds just the newest hand-over, so its value is copied as the action fires,
    // before a later one overwrites it.
    QObject::connect(ui.mStart, &QAction::triggered, [&] { guiStart = watch.last; });
    QObject::connect(ui.mStop, &QAction::triggered, [&] { guiStop = watch.last; });

    std::vector<qint32> edgeError;
    std::vector<qint32> guiError;
    std::atomic_bool failed { false };
    // The edges come from a thread of their own because the GUI thread is kept busy. This thread
    // reaches the window and its state through onGui alone.
    std::thread driver([&] {
        QRandomGenerator random(815);
        // Blocks until the GUI thread has run f, so f may capture locals by reference and read the
        // state without a lock. It needs app.exec() to be running, and called on the GUI thread
        // itself it would deadlock.
        const auto onGui
            = [&](auto&& f) { QMetaObject::invokeMethod(&window, f, Qt::BlockingQueuedConnection); };
        // Gives up after 2000 polls. Each poll also waits for the ranking in progress, so the
        // limit in time is 2 s at the least and usually longer.
        const auto waitFor = [&](RunPhase phase) {
            for (int i = 0; i < 2000; ++i) {
                RunPhase now = RunPhase::Idle;
                onGui([&] { now = state.Phase; });
                if (now == phase)
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return false;
        };
        // The edge's time is the tick at which the simulated line changed, as
        // its device reports it (the program's tick clock).
        const auto pulse = [&](const QString& name) {
            QString reply;
            if (barrierlink::request(name, QStringLiteral("pulse 5"), 8000, reply)
                != barrierlink::Outcome::Ok) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(reply));
                failed = true;
            }
            // Takes the reply's second word up to its colon: "a 1234:b" would give 1234. After a
            // failed request the number does not matter, since main then ends without printing
            // figures.
            return reply.section(QLatin1Char(' '), 1, 1).section(QLatin1Char(':'), 0, 0).toUInt();
        };
        for (int run = 0; run < runs && !failed; ++run) {
            if (qEnvironmentVariableIsSet("BENCH_TRACE"))
                std::fprintf(stderr, "run %d\n", run);
            // Prepares the next run in one call on the GUI thread: a stopped run is entered under
            // a start number of its own, then the start barrier is armed.
            onGui([&] {
                if (state.Phase == RunPhase::Stopped) {
                    ui.cbStartN->setEditText(QStringLiteral("B%1").arg(run));
                    ui.mEintragen->trigger();
                }
                // Tested anew rather than as an else, so that it sees the phase the trigger above
                // has left.
                if (state.Phase == RunPhase::Entered)
                    ui.SortGrid1->setDataRows(sampleRows(5000)); // keep the table at 5,000 rows
                window.barriers().TimerGesperrtTimer();
                if (!state.StartBarrierArmed)
                    ui.LockSTART1->trigger();
            });
            // A pause of 20 to 199 ms lets the edges fall at differing points of a ranking instead
            // of in step with it.
            std::this_thread::sleep_for(std::chrono::milliseconds(20 + random.bounded(180)));
            const quint32 startEdge = pulse(startName);
            if (!waitFor(RunPhase::Running)) {
                std::fprintf(
                    stderr, "run %d did not start: %s\n", run, qPrintable(fake.prompts.errors.join(' ')));
                failed = true;
                break;
            }
            onGui([&] {
                window.barriers().TimerGesperrtTimer();
                if (!state.StopBarrierArmed)
                    ui.LockSTOP1->trigger();
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(20 + random.bounded(180)));
            const quint32 stopEdge = pulse(finishName);
            if (qEnvironmentVariableIsSet("BENCH_TRACE"))
                std::fprintf(stderr, "  started, stop sent\n");
            // StopTick and guiStop belong to this run only once the phase is Stopped, so they are
            // read after this wait.
            if (!waitFor(RunPhase::Stopped)) {
                std::fprintf(
                    stderr, "run %d did not stop: %s\n", run, qPrintable(fake.prompts.errors.join(' ')));
                failed = true;
                break;
            }
            // Runs on the GUI thread, which also writes the ticks and guiStart and guiStop. Each
            // run adds two values to either list, so 150 runs give 300 edges.
            onGui([&] {
                edgeError.push_back(tickDifference(state.StartTick, startEdge));
                edgeError.push_back(tickDifference(state.StopTick, stopEdge));
                guiError.push_back(tickDifference(guiStart, startEdge));
                guiError.push_back(tickDifference(guiStop, stopEdge));
            });
        }
        // Reached after a break as well, so app.exec() returns on failure too.
        QMetaObject::invokeMethod(
            &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    // The loop must run before the join: the driver's blocking calls are answered here, and
    // joining first would leave both threads waiting.
    app.exec();
    driver.join();
    load.stop();
    if (failed || edgeError.empty())
        return 1;

    // Closing a port ends its event thread, which is blocked in its wait.
    std::vector<double> closeMs;
    for (int i = 0; i < 50; ++i) {
        QString error;
        window.barriers().openPort(Barrier::Start, error);
        // Gives the new event thread time to enter its wait, so that the timed close has to wake
        // it.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        QElapsedTimer t;
        t.start();
        window.barriers().closePort(Barrier::Start);
        closeMs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(closeMs.begin(), closeMs.end());

    // Conversion to qint32 drops the fraction, 12.9 ms becoming 12, so the ranking times are
    // printed in whole milliseconds.
    std::vector<qint32> rank(rankMs.begin(), rankMs.end());
    const Stats e = stats(edgeError);
    const Stats g = stats(guiError);
    const Stats r = stats(rank);
    std::printf("light barriers against a busy window: %zu edges (%d runs), results table of 5000 rows\n"
                "ranked continuously (RankTable median %.0f ms, max %.0f ms), clock running\n\n",
        edgeError.size(), runs, r.p50, r.max);
    std::printf("error of the recorded tick against the edge, ms   p50    p99    max\n");
    std::printf(
        "  edge stamp (event thread)                       %5.0f  %5.0f  %5.0f\n", e.p50, e.p99, e.max);
    std::printf(
        "  GUI-thread stamp (when the window handled it)   %5.0f  %5.0f  %5.0f\n", g.p50, g.p99, g.max);
    // Of the 50 sorted times, index 25 is the upper of the two middle ones.
    std::printf("\nclosing a port while its event thread waits: median %.2f ms, max %.2f ms (50 closes)\n",
        closeMs[closeMs.size() / 2], closeMs.back());
    return 0;
}
