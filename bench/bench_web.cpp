// The live page under load: the real main window on the system's tick clock serves the page on the
// loopback, and a child process of this program holds N WebSocket pages (default 500). Measured:
// - how long after EINTRAGEN the new results reach each page (p50, p99, max over all pages and
//   rounds; the pages' arrival times are taken on the same steady clock in the child);
// - the GUI thread's CPU time per second of running clock without pages and with N pages;
// - the program's memory per connected page (VmRSS before and after they connect).
// Run by hand: ./bench_web [pages] [clock-seconds] [rounds]
// (offscreen unless QT_QPA_PLATFORM says otherwise; run under xvfb-run for a real X server).

#include "ColorButton.h"
#include "FakePlatform.h"
#include "clock/SystemTickClock.h"
#include "main/TFormMain.h"
#include "web/HttpLiveServer.h"
#include "web/LiveResults.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <vector>

using namespace kelvaro;

namespace {

qint64 steadyMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

double threadCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double processCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

qint64 vmRssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// The child: N pages that note when each results message arrives; "dump" on stdin prints them.
int runPages(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int count = QString::fromLocal8Bit(argv[2]).toInt();
    const QUrl url(QStringLiteral("ws://127.0.0.1:%1/live").arg(QString::fromLocal8Bit(argv[3])));
    std::vector<std::unique_ptr<QWebSocket>> pages;
    std::vector<std::vector<qint64>> arrivals(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto page = std::make_unique<QWebSocket>();
        QWebSocket* p = page.get();
        QObject::connect(p, &QWebSocket::textMessageReceived, [&arrivals, i](const QString& text) {
            if (text.contains(QLatin1String("\"t\":\"results\"")))
                arrivals[std::size_t(i)].push_back(steadyMicroseconds());
        });
        p->open(url);
        pages.push_back(std::move(page));
        if (i % 50 == 49)
            runFor(50); // the listening socket's backlog takes them in batches
    }
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return 1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The parent writes one line when it wants the figures.
        fd_set set;
        FD_ZERO(&set);
        FD_SET(0, &set);
        timeval none {};
        if (select(1, &set, nullptr, nullptr, &none) <= 0)
            return;
        const QByteArray line = in.readLine().trimmed();
        for (std::size_t i = 0; i < arrivals.size(); ++i) {
            for (std::size_t k = 0; k < arrivals[i].size(); ++k)
                std::printf("R %zu %zu %lld\n", i, k, static_cast<long long>(arrivals[i][k]));
        }
        std::printf("end\n");
        std::fflush(stdout);
        app.quit();
    });
    poll.start(20);
    return app.exec();
}

QByteArray ask(QProcess& child, const QByteArray& line, const QByteArray& until)
{
    child.write(line + '\n');
    QByteArray answer;
    while (!answer.contains(until) && child.waitForReadyRead(60000))
        answer += child.readAllStandardOutput();
    return answer;
}

// GUI thread and process CPU seconds per second of running clock.
std::pair<double, double> clockCost(TFormMain& window, int seconds)
{
    MainControls& ui = window.controls();
    ui.bRESET->click();
    ui.mStart->trigger();
    const double thread0 = threadCpuSeconds();
    const double process0 = processCpuSeconds();
    runFor(seconds * 1000);
    const double thread = (threadCpuSeconds() - thread0) / seconds;
    const double process = (processCpuSeconds() - process0) / seconds;
    ui.mStop->trigger();
    ui.mEintragen->trigger();
    return { thread, process };
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc >= 4 && QByteArray(argv[1]) == "--pages")
        return runPages(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 500;
    const int seconds = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 10;
    const int rounds = argc > 3 ? std::max(1, QString::fromLocal8Bit(argv[3]).toInt()) : 20;

    QTemporaryDir folder;
    qputenv("XDG_CONFIG_HOME", (folder.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (folder.path() + QStringLiteral("/data")).toLocal8Bit());
    SystemTickClock clock;
    FakeSound sound;
    MemorySettingsStore settings;
    FakeShell shell;
    FakeMonitors monitors;
    ScriptedPrompts prompts;
    FakeOffice office;
    LimitedTcpServer::Limits limits;
    limits.maxConnections = std::max(limits.maxConnections, pages + 10);
    HttpLiveServer server(limits);
    Platform platform { clock, sound, settings, shell, monitors, prompts, office, nullptr, &server };
    const ProgramPaths paths
        = ProgramPaths::forExecutable(folder.path() + QStringLiteral("/lib/kelvaro/kelvaro"));
    TFormMain window(platform, paths);
    window.show();
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    QString error;
    if (!window.live().apply({ true, port, QStringLiteral("127.0.0.1") }, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    MainControls& ui = window.controls();
    ui.ePferd->setText(QStringLiteral("Bench-Team"));
    runFor(500);

    const auto [aloneThread, aloneProcess] = clockCost(window, seconds);
    const qint64 rssBefore = vmRssKiB();

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--pages"), QString::number(pages), QString::number(port) });
    if (!child.waitForStarted()) {
        std::fprintf(stderr, "the pages' process did not start\n");
        return 1;
    }
    QElapsedTimer waiting;
    waiting.start();
    while (server.clientCount() < pages && waiting.elapsed() < 60000)
        runFor(100);
    const int connected = server.clientCount();
    runFor(1000);
    const qint64 rssAfter = vmRssKiB();

    const auto [loadedThread, loadedProcess] = clockCost(window, seconds);

    // Rounds of EINTRAGEN: the last `rounds` results messages of each page are theirs.
    std::vector<qint64> entered;
    for (int r = 0; r < rounds; ++r) {
        ui.bRESET->click();
        ui.mStart->trigger();
        runFor(100);
        ui.mStop->trigger();
        runFor(50);
        entered.push_back(steadyMicroseconds());
        ui.mEintragen->trigger();
        runFor(400);
    }
    runFor(1000);
    const QByteArray dump = ask(child, "dump", "end\n");
    child.waitForFinished(30000);

    // Per page: its arrivals; the last `rounds` belong to the rounds in order.
    std::vector<std::vector<qint64>> arrivals(static_cast<std::size_t>(pages));
    for (const QByteArray& line : dump.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() == 4 && f[0] == "R")
            arrivals[std::size_t(f[1].toInt())].push_back(f[3].toLongLong());
    }
    std::vector<double> latencies;
    int missing = 0;
    for (const auto& a : arrivals) {
        if (a.size() < std::size_t(rounds)) {
            missing += rounds - int(a.size());
            continue;
        }
        const std::size_t first = a.size() - std::size_t(rounds);
        for (int r = 0; r < rounds; ++r)
            latencies.push_back(double(a[first + std::size_t(r)] - entered[std::size_t(r)]) / 1000.0);
    }

    std::printf("pages connected: %d of %d\n", connected, pages);
    std::printf("results after EINTRAGEN (%d rounds, %zu arrivals, %d missing): p50 %.1f ms, p99 %.1f ms, "
                "max %.1f ms\n",
        rounds, latencies.size(), missing, percentile(latencies, 0.5), percentile(latencies, 0.99),
        latencies.empty() ? 0.0 : *std::max_element(latencies.begin(), latencies.end()));
    std::printf("GUI thread CPU per second of running clock: %.4f s without pages, %.4f s with %d "
                "(%.2fx)\n",
        aloneThread, loadedThread, connected, aloneThread > 0 ? loadedThread / aloneThread : 0.0);
    std::printf("process CPU per second of running clock: %.4f s without pages, %.4f s with %d (%.2fx)\n",
        aloneProcess, loadedProcess, connected, aloneProcess > 0 ? loadedProcess / aloneProcess : 0.0);
    std::printf("memory: VmRSS %lld KiB before, %lld KiB with %d pages: %.1f KiB a page\n",
        static_cast<long long>(rssBefore), static_cast<long long>(rssAfter), connected,
        connected > 0 ? double(rssAfter - rssBefore) / connected : 0.0);
    return 0;
}
