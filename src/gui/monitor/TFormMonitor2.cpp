#include "monitor/TFormMonitor2.h"

#include "ProductInfo.h"
#include "SevenSegmentDigit.h"
#include "layout/MonitorLayout.h"
#include "main/ClickPanel.h"
#include "main/Look.h"
#include "main/TFormMain.h"
#include "run/ClockDisplay.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace kelvaro {

namespace {

const QColor DarkRed(192, 0, 0);
const QColor Silver(0xC0, 0xC0, 0xC0);
constexpr int WordmarkSlot = 305; // width of the wordmark's place in the bottom band

// A full-width band with its caption centred; without a font of its own it
// follows the window's (white Arial bold).
QLabel* band(QWidget* parent, const char* name, const QColor& background, const QColor& text, bool ownFont)
{
    auto* b = new QLabel(parent);
    b->setObjectName(QLatin1String(name));
    b->setTextFormat(Qt::PlainText); // the operator's texts, never markup
    b->setAlignment(Qt::AlignCenter);
    setBackground(b, background);
    setTextColour(b, text);
    if (ownFont)
        b->setFont(arialFont(19, true));
    return b;
}

// The product wordmark as a small picture (124 × 47), drawn once.
QPixmap drawWordmark()
{
    QPixmap picture(124, 47);
    picture.fill(Silver);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(arialFont(27, true));
    const QString first = QString::fromLatin1(ProductNameFirst);
    const int firstWidth = painter.fontMetrics().horizontalAdvance(first);
    painter.setPen(QColor(0xFF, 0, 0));
    painter.drawText(QRect(2, 0, 120, 32), Qt::AlignLeft | Qt::AlignVCenter, first);
    painter.setPen(QColor(0, 0xA0, 0));
    painter.drawText(QRect(2 + firstWidth, 0, 120, 32), Qt::AlignLeft | Qt::AlignVCenter,
        QString::fromLatin1(ProductNameSecond));
    painter.setFont(arialFont(14, true));
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.drawText(QRect(2, 30, 120, 17), Qt::AlignRight | Qt::AlignVCenter, makerAddressEnding());
    return picture;
}

void setPointSize(QWidget* widget, int points)
{
    QFont font = widget->font();
    font.setPointSize(std::max(1, points));
    widget->setFont(font);
}

} // namespace

TFormMonitor2::TFormMonitor2(TFormMain& main)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_main(main)
{
    setObjectName(QStringLiteral("FormMonitor2"));
    setWindowTitle(QStringLiteral("Monitor 2"));
    setAttribute(Qt::WA_QuitOnClose, false); // the program ends with the main window
    setBackground(this, buttonFace());
    setFont(arialFont(19, true));
    setTextColour(this, Qt::white);

    m_text1 = band(this, "PanelText1", Qt::white, Qt::black, true);
    m_text2 = band(this, "PanelText2", Qt::white, Qt::black, true);
    m_pferd = band(this, "PanelPferd", DarkRed, Qt::white, false);
    m_name = band(this, "PanelName", Qt::yellow, Qt::black, true);
    m_verein = band(this, "PanelVerein", DarkRed, Qt::white, false);
    m_text1->setText(QStringLiteral("Text 1"));
    m_text2->setText(QStringLiteral("Text 2"));
    m_pferd->setText(QStringLiteral("Nr. Pferd"));
    m_name->setText(QStringLiteral("Reiter"));
    m_verein->setText(QStringLiteral("Verein"));

    m_clockArea = new QFrame(this);
    m_clockArea->setObjectName(QStringLiteral("Panel1"));
    setBackground(m_clockArea, Qt::black);
    m_clockPanel = new QFrame(m_clockArea);
    m_clockPanel->setObjectName(QStringLiteral("PanelTimer"));
    setBackground(m_clockPanel, Qt::black);

    const char* digitNames[] = { "Digit4", "Digit5", "Digit6", "Digit7", "Digit8" };
    for (int i = 0; i < 5; ++i) {
        auto* digit = new SevenSegmentDigit(m_clockPanel);
        digit->setObjectName(QLatin1String(digitNames[i]));
        digit->setColorBackground(Qt::black);
        digit->setColorOff(Qt::black);
        digit->setSegmentSeparation(1);
        digit->setColorOn(i < 2 ? QColor(0x40, 0x40, 0x40) : QColor(Qt::yellow));
        m_display.digits[std::size_t(i)] = digit;
    }
    const auto clockLabel = [this](const char* name, const QString& text, const QFont& labelFont) {
        auto* l = new QLabel(text, m_clockPanel);
        l->setObjectName(QLatin1String(name));
        l->setFont(labelFont);
        l->setAlignment(Qt::AlignCenter);
        setTextColour(l, Qt::yellow);
        return l;
    };
    m_display.LabSec = clockLabel("LabSec", QStringLiteral(","), timesFont(75, true));
    m_display.LabSec->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_display.Lab_sek = clockLabel("Lab_sek", QStringLiteral("Sek."), arialFont(19, true));
    m_display.Lab_100 = clockLabel("Lab_100", QStringLiteral("1/100"), arialFont(19, true));
    // The unit label stands under the last digit shown, as on the main window.
    const TimeDisplay& mainDisplay = m_main.controls().display;
    if (mainDisplay.lab100Left) {
        m_display.lab100Left
            = [this](int acc) { return roundHalfEven(m_main.controls().display.lab100Left(acc) * m_sx); };
    }

    m_date = band(this, "PanelDate", Silver, Qt::black, true);
    m_date->setText(QStringLiteral("0:00"));
    m_image = new QLabel(m_date);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_wordmark = drawWordmark();

    // Over the operator's own screen the run keys keep working here.
    MainControls& ui = m_main.controls();
    for (QAction* action : { ui.LockSTART1, ui.LockSTOP1, ui.mTimer, ui.mStart, ui.HF1, ui.mStop, ui.mAbbruch,
             ui.mEintragen, ui.Monitor11 })
        addAction(action);
    addActions(ui.penaltySeconds);
    addActions(ui.obstacleFaults);

    connect(ui.Monitor11, &QAction::triggered, this, &TFormMonitor2::Monitor11Click);
    connect(ui.bMon2, &QToolButton::clicked, ui.Monitor11, &QAction::trigger);
    connect(&m_main.clock(), &ClockDisplay::PanelTimerClick, ui.Monitor11, &QAction::trigger);
    // TV mode has a use on one monitor too: it covers the operator's screen.
    ui.bMon2->setEnabled(true);

    m_replace = new QTimer(this);
    m_replace->setSingleShot(true);
    m_replace->setInterval(0);
    connect(m_replace, &QTimer::timeout, this, &TFormMonitor2::UpdatePlacement);
    connect(qApp, &QGuiApplication::screenAdded, this, &TFormMonitor2::followMonitors);
    connect(qApp, &QGuiApplication::screenRemoved, m_replace, qOverload<>(&QTimer::start));
    connect(qApp, &QGuiApplication::primaryScreenChanged, m_replace, qOverload<>(&QTimer::start));
    for (QScreen* screen : QGuiApplication::screens())
        connect(screen, &QScreen::geometryChanged, m_replace, qOverload<>(&QTimer::start));

    // The program ends with the main window: a public window left showing would
    // keep it running.
    m_main.installEventFilter(this);

    FormCreate();
}

bool TFormMonitor2::eventFilter(QObject* watched, QEvent* event)
{
    // Closing hides the main window by the program, minimising by the window system.
    if (watched == &m_main && event->type() == QEvent::Hide && !event->spontaneous()) {
        m_covered = -1;
        hide();
    }
    return QWidget::eventFilter(watched, event);
}

TFormMonitor2::~TFormMonitor2()
{
    m_main.clock().attachSecondScreen(nullptr);
}

void TFormMonitor2::FormCreate()
{
    for (QLabel* b : { m_text1, m_text2, m_pferd, m_name, m_verein })
        b->clear();
    ClockDisplay& clock = m_main.clock();
    clock.attachSecondScreen(this);
    // The new digits take the main window's resolution and colours at once.
    clock.SetResolution(m_main.settings().Acc);
    clock.ApplyColours();
    UpdatePlacement();
    m_main.runState().CountdownActive = m_main.settings().Timer > 0;
    clock.ShowTime(0);
}

void TFormMonitor2::followMonitors(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, m_replace, qOverload<>(&QTimer::start));
    m_replace->start();
}

void TFormMonitor2::UpdatePlacement()
{
    const QString& message = m_main.runState().ResultMessage;
    m_date->setText(message.isEmpty() ? m_main.controls().PanelDate->text() : message);

    MonitorList& list = m_main.context().platform.monitors;
    const QList<QRect> monitors = list.monitors();
    const bool tvMode = m_main.controls().Monitor11->isChecked();
    const int index = monitorForPlacement(int(monitors.size()), m_main.settings().Monitor, tvMode);
    if (index < 0) {
        m_covered = -1;
        const bool hadKeys = isActiveWindow();
        hide();
        if (hadKeys)
            m_main.activateWindow();
        return;
    }

    m_display.setActiveColour(m_main.clock().activeColour());

    // A move to another X screen makes the window anew; the new one must be shown,
    // so the window is hidden for the move and shown again below.
    QScreen* screen = list.screenAt(index);
    if (screen && screen != this->screen()) {
        hide();
        setScreen(screen);
    }
    const QRect bounds = monitors[index];
    setGeometry(bounds);
    m_covered = index;
    m_sy = double(bounds.height()) / m_main.controls().PanelTimer->height();
    m_sx = m_sy * 1.0;
    ScaleLayout();

    // Only over the operator's own screen does the window take the keyboard.
    QScreen* mainScreen = m_main.screen();
    const bool operatorScreen
        = screen ? screen == mainScreen : bounds.contains(m_main.frameGeometry().center());
    setAttribute(Qt::WA_ShowWithoutActivating, !operatorScreen);
    // On a second monitor a click never gives it the keyboard.
    if (testAttribute(Qt::WA_WState_Created)
        && windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) == operatorScreen)
        hide(); // new window flags take effect on the next show
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, !operatorScreen);
    m_takesKeys = operatorScreen;
    show();
    // Qt may still count a window as shown whose native window went with a move.
    if (windowHandle() && !windowHandle()->isVisible()) {
        hide();
        show();
    }
    raise();
    if (operatorScreen)
        activateWindow();
}

bool TFormMonitor2::event(QEvent* event)
{
    // A window manager that gives it the keyboard anyway (a click) is overruled:
    // the operator's keys belong to the main window.
    if (event->type() == QEvent::WindowActivate && !m_takesKeys && m_main.isVisible())
        QTimer::singleShot(0, this, [this] {
            if (isActiveWindow() && !m_takesKeys) {
                m_main.activateWindow();
                m_main.raise();
            }
        });
    return QWidget::event(event);
}

void TFormMonitor2::ScaleLayout()
{
    const MainControls& ui = m_main.controls();
    const QSize client = size();
    const MonitorBands bands = monitorBands(client, ui.PanelTimer->size());
    const int h = bands.bandHeight;

    setPointSize(this, bands.fontPoints);
    for (QLabel* b : { m_text1, m_text2, m_name, m_date })
        setPointSize(b, bands.fontPoints);

    int top = 0;
    for (QLabel* b : { m_text1, m_text2, m_pferd, m_name, m_verein }) {
        b->setGeometry(0, top, client.width(), h);
        top += h;
    }
    m_clockArea->setGeometry(0, top, client.width(), bands.clockAreaHeight);
    m_date->setGeometry(0, top + bands.clockAreaHeight, client.width(), h);

    m_sy = bands.scale;
    m_sx = m_sy * 1.0;
    m_clockPanel->setGeometry(bands.clockPanel);

    for (std::size_t i = 0; i < 5; ++i) {
        const SevenSegmentDigit* source = ui.display.digits[i];
        SevenSegmentDigit* digit = m_display.digits[i];
        digit->setGeometry(ScaleRect(source->geometry()));
        digit->setSegmentThickness(roundHalfEven(source->segmentThickness() * m_sx));
    }
    const std::pair<QLabel*, const QLabel*> labels[] = { { m_display.Lab_sek, ui.display.Lab_sek },
        { m_display.LabSec, ui.display.LabSec }, { m_display.Lab_100, ui.display.Lab_100 } };
    for (const auto& [target, source] : labels) {
        target->setGeometry(ScaleRect(source->geometry()));
        QFont font = target->font();
        // The main window's clock labels are sized in pixels; the scale keeps the kind.
        if (source->font().pixelSize() > 0)
            font.setPixelSize(std::max(1, roundHalfEven(source->font().pixelSize() * m_sx)));
        else
            font.setPointSize(std::max(1, roundHalfEven(source->font().pointSizeF() * m_sx)));
        target->setFont(font);
    }
    m_display.Lab_100->setText(ui.display.Lab_100->text());
    placeWordmark();
}

void TFormMonitor2::placeWordmark()
{
    const int h = m_date->height();
    const QSize fitted = m_wordmark.size().scaled(QSize(WordmarkSlot, h), Qt::KeepAspectRatio);
    m_image->setPixmap(m_wordmark.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_image->setGeometry(0, 0, fitted.width(), fitted.height());
}

QRect TFormMonitor2::ScaleRect(const QRect& source) const
{
    return scaleRect(source, m_sx, m_sy);
}

void TFormMonitor2::Monitor11Click()
{
    UpdatePlacement();
    if (m_main.controls().Monitor11->isChecked())
        m_main.clock().PushCompetitorToMonitor();
}

void TFormMonitor2::setCompetitor(const QString& place, const QString& numberAndTeam, const QString& title1,
    const QString& title2, const QString& leader)
{
    m_name->setText(place);
    m_pferd->setText(numberAndTeam);
    m_text1->setText(title1);
    m_text2->setText(title2);
    m_verein->setText(leader);
}

double TFormMonitor2::refreshRate() const
{
    const QScreen* shownOn = screen();
    return shownOn ? shownOn->refreshRate() : 0;
}

void TFormMonitor2::setBottomBand(const QString& text)
{
    m_date->setText(text);
}

void TFormMonitor2::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        m_main.controls().Monitor11->trigger();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFormMonitor2::closeEvent(QCloseEvent* event)
{
    // Closing it from the window system ends TV mode as Esc does; a chosen second
    // monitor keeps it.
    event->ignore();
    if (m_main.controls().Monitor11->isChecked())
        m_main.controls().Monitor11->trigger();
}

} // namespace kelvaro
