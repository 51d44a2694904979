// What the running clock costs: the real main window on the system's tick clock
// runs its clock for a while, alone, with a full-HD second set of digits
// attached, and with the real public window (TFormMonitor2) covering a monitor,
// and the process CPU time per second of running clock is set against a bare Qt
// window that repaints one label at the same 100 Hz. Run by hand under a display,
// for example: xvfb-run -a -s "-screen 0 1920x1080x24" ./bench_gui_clock [seconds]
// With a second screen (Xvfb -screen 0 1280x1024x24 -screen 1 1920x1080x24) the
// public window covers screen 1, else it covers screen 0 in TV mode.

#include "FakePlatform.h"
#include "SevenSegmentDigit.h"
#include "clock/SystemTickClock.h"
#include "desktop/ScreenMonitorList.h"
#include "main/TFormMain.h"
#include "main/TimeDisplay.h"
#include "monitor/SecondScreen.h"
#include "monitor/TFormMonitor2.h"
#include "run/ClockDisplay.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace kelvaro;

namespace {

double processCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Lets the event loop run for a wall-clock time.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

QString comma(double value, int decimals)
{
    return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A label that counts its paints.
class CountingLabel : public QLabel {
public:
    using QLabel::QLabel;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        QLabel::paintEvent(event);
    }
};

// The reference: a bare window whose one label shows a new reading 100 times a second.
class ReferenceWindow : public QWidget {
public:
    ReferenceWindow()
        : m_label(new CountingLabel(this))
    {
        resize(433, 182);
        m_label->setGeometry(10, 10, 300, 60);
        m_timer.setInterval(10);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            ++m_ticks;
            m_label->setText(
                QStringLiteral("%1,%2").arg(m_ticks / 100).arg(m_ticks % 100, 2, 10, QLatin1Char('0')));
        });
    }
    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }
    int paints() const { return m_label->paints; }

private:
    CountingLabel* m_label;
    QTimer m_timer;
    int m_ticks = 0;
};

// A bare full-HD second window: the clock of the main window scaled to its width.
class FullHdScreen : public QWidget, public SecondScreen {
public:
    FullHdScreen()
    {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::black);
        setPalette(p);
        resize(1920, 1080);
        const double scale = 1920.0 / 433.0;
        const auto scaled = [scale](int x, int y, int w, int h) {
            return QRect(int(x * scale), int(y * scale) + 100, int(w * scale), int(h * scale));
        };
        const int lefts[] = { 7, 87, 167, 268, 348 };
        for (std::size_t i = 0; i < 5; ++i) {
            auto* digit = new SevenSegmentDigit(this);
            digit->setGeometry(scaled(lefts[i], 7, 76, 150));
            m_display.digits[i] = digit;
        }
        const auto label = [&](const QString& text, const QRect& place, int pixelSize) {
            auto* l = new QLabel(text, this);
            QFont font = l->font();
            font.setPixelSize(int(pixelSize * scale));
            font.setBold(true);
            l->setFont(font);
            l->setAlignment(Qt::AlignCenter);
            l->setGeometry(place);
            return l;
        };
        m_display.LabSec = label(QStringLiteral(","), scaled(244, 85, 25, 81), 75);
        m_display.Lab_sek = label(QStringLiteral("Sek."), scaled(64, 156, 40, 22), 19);
        m_display.Lab_100 = label(QStringLiteral("1/100"), scaled(321, 156, 49, 22), 19);
    }

    TimeDisplay& timeDisplay() override { return m_display; }
    void setCompetitor(
        const QString&, const QString&, const QString&, const QString&, const QString&) override
    {
    }
    void setBottomBand(const QString&) override { }

private:
    TimeDisplay m_display;
};

int digitPaints(const TimeDisplay& display)
{
    int sum = 0;
    for (const SevenSegmentDigit* digit : display.digits)
        sum += digit->paintCount();
    return sum;
}

// What one arrangement cost over all its slices.
struct Figures {
    double cpu = 0; // process CPU seconds
    double wall = 0; // seconds
    long paints = 0;
    std::vector<double> sliceCpuPerSecond;

    double cpuPerSecond() const { return cpu / wall; }
    double paintsPerSecond() const { return double(paints) / wall; }
};

// One slice: the event loop runs for `ms` while CPU time and paints are counted.
template <typename Paints> void measureSlice(Figures& figures, int ms, Paints paints)
{
    const int paintsBefore = paints();
    const double cpuBefore = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runFor(ms);
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    const double cpu = processCpuSeconds() - cpuBefore;
    figures.cpu += cpu;
    figures.wall += seconds;
    figures.paints += paints() - paintsBefore;
    figures.sliceCpuPerSecond.push_back(cpu / seconds);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void print(const char* what, const Figures& f, const char* unit)
{
    QStringList slices;
    for (double cpu : f.sliceCpuPerSecond)
        slices << comma(cpu * 1000, 1);
    std::printf("%-46s CPU %6s ms per s (slices %s; median %s)   %6s %s per s\n", what,
        qPrintable(comma(f.cpuPerSecond() * 1000, 2)), qPrintable(slices.join(QLatin1Char(' '))),
        qPrintable(comma(median(f.sliceCpuPerSecond) * 1000, 2)), qPrintable(comma(f.paintsPerSecond(), 1)),
        unit);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Seconds of running clock for each arrangement, taken in interleaved slices
    // so that a passing load on the machine falls on all three alike.
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int slices = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    const int sliceMs = seconds * 1000 / slices;
    const int settleMs = 300;

    // Fake services everywhere but the clock, which is the system's.
    FakePlatform fake;
    SystemTickClock tickClock;
    ScreenMonitorList monitors;
    Platform platform { tickClock, fake.sound, fake.settings, fake.shell, monitors, fake.prompts,
        fake.office };
    QTemporaryDir folder;
    const ProgramPaths paths = ProgramPaths::forExecutable(folder.path() + QStringLiteral("/kelvaro"));

    TFormMain window(platform, paths);
    window.setSuppressWriteBack(true);
    window.show();
    ReferenceWindow reference;
    FullHdScreen second;
    // The public window as the program creates it, on the last screen; it stays
    // detached and hidden outside its own slices.
    const int screens = int(monitors.monitors().size());
    window.settings().Monitor = screens > 1 ? screens - 1 : 0;
    TFormMonitor2 monitor2(window);
    const auto showMonitor2 = [&](bool on) {
        if (screens > 1)
            window.settings().Monitor = on ? screens - 1 : 0;
        else
            window.controls().Monitor11->setChecked(on);
        monitor2.UpdatePlacement();
    };
    showMonitor2(false);
    window.clock().attachSecondScreen(nullptr);
    runFor(settleMs);
    // START, then halt: the slices of running clock continue it (F7).
    window.controls().mStart->trigger();
    window.controls().HF1->trigger();
    const TimeDisplay& mainDigits = window.controls().display;
    const auto mainPaints = [&mainDigits] { return digitPaints(mainDigits); };
    const auto bothPaints = [&] { return digitPaints(mainDigits) + digitPaints(second.timeDisplay()); };

    Figures bare, alone, both, withMonitor2;
    for (int slice = 0; slice < slices; ++slice) {
        // The reference window alone, with the main window's clock halted.
        reference.show();
        reference.start();
        runFor(settleMs);
        measureSlice(bare, sliceMs, [&reference] { return reference.paints(); });
        reference.stop();
        reference.hide();

        // The main window with its clock running.
        window.controls().HF1->trigger();
        runFor(settleMs);
        measureSlice(alone, sliceMs, mainPaints);

        // The same with the full-HD second window attached and shown.
        second.show();
        window.clock().attachSecondScreen(&second);
        window.clock().SetResolution(window.settings().Acc);
        window.clock().ApplyColours();
        runFor(settleMs);
        measureSlice(both, sliceMs, bothPaints);
        window.clock().attachSecondScreen(nullptr);
        second.hide();

        // The same with the real public window covering its monitor.
        window.clock().attachSecondScreen(&monitor2);
        showMonitor2(true);
        window.clock().SetResolution(window.settings().Acc);
        window.clock().ApplyColours();
        runFor(settleMs);
        measureSlice(withMonitor2, sliceMs,
            [&] { return digitPaints(mainDigits) + digitPaints(monitor2.timeDisplay()); });
        showMonitor2(false);
        window.clock().attachSecondScreen(nullptr);
        window.controls().HF1->trigger();
    }

    std::printf("Running clock, %d s for each arrangement in %d slices (CPU per second of wall time)\n",
        seconds, slices);
    print("reference: bare window, one label at 100 Hz", bare, "label repaints");
    print("main window, clock running", alone, "digit repaints");
    print("main window + 1920x1080 second digits", both, "digit repaints");
    const QRect covered = monitor2.geometry();
    const QString monitorCase
        = QStringLiteral("main window + TFormMonitor2 %1x%2").arg(covered.width()).arg(covered.height());
    print(qPrintable(monitorCase), withMonitor2, "digit repaints");
    std::printf(
        "ratio to the reference (totals): main window %s, with second digits %s, with TFormMonitor2 %s\n",
        qPrintable(comma(alone.cpuPerSecond() / bare.cpuPerSecond(), 2)),
        qPrintable(comma(both.cpuPerSecond() / bare.cpuPerSecond(), 2)),
        qPrintable(comma(withMonitor2.cpuPerSecond() / bare.cpuPerSecond(), 2)));
    // Slices hit by a passing load on the machine weigh less in the medians.
    const double bareMedian = median(bare.sliceCpuPerSecond);
    std::printf(
        "ratio to the reference (medians): main window %s, with second digits %s (target: at most 1,5), "
        "with TFormMonitor2 %s (target: at most 1,0)\n",
        qPrintable(comma(median(alone.sliceCpuPerSecond) / bareMedian, 2)),
        qPrintable(comma(median(both.sliceCpuPerSecond) / bareMedian, 2)),
        qPrintable(comma(median(withMonitor2.sliceCpuPerSecond) / bareMedian, 2)));
    return 0;
}
