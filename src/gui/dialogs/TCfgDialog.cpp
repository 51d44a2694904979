/*
 * Builds the settings dialog, fills it from the program's settings and takes the values over after
 * OK. The main window's button and menu entry lead to bCFGClick, which fills most controls, then
 * runs the dialog; showing it calls FormShow for sounds and monitors, and OK leads to takeOver,
 * which changes the settings, ports, clock and web results. Clock resolution and monitor choice
 * act as soon as they are picked; the resolution is set again from the settings when the dialog
 * ends. The port lists are rebuilt when dropped down, so that neither offers the port chosen in
 * the other.
 */
#include "dialogs/TCfgDialog.h"

#include "ColorButton.h"
#include "ColorCombo.h"
#include "SpinEdits.h"
#include "barriers/BarrierPorts.h"
#include "main/Look.h"
#include "main/TFormMain.h"
#include "monitor/TFormMonitor2.h"
#include "run/ClockDisplay.h"
#include "settings/SettingsFields.h"
#include "settings/SettingsStore.h"
#include "web/LiveResults.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTimer>

namespace kelvaro {

namespace {

// One above Qt::UserRole, which QComboBox uses for the ordinary item data.
constexpr int DeviceRole = Qt::UserRole + 1;

// A port list that announces its drop-down before it opens, so that the list
// can be rebuilt first.
class PortCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    // May be empty; the list then opens as it is.
    std::function<void()> dropDown;

    void showPopup() override
    {
        if (dropDown)
            dropDown();
        QComboBox::showPopup();
    }
};

// Shows the device behind each "COMn" entry beside its name in the open list.
class PortItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Changes only the text that is painted in the open list. The item itself stays "COM3", which
    // currentText, findText and portNumberFromEntry depend on.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString device = index.data(DeviceRole).toString();
        if (!device.isEmpty())
            option->text += QStringLiteral("   ") + device;
    }
};

ColourValue toColourValue(const QColor& colour)
{
    // Red goes into the lowest byte and blue into the third: red 0x12, green 0x34, blue 0x56
    // become 0x563412. toRgb comes first so that a colour given in another model, such as HSV, is
    // converted.
    const QColor rgb = colour.toRgb();
    return ColourValue(rgb.red()) | (ColourValue(rgb.green()) << 8) | (ColourValue(rgb.blue()) << 16);
}

// A label that ends at the right of its place. A text longer than the place (the window's font
// is wider than the one the dialog was laid out for) gets a smaller font rather than losing its
// first letters.
QLabel* rightLabel(QWidget* parent, const QString& text, const QRect& place)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setGeometry(place);
    QFont font = parent->font();
    // pixelSize() is -1 for a font set in points; such a font is left alone. The size goes down
    // one pixel at a time and stops at 8 even if the text is still too wide.
    if (font.pixelSize() > 0) {
        while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(text) > place.width() - 1)
            font.setPixelSize(font.pixelSize() - 1);
        if (font != parent->font())
            l->setFont(font);
    }
    return l;
}

// The label of a control in the left column: it ends just left of the control.
QLabel* labelFor(QWidget* parent, const QString& text, const QRect& control)
{
    // A control at left 82 gets a label from 0 to a width of 78, which leaves a gap of 4 pixels.
    return rightLabel(parent, text, QRect(0, control.top(), control.left() - 4, control.height()));
}

QComboBox* dropDownList(QWidget* parent, const char* name, const QRect& place, const QStringList& items = {})
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->addItems(items);
    list->setGeometry(place);
    return list;
}

} // namespace

TCfgDialog::TCfgDialog(TFormMain& main)
    : QDialog(&main, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_main(main)
{
    // Both functions may be empty: cbColor1Change then gets no colour, and bDefaultClick closes
    // the dialog without ending the program.
    chooseColour = [this](const QColor& initial) {
        return QColorDialog::getColor(initial, this, QStringLiteral("Farbe"));
    };
    // exit only tells the event loop to end, so control still returns to bDefaultClick and from
    // there to bCFGClick.
    quitProgram = [] { QCoreApplication::exit(0); };
    FormCreate();
}

// Runs once, from the constructor. The layout is fixed in pixels, so a new row means moving the
// ones below it. The main window's controls must exist already, because the last lines connect to
// them.
void TCfgDialog::FormCreate()
{
    setObjectName(QStringLiteral("CfgDialog"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    setFont(sansSerifFont(11));
    setFixedSize(278, 530);

    const QRect digitsPlace(82, 7, 68, 21);
    m_digits = dropDownList(this, "cbDigits", digitsPlace,
        { QStringLiteral("1/100"), QStringLiteral("1/10"), QStringLiteral("1") });
    labelFor(this, QStringLiteral("Empfindlichkeit:"), digitsPlace);

    // Makes a whole-number field together with its label. The range 0 to 9999 also limits what
    // bCFGClick can show: setValue pulls a larger stored value down to 9999.
    const auto intField = [this](const char* name, const QString& label, const QRect& place) {
        auto* field = new IntSpinEdit(this);
        field->setObjectName(QLatin1String(name));
        field->setRange(0, 9999);
        field->setSingleStep(1);
        field->setGeometry(place);
        labelFor(this, label, place);
        return field;
    };
    m_timer = intField("seTimer", QStringLiteral("Timer:"), QRect(82, 30, 68, 22));
    m_elz = intField("seELZ", QStringLiteral("Erlaubte Zeit:"), QRect(82, 54, 68, 22));
    const auto floatField
        = [this](const char* name, const QString& label, const QRect& place, int decimals, double step) {
              auto* field = new FloatSpinEdit(this);
              field->setObjectName(QLatin1String(name));
              field->setDecimals(decimals);
              field->setRange(0, 999);
              field->setSingleStep(step);
              field->setGeometry(place);
              labelFor(this, label, place);
              return field;
          };
    m_pktSek = floatField("sePktSek", QStringLiteral("Zeit-Pkt.:"), QRect(82, 77, 68, 22), 2, 0.01);
    m_sekInPachka
        = floatField("seSekInPachka", QStringLiteral("Pro Sekunde(n):"), QRect(82, 100, 68, 22), 2, 0.1);

    auto* colours = new QGroupBox(QStringLiteral("Farben"), this);
    colours->setObjectName(QStringLiteral("GroupColours"));
    colours->setGeometry(152, 4, 121, 138);
    const QString colourLabels[] = { QStringLiteral("Display:"), QStringLiteral("Passiv:"),
        QStringLiteral("Timer:"), QStringLiteral("Zeit:"), QStringLiteral("Straf:") };
    const int colourTops[] = { 16, 39, 63, 87, 111 };
    // The index ties picker, label and setting together: picker i shows and stores C0 to C4 in
    // this order, both in bCFGClick and in takeOver.
    for (int i = 0; i < 5; ++i) {
        auto* picker = new ColorCombo(colours);
        picker->setObjectName(QStringLiteral("cbColor%1").arg(i));
        picker->setGeometry(41, colourTops[i], 73, 22);
        picker->setIconSize(QSize(36, 12));
        rightLabel(colours, colourLabels[i], QRect(0, colourTops[i], 39, 22));
        // activated comes from the operator's choice, not from setColor in bCFGClick, and it comes
        // again when the same entry is picked twice, so the user entry can open the colour dialog
        // repeatedly.
        connect(picker, &QComboBox::activated, this, [this, picker](int index) {
            if (index == ColorCombo::UserEntry)
                cbColor1Change(picker);
        });
        m_colours[std::size_t(i)] = picker;
    }

    // The list starts with "Kein" alone. bCFGClick takes a count of at most 1 as the sign that the
    // ports have not been filled in yet.
    const auto portList = [this](const char* name, const QRect& place) {
        auto* list = new PortCombo(this);
        list->setObjectName(QLatin1String(name));
        list->setGeometry(place);
        list->addItem(QStringLiteral("Kein"));
        list->setItemDelegate(new PortItemDelegate(list));
        list->view()->setMinimumWidth(200); // room for the device beside "COMn"
        // Connected after "Kein" is added: the first item changes the current index, and
        // cbPortChange would then use port and algorithm lists that do not exist yet.
        connect(list, &QComboBox::currentIndexChanged, this, &TCfgDialog::cbPortChange);
        return list;
    };
    const QRect port2Place(82, 145, 68, 21);
    const QRect port1Place(82, 168, 68, 21);
    auto* port2 = portList("cbPort2", port2Place);
    auto* port1 = portList("cbPort1", port1Place);
    m_port1 = port1;
    m_port2 = port2;
    // The rebuild must happen when the list opens, since the port to leave out depends on what the
    // other list shows at that moment.
    port1->dropDown = [this] { cbPortDropDown(m_port1); };
    port2->dropDown = [this] { cbPortDropDown(m_port2); };
    labelFor(this, QStringLiteral("Ampel:"), port2Place);
    labelFor(this, QStringLiteral("Lichtschranken:"), port1Place);
    const QStringList levels { QStringLiteral("Ein"), QStringLiteral("Aus") };
    m_alg2 = dropDownList(this, "cbAlg2", QRect(226, 145, 47, 21), levels);
    m_alg1 = dropDownList(this, "cbAlg1", QRect(226, 168, 47, 21), levels);
    rightLabel(this, QStringLiteral("Algorithmus:"), QRect(150, 145, 74, 21));
    rightLabel(this, QStringLiteral("Algorithmus:"), QRect(150, 168, 74, 21));

    const QRect monitorPlace(82, 192, 191, 21);
    m_monitors = dropDownList(this, "cbMonitor", monitorPlace);
    m_monitorLabel = labelFor(this, QStringLiteral("Multimonitor:"), monitorPlace);
    connect(m_monitors, &QComboBox::activated, this, &TCfgDialog::cbMonitorChange);

    auto* sounds = new QGroupBox(QStringLiteral("Gong"), this);
    sounds->setObjectName(QStringLiteral("GroupSounds"));
    sounds->setGeometry(8, 212, 265, 129);
    // In their order on the dialog, with the number each field carries.
    const struct {
        const char* name;
        const char* label;
        int number;
    } soundFields[] = { { "sSoundTimer", "Timer:", 0 }, { "sSoundStart", "Start:", 3 },
        { "sSoundHaltFort", "Halt/Fort:", 2 }, { "sSoundStop", "Stopp:", 4 },
        { "sSoundEliminieren", "Eliminieren:", 1 } };
    int top = 14;
    for (const auto& s : soundFields) {
        auto* field = new QLineEdit(sounds);
        field->setObjectName(QLatin1String(s.name));
        field->setGeometry(58, top, 202, 21);
        // eventFilter recognises a sound field by this property, so one filter serves the five
        // fields.
        field->setProperty("soundNumber", s.number);
        field->setToolTip(QStringLiteral("Doppelklick: Wave-Datei wählen"));
        field->installEventFilter(this);
        rightLabel(sounds, QString::fromUtf8(s.label), QRect(0, top, 56, 21));
        m_sounds[std::size_t(s.number)] = field;
        top += 22;
    }

    m_default = new QPushButton(QStringLiteral("Standard Einstellungen und neu starten"), this);
    m_default->setObjectName(QStringLiteral("bDefault"));
    m_default->setGeometry(8, 347, 265, 25);
    // Without auto-default the Enter key goes to OK even while this button has the focus, and does
    // not start the reset.
    m_default->setAutoDefault(false);
    setTextColour(m_default, Qt::red);
    connect(m_default, &QPushButton::clicked, this, &TCfgDialog::bDefaultClick);
    buildWebGroup();

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setGeometry(47, 496, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    cancel->setGeometry(159, 496, 75, 25);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject); // Esc rejects as well

    // activated is not sent when bCFGClick sets the index, so filling the dialog leaves the
    // clock's resolution alone.
    connect(m_digits, &QComboBox::activated, this, &TCfgDialog::cbDigitsChange);

    MainControls& ui = m_main.controls();
    connect(ui.bCFG, &QPushButton::clicked, this, &TCfgDialog::bCFGClick);
    connect(ui.EinstellunGen1, &QAction::triggered, this, &TCfgDialog::bCFGClick);
}

// Uses live() of the main window, which must be ready when the dialog is made. Where live results
// are not available the three controls are locked, and takeOver skips them by the same test.
void TCfgDialog::buildWebGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Ergebnisse im Netz"), this);
    group->setObjectName(QStringLiteral("GroupWeb"));
    group->setGeometry(8, 378, 265, 112);
    m_web = new QCheckBox(QStringLiteral("Ein"), group);
    m_web->setObjectName(QStringLiteral("cbWeb"));
    m_web->setGeometry(10, 18, 70, 21);
    const QRect portPlace(168, 18, 89, 22);
    m_webPort = new QSpinBox(group);
    m_webPort->setObjectName(QStringLiteral("seWebPort"));
    // Gives the port its limits, so takeOver does not need to check the number again.
    m_webPort->setRange(LowestWebPort, HighestWebPort);
    m_webPort->setGeometry(portPlace);
    rightLabel(group, QStringLiteral("Port:"), QRect(110, 18, 56, 22));
    const QRect interfacePlace(84, 44, 173, 21);
    m_webInterface = dropDownList(group, "cbWebInterface", interfacePlace);
    rightLabel(group, QStringLiteral("Schnittstelle:"), QRect(0, 44, 82, 21));
    m_webNote = new QLabel(group);
    m_webNote->setObjectName(QStringLiteral("LabWebNote"));
    m_webNote->setGeometry(10, 68, 247, 40);
    m_webNote->setWordWrap(true);
    if (!m_main.live().available()) {
        for (QWidget* w : std::initializer_list<QWidget*> { m_web, m_webPort, m_webInterface })
            w->setEnabled(false);
        m_webNote->setText(QStringLiteral("Nicht verfügbar in diesem Programm."));
    } else {
        m_webNote->setText(QStringLiteral("Adresse und QR-Code: Strg+Alt+W"));
    }
}

// Called at each opening of the dialog, so the list shows the addresses of that moment. The
// address itself is the item data, and takeOver reads that instead of the text with the interface
// name.
void TCfgDialog::fillWebInterfaces(const QString& chosen)
{
    m_webInterface->clear();
    m_webInterface->addItem(QStringLiteral("Alle"), QString());
    for (const QNetworkInterface& net : QNetworkInterface::allInterfaces()) {
        // Interfaces that are down and link-local addresses are left out; loopback is not
        // filtered.
        if (!(net.flags() & QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry& entry : net.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.isLinkLocal())
                continue;
            m_webInterface->addItem(
                QStringLiteral("%1  %2").arg(ip.toString(), net.humanReadableName()), ip.toString());
        }
    }
    int index = m_webInterface->findData(chosen);
    if (index < 0) {
        // An address no interface has now stays chosen, so nothing the operator set is lost.
        m_webInterface->addItem(QStringLiteral("%1  (nicht vorhanden)").arg(chosen), chosen);
        index = m_webInterface->count() - 1;
    }
    m_webInterface->setCurrentIndex(index);
}

// Rebuilds one port list from the ports found at start-up and keeps the selection if it can.
// Passing null for the other list offers every port, as bCFGClick needs while the selections are
// not set yet.
void TCfgDialog::fillPortList(QComboBox* list, const QComboBox* other)
{
    const BarrierPorts& barriers = m_main.barriers();
    const quint32 available = barriers.AvailablePorts();
    // With no port found the list stays as it is, normally with "Kein" alone.
    if (available == 0)
        return;
    const QString remembered = list->currentIndex() >= 0 ? list->currentText() : QString();
    // Clearing and refilling would report several index changes; they are held back, and
    // cbPortChange is called once at the end in their place.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const QString& entry : portEntries(available)) {
        list->addItem(entry);
        const int number = portNumberFromEntry(entry);
        if (number) {
            const QString device = barriers.deviceName(number);
            // The device is stored twice: under DeviceRole for the delegate and for the closed
            // list's hint, and as the tooltip of the entry in the open list.
            list->setItemData(list->count() - 1, device, DeviceRole);
            list->setItemData(list->count() - 1, device, Qt::ToolTipRole);
        }
    }
    // With COM3 chosen in the other list, COM3 disappears from this one, so both barriers cannot
    // be given the same number. "Kein" stays, because both may be without a port.
    if (other && other->currentIndex() >= 0) {
        const QString taken = other->currentText();
        const int index = list->findText(taken);
        if (taken != QLatin1String("Kein") && index >= 0)
            list->removeItem(index);
    }
    // A selection that is no longer offered falls back to "Kein" at index 0.
    const int index = list->findText(remembered);
    list->setCurrentIndex(index >= 0 ? index : 0);
    cbPortChange();
}

void TCfgDialog::cbPortDropDown(QComboBox* list)
{
    fillPortList(list, list == m_port1 ? m_port2 : m_port1);
}

void TCfgDialog::cbPortChange()
{
    // An algorithm has a meaning only with a port: index 0 is "Kein" and -1 is no selection, and
    // both lock the field.
    m_alg1->setEnabled(m_port1->currentIndex() > 0);
    m_alg2->setEnabled(m_port2->currentIndex() > 0);
    for (QComboBox* list : { m_port1, m_port2 })
        list->setToolTip(list->currentData(DeviceRole).toString());
}

// Shows the new resolution on the clock at once, as a preview. The setting itself changes in
// takeOver, and bCFGClick puts the clock back to the stored value after Abbrechen.
void TCfgDialog::cbDigitsChange()
{
    m_main.clock().SetResolution(accFromDigitsIndex(m_digits->currentIndex()));
}

void TCfgDialog::cbMonitorChange()
{
    // Goes straight into the settings, so it is already in place when takeOver has the monitor
    // window update its placement.
    m_main.settings().Monitor = m_monitors->currentIndex();
}

void TCfgDialog::cbColor1Change(ColorCombo* picker)
{
    // The busy flag blocks a second colour dialog while the first runs its own event loop. The
    // visibility check ignores calls that come while the dialog is being filled before it is
    // shown.
    if (!isVisible() || m_colourBusy || !picker->isUserEntrySelected())
        return;
    m_colourBusy = true;
    // The five pickers share the last colour, so the next dialog starts from it whichever picker
    // opens it. A cancelled dialog returns an invalid colour, and both the picker and the
    // remembered colour stay as they were.
    const QColor chosen = chooseColour ? chooseColour(m_lastDialogColour) : QColor();
    if (chosen.isValid()) {
        m_lastDialogColour = chosen;
        picker->setUserColor(chosen);
    }
    m_colourBusy = false;
}

// The number must be an index of m_sounds, as set in FormCreate. A cancelled picker gives an empty
// name and leaves the field's text alone.
void TCfgDialog::SoundDblClick(int number)
{
    QLineEdit* field = m_sounds[std::size_t(number)];
    const QString file = m_main.context().platform.prompts.openFileName(QStringLiteral("Wave-Datei"),
        m_main.context().paths.mediaFolder(), QStringLiteral("WAVE files (*.wav)"));
    if (!file.isEmpty())
        field->setText(file);
}

bool TCfgDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the double click from the line edit, which would otherwise select the
    // word under the mouse.
    if (event->type() == QEvent::MouseButtonDblClick) {
        const QVariant number = watched->property("soundNumber");
        if (number.isValid()) {
            SoundDblClick(number.toInt());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Each early return leaves the program running with its present settings: after a no, when nothing
// is stored, and when the stored settings are still there after the removal.
void TCfgDialog::bDefaultClick()
{
    MainContext& context = m_main.context();
    if (!context.platform.prompts.askYesNo(QStringLiteral("Möchten Sie Standard Einstellungen verwenden?")))
        return;
    SettingsStore& store = context.platform.settings;
    if (!store.exists())
        return;
    store.removeKey();
    if (store.exists())
        return;
    // Set before the program is told to quit, since the settings in memory still hold the old
    // values.
    m_main.setSuppressWriteBack(true);
    // Tells bCFGClick, which is still waiting in exec(), to leave without taking anything over.
    m_reset = true;
    reject();
    if (quitProgram)
        quitProgram();
}

// Fills the dialog, runs it and handles the result. What is set here comes before exec(); sounds
// and monitors follow in FormShow when the dialog appears.
void TCfgDialog::bCFGClick()
{
    const Settings& s = m_main.settings();
    const ColourValue colours[] = { s.C0, s.C1, s.C2, s.C3, s.C4 };
    for (std::size_t i = 0; i < 5; ++i)
        m_colours[i]->setColor(toQColor(colours[i]));
    m_digits->setCurrentIndex(digitsIndexFromAcc(s.Acc));

    // A stored port that is not in the list gives -1 from findText, so nothing is selected. If it
    // stays so, the index equals the one remembered below and takeOver leaves the stored number
    // untouched.
    const auto preparePort = [this](QComboBox* list, int port) {
        if (list->count() <= 1)
            fillPortList(list, nullptr);
        list->setCurrentIndex(port == 0 ? 0 : list->findText(QStringLiteral("COM%1").arg(port)));
    };
    preparePort(m_port1, s.Port1);
    preparePort(m_port2, s.Port2);
    const auto prepareAlgorithm = [](QComboBox* list, int port, int alg) {
        list->setEnabled(port != 0);
        // A value other than 0 or 1 has no entry and shows an empty field.
        list->setCurrentIndex(alg == 0 || alg == 1 ? alg : -1);
    };
    prepareAlgorithm(m_alg1, s.Port1, s.Alg1);
    prepareAlgorithm(m_alg2, s.Port2, s.Alg2);

    m_timer->setValue(s.Timer);
    m_elz->setValue(s.ELZ);
    m_pktSek->setValue(valueFromHundredths(s.PktSek));
    m_sekInPachka->setValue(valueFromHundredths(s.SekPachka));
    // Taken after the lists are filled. takeOver compares with these two to see which ports have
    // to be closed and opened.
    m_openedPort1 = m_port1->currentIndex();
    m_openedPort2 = m_port2->currentIndex();
    const WebSettings& web = m_main.live().settings();
    m_web->setChecked(web.Enabled);
    m_webPort->setValue(web.Port);
    fillWebInterfaces(web.Interface);
    m_reset = false;

    const int result = exec();
    if (m_reset)
        return; // the program ends; nothing is taken over
    if (result == QDialog::Accepted && !takeOver())
        return;
    // After Abbrechen this undoes the preview from cbDigitsChange; after OK it applies the
    // resolution takeOver has just stored.
    m_main.clock().SetResolution(m_main.settings().Acc);
    m_main.controls().PanelLeft->setFocus();
}

void TCfgDialog::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

// Runs on showing, after bCFGClick has filled its part, so the enabling here has the last word: a
// negative algorithm in the settings locks the port list beside it.
void TCfgDialog::FormShow()
{
    const Settings& s = m_main.settings();
    m_port1->setEnabled(s.Alg1 >= 0);
    m_port2->setEnabled(s.Alg2 >= 0);
    m_pktSek->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_sekInPachka->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Listed by field number, with Sound2 and Sound1 crossed: field 1, "Eliminieren:", shows
    // Sound2 and field 2, "Halt/Fort:", shows Sound1. takeOver crosses them back, so both places
    // must change together.
    const QString sounds[] = { s.Sound0, s.Sound2, s.Sound1, s.Sound3, s.Sound4 };
    for (std::size_t i = 0; i < 5; ++i)
        m_sounds[i]->setText(sounds[i]);

    const QList<QRect> monitors = m_main.context().platform.monitors.monitors();
    const bool several = monitors.size() > 1;
    m_monitors->setEnabled(several);
    m_monitorLabel->setEnabled(several);
    // Refilled at each showing because monitors may have come or gone. setCurrentIndex does not
    // send activated, so filling the list does not write the setting.
    m_monitors->clear();
    if (!several) {
        m_monitors->addItem(QStringLiteral("Anfangswert"));
        m_monitors->setCurrentIndex(0);
        return;
    }
    for (int i = 0; i < monitors.size(); ++i)
        m_monitors->addItem(monitorEntry(i, monitors[i]));
    // A stored monitor that is not there now leaves the field empty; the setting keeps its number
    // until the operator picks another.
    m_monitors->setCurrentIndex(s.Monitor >= 0 && s.Monitor < monitors.size() ? s.Monitor : -1);
}

// Takes the dialog's values into the settings and applies them on the way. It returns false when a
// port cannot be opened: the message has been shown, the values above that point are stored, and
// the sounds and web settings below it are not reached.
bool TCfgDialog::takeOver()
{
    Settings& s = m_main.settings();
    MainContext& context = m_main.context();
    MainControls& ui = m_main.controls();
    ClockDisplay& clock = m_main.clock();
    BarrierPorts& barriers = m_main.barriers();
    for (auto* field : { static_cast<QAbstractSpinBox*>(m_timer), static_cast<QAbstractSpinBox*>(m_elz),
             static_cast<QAbstractSpinBox*>(m_pktSek), static_cast<QAbstractSpinBox*>(m_sekInPachka),
             static_cast<QAbstractSpinBox*>(m_webPort) })
        field->interpretText(); // a field left by Enter has not been read yet

    if (m_monitor)
        m_monitor->UpdatePlacement();
    ColourValue* colours[] = { &s.C0, &s.C1, &s.C2, &s.C3, &s.C4 };
    for (std::size_t i = 0; i < 5; ++i)
        *colours[i] = toColourValue(m_colours[i]->color());
    s.PktSek = hundredthsFromValue(m_pktSek->value());
    s.SekPachka = hundredthsFromValue(m_sekInPachka->value());
    // The role is set before the colours are applied.
    context.state.ActiveRole = ColourRole::RoleTimer;
    clock.ApplyColours();
    s.Timer = m_timer->value();
    ui.bTimer->setVisible(s.Timer > 0);
    ui.cbEliminieren->setVisible(s.Timer > 0);
    s.ELZ = m_elz->value();
    // A running clock keeps its display and its countdown mode; the new timer value is only
    // applied to a clock at rest.
    if (!ui.Clock->isActive()) {
        context.state.CountdownActive = s.Timer > 0;
        clock.ShowTime(0);
    }
    s.Acc = accFromDigitsIndex(m_digits->currentIndex());

    // Changed ports are both closed and set to 0 before any is opened. When the two barriers swap
    // COM3 and COM4, opening one at once would meet the other still holding its line.
    if (m_port1->currentIndex() != m_openedPort1) {
        barriers.closePort(Barrier::Start);
        s.Port1 = 0;
    }
    if (m_port2->currentIndex() != m_openedPort2) {
        barriers.closePort(Barrier::Stop);
        s.Port2 = 0;
    }
    // The two references point into the settings, so writing through an entry changes Port1 and
    // Alg1, or Port2 and Alg2, directly.
    const struct {
        QComboBox* list;
        QComboBox* alg;
        int opened;
        qint32& port;
        qint32& algorithm;
        Barrier barrier;
    } ports[] = { { m_port1, m_alg1, m_openedPort1, s.Port1, s.Alg1, Barrier::Start },
        { m_port2, m_alg2, m_openedPort2, s.Port2, s.Alg2, Barrier::Stop } };
    for (const auto& p : ports) {
        // With "Kein" newly chosen the setting is already 0 from above; with no selection the
        // stored port stays as it was.
        if (p.list->currentIndex() <= 0)
            continue;
        // Must come before openPort, which reads number and algorithm from the settings and not
        // from its arguments.
        p.port = portNumberFromEntry(p.list->currentText());
        p.algorithm = p.alg->currentIndex();
        // An unchanged port stays open. Its new algorithm needs no reopening, because BarrierPorts
        // reads it from the settings at the next line change.
        if (p.list->currentIndex() == p.opened)
            continue;
        QString error;
        if (!barriers.openPort(p.barrier, error)) {
            context.platform.prompts.error(error);
            return false;
        }
    }
    barriers.updateLedVisibility();

    // Field 2 goes to Sound1 and field 1 to Sound2, the reverse of the crossing in FormShow.
    s.Sound0 = m_sounds[0]->text();
    s.Sound1 = m_sounds[2]->text();
    s.Sound2 = m_sounds[1]->text();
    s.Sound3 = m_sounds[3]->text();
    s.Sound4 = m_sounds[4]->text();
    // A new sound is made ready now, not at its first run.
    for (const QString& path : { s.Sound0, s.Sound1, s.Sound2, s.Sound3, s.Sound4 }) {
        if (!path.isEmpty())
            context.platform.sound.preload(path);
    }

    LiveResults& live = m_main.live();
    if (live.available()) {
        // Works on a copy and hands it over whole, so apply gets the three values together. A
        // failure is shown to the operator but does not turn the result to false, as the other
        // settings have been taken over by now.
        WebSettings web = live.settings();
        web.Enabled = m_web->isChecked();
        web.Port = m_webPort->value();
        web.Interface = m_webInterface->currentData().toString();
        QString error;
        if (!live.apply(web, error))
            context.platform.prompts.error(error);
    }
    return true;
}

} // namespace kelvaro
