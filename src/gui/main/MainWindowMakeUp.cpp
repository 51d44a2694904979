// The main window's make-up: panels, controls at their places, timers and the
// hidden command menus. Behaviour is connected elsewhere.
#include "ColorButton.h"
#include "Led.h"
#include "OneLineText.h"
#include "OvalButton.h"
#include "ProductInfo.h"
#include "SevenSegmentDigit.h"
#include "SortGrid.h"
#include "main/ClickPanel.h"
#include "main/Look.h"
#include "main/MainControls.h"
#include "main/ProgramIcons.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace kelvaro {

namespace {

// Sets the object name and hands back the same pointer with its own type, so a control can be
// created, named and stored in one expression. The name must be plain Latin-1 text.
template <typename T> T* named(T* object, const char* name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// Makes a frame with a name and a solid background but no geometry; buildClock and
// layoutMainPanels place the panels. The parent owns the frame, as it does with the controls made
// by the helpers below.
QFrame* panel(QWidget* parent, const char* name, const QColor& background)
{
    auto* p = named(new QFrame(parent), name);
    setBackground(p, background);
    return p;
}

// Makes a caption that gets no object name and no entry in MainControls, so later code cannot
// reach it by either way. left and top give its upper left corner; its size follows from the text.
QLabel* label(QWidget* parent, const QString& text, int left, int top, const QFont& font,
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(text, parent);
    // Without this QLabel would guess the format, and a text that looks like markup would be shown
    // as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    l->setAlignment(align);
    // Takes the size from the text and the font, so it has to come after setFont; otherwise the
    // size of the default font would be used.
    l->adjustSize();
    l->move(left, top);
    return l;
}

QLineEdit* edit(QWidget* parent, const char* name, const QRect& place, const QFont& font)
{
    auto* e = named(new QLineEdit(parent), name);
    e->setFont(font);
    e->setGeometry(place);
    keepOnOneLine(e);
    return e;
}

// Makes a 36 pixel square button; width is there for bMon2, which is 38 wide. The button never
// takes the keyboard focus, so a click on it leaves the cursor in the field being typed in.
QToolButton* pictureButton(QWidget* parent, const char* name, int left, int top, const QIcon& icon,
    const QString& hint, bool enabled, int width = 36)
{
    auto* b = named(new QToolButton(parent), name);
    b->setGeometry(left, top, width, 36);
    b->setIcon(icon);
    // Equals the 24 x 24 box in which ProgramIcons.cpp draws its shapes, so at normal scaling one
    // drawing unit is one pixel.
    b->setIconSize(QSize(24, 24));
    b->setToolTip(hint);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setEnabled(enabled);
    return b;
}

// Makes a bold button with its own face and text colours. Unlike pictureButton it leaves the focus
// policy alone: bTimer, bSTART and bSTOP are stops in the tab order set up by
// buildCompetitorPanel.
ColorButton* colourButton(QWidget* parent, const char* name, const QString& caption, const QRect& place,
    const QColor& face, const QColor& text, int fontSize, const QString& hint)
{
    auto* b = named(new ColorButton(parent), name);
    b->setText(caption);
    b->setGeometry(place);
    b->setFont(arialFont(fontSize, true));
    b->setFaceColor(face);
    b->setTextColor(text);
    b->setToolTip(hint);
    return b;
}

// Makes one of the small penalty buttons. It starts disabled, so it stays without effect until
// other code enables it, and it takes no focus.
QPushButton* flatButton(QWidget* parent, const char* name, const QString& caption, const QRect& place)
{
    auto* b = named(new QPushButton(caption, parent), name);
    b->setGeometry(place);
    b->setFont(arialFont(13, true));
    b->setFlat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setEnabled(false);
    return b;
}

// Makes one digit of the clock. The digits share top, width and height and differ only in their
// left edge and lit colour.
SevenSegmentDigit* digit(QWidget* parent, const char* name, int left, const QColor& on)
{
    auto* d = named(new SevenSegmentDigit(parent), name);
    d->setGeometry(left, 7, 76, 150);
    d->setSegmentThickness(9);
    d->setSegmentSeparation(1);
    d->setColorBackground(Qt::black);
    // The same black as the background, so segments that are not lit cannot be seen.
    d->setColorOff(Qt::black);
    d->setColorOn(on);
    d->setEnabled(false); // a click goes to the clock panel
    d->setAttribute(Qt::WA_TransparentForMouseEvents);
    return d;
}

QLabel* clockLabel(
    QWidget* parent, const char* name, const QString& text, const QRect& place, const QFont& font)
{
    auto* l = named(new QLabel(text, parent), name);
    l->setGeometry(place);
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TransparentForMouseEvents); // a click goes to the clock panel
    l->setCursor(Qt::PointingHandCursor);
    setTextColour(l, Qt::yellow);
    return l;
}

} // namespace

// Joins hint and key, which is read from the button's "keyText" property: "Protokoll drucken" and
// "Strg+P" give "Protokoll drucken (Strg+P)". If one of the two is empty the other stands alone,
// and with both empty the tip is empty. The hint has to come without its key, or the key would
// appear twice.
void setHintWithKey(QAbstractButton* button, const QString& hint)
{
    const QString key = button->property("keyText").toString();
    // The arg call with two arguments fills both places in one pass, so a percent sign with a
    // digit in the hint is not taken for a place to fill.
    button->setToolTip(key.isEmpty() || hint.isEmpty() ? (hint.isEmpty() ? key : hint)
                                                       : QStringLiteral("%1 (%2)").arg(hint, key));
}

namespace {

// Makes an action that belongs to the window and is listed both in the given menu and in the
// window's own actions. An action created with enabled = false ignores its key until it is
// enabled.
QAction* command(QWidget* window, QMenu* menu, const char* name, const QString& caption,
    const QKeySequence& key, bool enabled = true)
{
    auto* a = named(new QAction(caption, window), name);
    // HF2 passes an empty sequence and so gets no short-cut at all.
    if (!key.isEmpty())
        a->setShortcut(key);
    // The key works wherever the focus is in this window, but not while another window is active.
    a->setShortcutContext(Qt::WindowShortcut);
    a->setEnabled(enabled);
    menu->addAction(a);
    window->addAction(a); // short-cuts work although the menu is never shown
    return a;
}

// Fills the strip at the top: three buttons, the three-part wordmark and the date panel. Panel1
// has to exist first, because the lambdas below use it as parent.
void buildTitleBar(QWidget* window, MainControls& ui)
{
    ui.Panel1 = panel(window, "Panel1", buttonFace());
    ui.Panel1->setFont(sansSerifFont(16, true));
    const auto button = [&](const char* name, const QString& caption, const QRect& place) {
        auto* b = named(new QPushButton(caption, ui.Panel1), name);
        b->setGeometry(place);
        b->setCursor(Qt::PointingHandCursor);
        // Reached with the Tab key but not by clicking, so a click leaves the focus where it was.
        b->setFocusPolicy(Qt::TabFocus);
        // The underlined letter shows the window's command key (Alt+E, Alt+I, Alt+B);
        // the button itself takes no key, or the two would block each other.
        b->setShortcut(QKeySequence());
        return b;
    };
    ui.bCFG = button("bCFG", QStringLiteral("&Einstellungen"), QRect(4, 4, 120, 26));
    ui.bHelp = button("bHelp", QStringLiteral("H&ilfe"), QRect(128, 4, 44, 26));
    ui.bBeenden = button("bBeenden", QStringLiteral("&Beenden"), QRect(177, 4, 80, 26));

    // Makes one part of the wordmark and appends it to ui.wordmark, so the order of the calls
    // below is the order in that list.
    const auto mark = [&](const char* name, const QString& text, int left, int top, const QFont& font,
                          const QColor& colour, bool shadow) {
        auto* l = named(new ClickLabel(text, ui.Panel1), name);
        l->setFont(font);
        setTextColour(l, colour);
        l->setShadow(shadow);
        // Measures the text in the font set above; the next line then adds 2 pixels to the width
        // and 1 to the height.
        l->adjustSize();
        l->resize(l->width() + 2, l->height() + 1);
        l->move(left, top);
        ui.wordmark << l;
        return l;
    };
    mark("ImageDE", QString::fromLatin1(ProductNameFirst), 260, 0, arialFont(27, true), QColor(0xFF, 0, 0),
        true);
    mark("ImageDE2", QString::fromLatin1(ProductNameSecond), 322, 0, arialFont(27, true), QColor(0, 0xA0, 0),
        true);
    mark("ImageDE3", makerAddressEnding(), 405, 8, arialFont(19, true), QColor(0x80, 0x80, 0x80), false);

    // Gets no geometry here, because its place depends on the window's width; layoutMainPanels
    // sets it.
    ui.PanelDate = named(new QLabel(QStringLiteral("00:00"), ui.Panel1), "PanelDate");
    ui.PanelDate->setTextFormat(Qt::PlainText);
    ui.PanelDate->setFont(arialFont(24, false));
    ui.PanelDate->setAlignment(Qt::AlignCenter);
    ui.PanelDate->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ui.PanelDate->setLineWidth(2);
    setBackground(ui.PanelDate, Qt::black);
    setTextColour(ui.PanelDate, QColor(0xC0, 0xC0, 0xC0));
}

// Builds the left half of Panel2, which must exist already: the black clock panel on top and the
// two title lines below it.
void buildClock(MainControls& ui)
{
    // The clock side keeps its size and place at every window size.
    ui.PanelLeft = panel(ui.Panel2, "PanelLeft", buttonFace());
    ui.PanelLeft->setGeometry(0, 0, 432, 208);
    ui.PanelTimerOwner = panel(ui.PanelLeft, "PanelTimerOwner", buttonFace());
    // One pixel wider than PanelLeft, which therefore cuts off the last column.
    ui.PanelTimerOwner->setGeometry(0, 0, 433, 208);
    ui.PanelTimer = named(new ClickPanel(ui.PanelTimerOwner), "PanelTimer");
    setBackground(ui.PanelTimer, Qt::black);
    ui.PanelTimer->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ui.PanelTimer->setLineWidth(5);
    ui.PanelTimer->setCursor(Qt::PointingHandCursor);
    // The clock takes the upper 182 pixels and Panel6 the lower 26, together the 208 of the owner
    // panel.
    ui.PanelTimer->setGeometry(0, 0, 433, 182);

    QWidget* p = ui.PanelTimer;
    const QColor passive(0x40, 0x40, 0x40);
    // Ordered from left to right. Digits stand 80 pixels apart, 76 for the digit and 4 for the
    // gap, except between Digit6 and Digit7: there the step is 101, which leaves room for the
    // comma at 244. The two leftmost digits start in dark grey, the others in yellow.
    ui.display.digits = { digit(p, "Digit4", 7, passive), digit(p, "Digit5", 87, passive),
        digit(p, "Digit6", 167, Qt::yellow), digit(p, "Digit7", 268, Qt::yellow),
        digit(p, "Digit8", 348, Qt::yellow) };
    ui.display.LabSec
        = clockLabel(p, "LabSec", QStringLiteral(","), QRect(244, 85, 25, 81), timesFont(75, true));
    // Replaces the centred alignment that clockLabel has set, so the comma hangs from the top of
    // its rectangle.
    ui.display.LabSec->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ui.display.Lab_sek
        = clockLabel(p, "Lab_sek", QStringLiteral("Sek."), QRect(64, 156, 40, 22), arialFont(19, true));
    ui.display.Lab_100
        = clockLabel(p, "Lab_100", QStringLiteral("1/100"), QRect(321, 156, 49, 22), arialFont(19, true));
    QFrame* left = ui.PanelLeft;
    // Computes the left edge for Lab_100, 37 pixels further right for each step of acc. With
    // PanelLeft 432 wide, acc = 1 gives 432 + 37 - 184 = 285 and acc = 2 gives 322. The lambda
    // keeps a copy of the panel pointer and reads the width at each call, so it may only be called
    // while PanelLeft exists.
    ui.display.lab100Left = [left](int acc) { return left->width() + acc * 37 - 184; };

    ui.Panel6 = panel(ui.PanelTimerOwner, "Panel6", buttonFace());
    ui.Panel6->setGeometry(0, 182, 433, 26);
    const QFont f = arialFont(16, true);
    label(ui.Panel6, QStringLiteral("Titel:"), 3, 3, f);
    ui.eFText1 = edit(ui.Panel6, "eFText1", QRect(41, 0, 168, 25), f);
    label(ui.Panel6, QStringLiteral("2. Zeile:"), 216, 3, f);
    ui.eFText2 = edit(ui.Panel6, "eFText2", QRect(276, 0, 154, 25), f);
}

// Builds the right half of Panel2. It has to run after buildTitleBar and buildClock, because the
// focus chain at its end goes on to eFText1, eFText2 and the title bar buttons.
void buildCompetitorPanel(MainControls& ui)
{
    ui.Panel5 = panel(ui.Panel2, "Panel5", buttonShadow());
    ui.Panel5->setFont(arialFont(19, true));
    QWidget* p = ui.Panel5;
    const QFont f = arialFont(16, true);

    ui.sbInfo
        = pictureButton(p, "sbInfo", 4, 3, programIcon(ProgramIcon::Info), QStringLiteral("Info"), true);
    // The hint is empty on purpose of the later step: buildButtonKeys turns it into the bare key
    // "Strg+L". The same holds for sbLoad and sbCLS.
    ui.bDB = pictureButton(p, "bDB", 69, 3, programIcon(ProgramIcon::OpenFolder), QString(), true);
    ui.sb1m = pictureButton(
        p, "sb1m", 171, 3, programIcon(ProgramIcon::Previous), QStringLiteral("Vorheriger Starter"), false);
    ui.LabelBase = named(new QLabel(QStringLiteral("0 von 0"), p), "LabelBase");
    ui.LabelBase->setGeometry(209, 12, 94, 16);
    ui.LabelBase->setFont(f);
    ui.LabelBase->setAlignment(Qt::AlignCenter);
    ui.sb1p = pictureButton(
        p, "sb1p", 306, 3, programIcon(ProgramIcon::Next), QStringLiteral("Nächster Starter"), false);

    // Labels are right-aligned: their right edge ends just before their field.
    const auto fieldLabel = [&](const QString& text, int left, int top) {
        return label(p, text, left, top, f, Qt::AlignRight | Qt::AlignVCenter);
    };
    fieldLabel(QStringLiteral("Nr:"), 16, 47);
    ui.cbStartN = named(new QComboBox(p), "cbStartN");
    // Has to come before the next line, since a combo box has a line edit only while it is
    // editable.
    ui.cbStartN->setEditable(true);
    keepOnOneLine(ui.cbStartN->lineEdit());
    // Text typed and confirmed with Enter is not added to the list.
    ui.cbStartN->setInsertPolicy(QComboBox::NoInsert);
    ui.cbStartN->setFont(f);
    ui.cbStartN->setGeometry(40, 42, 65, 27);
    ui.cbStartN->setMaxVisibleItems(10);
    fieldLabel(QStringLiteral("Team:"), 123, 47);
    // The field names do not follow the captions: ePferd stands beside "Team:", editStartN beside
    // "Ort:" and eVerein beside "Teamer:".
    ui.ePferd = edit(p, "ePferd", QRect(170, 42, 187, 25), f);
    fieldLabel(QStringLiteral("Ort:"), 141, 74);
    ui.editStartN = edit(p, "editStartN", QRect(170, 71, 187, 25), f);
    // The tip is only text. The key itself belongs to the action mTimer in buildCommandMenus, so a
    // change of key needs both places. The same goes for START (F5), STOPP (F9), ELIMINIEREN
    // (F11), EINTRAGEN (F12), the oval button (F7) and the two lamps (F2, F3).
    ui.bTimer = colourButton(p, "bTimer", QStringLiteral("TIMER"), QRect(4, 74, 103, 38), Qt::yellow,
        Qt::black, 19, QStringLiteral("F4"));
    fieldLabel(QStringLiteral("Teamer:"), 107, 104);
    ui.eVerein = edit(p, "eVerein", QRect(170, 100, 187, 25), f);
    ui.cbEliminieren = named(new QCheckBox(QStringLiteral("Eliminieren"), p), "cbEliminieren");
    ui.cbEliminieren->setGeometry(4, 112, 101, 17);
    ui.cbEliminieren->setFont(arialFont(15, true));

    ui.bHF = named(new OvalButton(p), "bHF");
    ui.bHF->setGeometry(132, 131, 48, 45);
    ui.bHF->setToolTip(QStringLiteral("Anhalten/Fortsetzen (F7)"));
    ui.bHF->setFocusPolicy(Qt::NoFocus);
    ui.bHF->setEnabled(false);
    ui.bSTART = colourButton(p, "bSTART", QStringLiteral("START"), QRect(4, 135, 103, 38), QColor(0, 0x80, 0),
        Qt::white, 19, QStringLiteral("F5"));
    // The three penalty buttons form one block: +6 above +8, each 19 high, and +10 to their right
    // over the full 38 pixels.
    ui.bStrafsek6 = flatButton(p, "bStrafsek6", QStringLiteral("+6"), QRect(185, 135, 25, 19));
    ui.bStrafsek10 = flatButton(p, "bStrafsek10", QStringLiteral("+10"), QRect(210, 135, 32, 38));
    ui.bSTOP = colourButton(p, "bSTOP", QStringLiteral("STOPP"), QRect(246, 135, 94, 38), buttonFace(),
        Qt::white, 19, QStringLiteral("F9"));
    // The F9 action mStop starts disabled as well, so at the start neither the mouse nor the key
    // reaches STOPP. bAbbruch with mAbbruch and bEINTRAGEN with mEintragen are paired in the same
    // way.
    ui.bSTOP->setEnabled(false);
    ui.Led2 = named(new Led(p), "Led2");
    ui.Led2->setGeometry(341, 145, 16, 16);
    ui.Led2->setToolTip(QStringLiteral("LS Stopp Ein/Aus (F3)"));
    ui.Led1 = named(new Led(p), "Led1");
    ui.Led1->setGeometry(108, 146, 16, 16);
    ui.Led1->setToolTip(QStringLiteral("LS Start Ein/Aus (F2)"));
    for (Led* led : { ui.Led1, ui.Led2 })
        led->setColor(QColor(0xFF, 0, 0));
    ui.bStrafsek8 = flatButton(p, "bStrafsek8", QStringLiteral("+8"), QRect(185, 154, 25, 19));
    // The number travels with the button, so code handling a click need not read the caption. The
    // values match the data() of the actions N13, N14 and N15.
    ui.bStrafsek6->setProperty("amount", 6);
    ui.bStrafsek8->setProperty("amount", 8);
    ui.bStrafsek10->setProperty("amount", 10);

    fieldLabel(QStringLiteral("Zeit-Pkt:"), 4, 182);
    ui.ePktSek = edit(p, "ePktSek", QRect(67, 177, 39, 30), arialFont(19, true));
    ui.ePktSek->setText(QStringLiteral("0"));
    ui.ePktSek->setReadOnly(true);
    {
        // Works on a copy of the field's font and sets it back, which keeps the family, size and
        // weight that edit() gave it.
        QFont upper = ui.ePktSek->font();
        upper.setCapitalization(QFont::AllUppercase);
        ui.ePktSek->setFont(upper);
        QPalette grey = ui.ePktSek->palette();
        // Each colour group has its own base colour. Setting all three keeps the field grey
        // whether it is enabled or not, and in an inactive window too.
        for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
            grey.setColor(group, QPalette::Base, buttonFace());
        ui.ePktSek->setPalette(grey);
    }
    ui.ePktSek->setEnabled(false);
    label(p, QStringLiteral("Straf-sek.:"), 123, 182, f);
    ui.eStrafPkt = edit(p, "eStrafPkt", QRect(200, 177, 34, 30), arialFont(19, true));
    ui.eStrafPkt->setText(QStringLiteral("0"));
    ui.eStrafPkt->setReadOnly(true);
    ui.eStrafPkt->setEnabled(false);
    fieldLabel(QStringLiteral("Hind.:"), 250, 182);
    ui.cbPlus = named(new QComboBox(p), "cbPlus");
    ui.cbPlus->setGeometry(313, 177, 44, 30);
    ui.cbPlus->addItems({ QStringLiteral("+1"), QStringLiteral("+2"), QStringLiteral("+3"),
        QStringLiteral("+4"), QStringLiteral("+5") });
    // Filling an empty combo box can select its first entry, so the selection is cleared after
    // addItems. With no entry chosen the box shows the placeholder "0".
    ui.cbPlus->setCurrentIndex(-1);
    ui.cbPlus->setPlaceholderText(QStringLiteral("0"));
    ui.cbPlus->setEnabled(false);
    // Lies over the left part of cbPlus: the field ends at x = 339 and the list at 357, so 18
    // pixels of the list stay visible.
    ui.eHindPkt = edit(p, "eHindPkt", QRect(296, 177, 43, 30), arialFont(19, true));
    ui.eHindPkt->setText(QStringLiteral("0"));
    ui.eHindPkt->setEnabled(false);
    ui.eHindPkt->raise(); // only the list's drop-down button shows beside the field

    // Focus order of the panel.
    QWidget::setTabOrder(ui.cbStartN, ui.ePferd);
    // Each call puts its second widget directly behind its first, so the chain must be built from
    // front to back. A new control is inserted by splitting one pair into two calls.
    QWidget::setTabOrder(ui.ePferd, ui.editStartN);
    QWidget::setTabOrder(ui.editStartN, ui.eVerein);
    QWidget::setTabOrder(ui.eVerein, ui.bTimer);
    QWidget::setTabOrder(ui.bTimer, ui.cbEliminieren);
    QWidget::setTabOrder(ui.cbEliminieren, ui.bSTART);
    QWidget::setTabOrder(ui.bSTART, ui.bSTOP);
    // Here the chain leaves the panel for the title lines under the clock, and from eFText2 it
    // goes on to the title bar.
    QWidget::setTabOrder(ui.bSTOP, ui.eFText1);
    QWidget::setTabOrder(ui.eFText1, ui.eFText2);
    QWidget::setTabOrder(ui.eFText2, ui.bCFG);
    QWidget::setTabOrder(ui.bCFG, ui.bHelp);
    QWidget::setTabOrder(ui.bHelp, ui.bBeenden);
}

// Builds the lower part of the window: the toolbar Panel4, the results grid and a hidden list.
// Sizes that depend on the window are left to layoutMainPanels.
void buildResultsArea(QWidget* window, MainControls& ui)
{
    ui.Panel3 = panel(window, "Panel3", buttonFace());
    ui.Panel4 = panel(ui.Panel3, "Panel4", buttonShadow());
    ui.Panel4->setFont(sansSerifFont(19));
    QWidget* p = ui.Panel4;
    // The toolbar buttons stand 39 pixels apart, 36 for the button and 3 for the gap: 2, 41, 80
    // and so on up to 275. Those for saving, export, printing and clearing start disabled.
    ui.sbSave = pictureButton(p, "sbSave", 2, 3, programIcon(ProgramIcon::Save),
        QStringLiteral("Protokoll speichern als.."), false);
    ui.sbLoad = pictureButton(p, "sbLoad", 41, 3, programIcon(ProgramIcon::OpenFile), QString(), true);
    ui.sbWord = pictureButton(
        p, "sbWord", 80, 3, programIcon(ProgramIcon::Word), QStringLiteral("Datei in MS Word"), false);
    ui.sbExcel = pictureButton(p, "sbExcel", 119, 3, programIcon(ProgramIcon::Spreadsheet),
        QStringLiteral("Datei in MS Excel"), false);
    ui.sbHTML = pictureButton(
        p, "sbHTML", 158, 3, programIcon(ProgramIcon::WebPage), QStringLiteral("Als Webseite"), false);
    ui.sbPrint = pictureButton(
        p, "sbPrint", 197, 3, programIcon(ProgramIcon::Print), QStringLiteral("Protokoll drucken"), false);
    ui.sbCLS = pictureButton(p, "sbCLS", 236, 3, programIcon(ProgramIcon::Clear), QString(), false);
    ui.bMon2 = pictureButton(
        p, "bMon2", 275, 3, programIcon(ProgramIcon::Monitor), QStringLiteral("TV-Modus"), false, 38);

    ui.bAbbruch = colourButton(p, "bAbbruch", QStringLiteral("ELIMINIEREN"), QRect(436, 3, 139, 36),
        buttonFace(), Qt::black, 19, QStringLiteral("F11"));
    ui.bAbbruch->setEnabled(false);
    ui.bEINTRAGEN = colourButton(p, "bEINTRAGEN", QStringLiteral("EINTRAGEN"), QRect(583, 3, 125, 36),
        buttonFace(), Qt::white, 19, QStringLiteral("F12"));
    ui.bEINTRAGEN->setEnabled(false);
    ui.bRESET = colourButton(
        p, "bRESET", QStringLiteral("00:00"), QRect(715, 3, 74, 36), buttonFace(), Qt::white, 24, QString());
    ui.bRESET->setEnabled(false);

    ui.SortGrid1 = named(new SortGrid(10, ui.Panel3), "SortGrid1");
    ui.SortGrid1->setFont(sansSerifFont(16));
    // A sunken border of 2 pixels: the default window's table is 788 pixels wide inside.
    ui.SortGrid1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ui.SortGrid1->setLineWidth(2);
    // The menu belongs to the window; the grid is only told to use it. Its two actions are kept in
    // MainControls so that their behaviour can be connected elsewhere.
    ui.PopupMenu1 = named(new QMenu(window), "PopupMenu1");
    ui.Strokadelete = named(ui.PopupMenu1->addAction(QStringLiteral("Zeile entfernen")), "Strokadelete");
    ui.Copy1 = named(ui.PopupMenu1->addAction(QStringLiteral("Alles kopieren")), "Copy1");
    ui.SortGrid1->setPopupMenu(ui.PopupMenu1);
    // Stays hidden and is given no geometry, neither here nor in layoutMainPanels.
    ui.DataBase = named(new QListWidget(ui.Panel3), "DataBase");
    ui.DataBase->hide();
}

// Every button an operator needs during an event has a key, named in its tool tip. A key
// presses its button as a click does, so it does nothing while the button is grey.
void buildButtonKeys(QWidget* window, QMenu* hide, MainControls& ui)
{
    // One row ties a button to the name of its action, its key and the key's text for the tool
    // tip. Key and text are separate entries and have to be changed together. The buttons must
    // have been built already, because the rows copy their pointers.
    const struct {
        QAbstractButton* button;
        const char* name;
        QKeySequence key;
        const char* keyText;
    } keys[] = {
        { ui.bDB, "mStarterList", QKeySequence(Qt::CTRL | Qt::Key_L), "Strg+L" },
        { ui.sb1m, "mPreviousStarter", QKeySequence(Qt::ALT | Qt::Key_Left), "Alt+Pfeil links" },
        { ui.sb1p, "mNextStarter", QKeySequence(Qt::ALT | Qt::Key_Right), "Alt+Pfeil rechts" },
        { ui.sbSave, "mSaveProtocol", QKeySequence(Qt::CTRL | Qt::Key_S), "Strg+S" },
        { ui.sbLoad, "mLoadProtocol", QKeySequence(Qt::CTRL | Qt::Key_O), "Strg+O" },
        { ui.sbWord, "mWord", QKeySequence(Qt::CTRL | Qt::Key_W), "Strg+W" },
        { ui.sbExcel, "mExcel", QKeySequence(Qt::CTRL | Qt::Key_T), "Strg+T" },
        { ui.sbHTML, "mWebPage", QKeySequence(Qt::CTRL | Qt::Key_H), "Strg+H" },
        { ui.sbPrint, "mPrint", QKeySequence(Qt::CTRL | Qt::Key_P), "Strg+P" },
        { ui.sbCLS, "mClearProtocol", QKeySequence(Qt::CTRL | Qt::Key_N), "Strg+N" },
    };
    for (const auto& k : keys) {
        QAction* a = command(window, hide, k.name, QString::fromLatin1(k.keyText), k.key);
        // Triggering the action runs the same code as a mouse click, so nothing has to be
        // connected twice.
        QObject::connect(a, &QAction::triggered, k.button, &QAbstractButton::click);
        k.button->setProperty("keyText", QString::fromUtf8(k.keyText));
    }
    // TV mode has its key already; the table's popup menu opens by the menu key and Shift+F10.
    ui.bMon2->setProperty("keyText", QStringLiteral("Strg+Alt+M"));
    // command() takes a single key, so the action gets the menu key first; setShortcuts then
    // replaces it with the full list of two.
    QAction* popup
        = command(window, hide, "mPopupMenu", QStringLiteral("Kontextmenü"), QKeySequence(Qt::Key_Menu));
    popup->setShortcuts({ QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10) });
    QObject::connect(popup, &QAction::triggered, ui.SortGrid1, &SortGrid::popupAtCurrentRow);
    // Runs after all "keyText" properties are set and takes each button's present tip as the hint:
    // sbHTML ends up with "Als Webseite (Strg+H)". A second run would append the key again.
    for (QToolButton* b : { ui.bDB, ui.sb1m, ui.sb1p, ui.sbSave, ui.sbLoad, ui.sbWord, ui.sbExcel, ui.sbHTML,
             ui.sbPrint, ui.sbCLS, ui.bMon2 })
        setHintWithKey(b, b->toolTip());
}

// Creates the actions behind the window's keys, grouped in four menus that serve as containers. It
// needs the finished buttons and the grid, as buildButtonKeys connects to them.
void buildCommandMenus(QWidget* window, MainControls& ui)
{
    auto* hide = named(new QMenu(QStringLiteral("HideMenu"), window), "HideMenu");
    auto* straf = named(new QMenu(QStringLiteral("Straf"), window), "Straf");
    auto* strafSek = named(new QMenu(QStringLiteral("StrafSek"), window), "StrafSek");
    auto* straf2 = named(new QMenu(QStringLiteral("Straf2"), window), "Straf2");

    ui.LockSTART1 = command(window, hide, "LockSTART1", QStringLiteral("Lock START"), Qt::Key_F2);
    ui.LockSTOP1 = command(window, hide, "LockSTOP1", QStringLiteral("Lock STOP"), Qt::Key_F3);
    ui.mTimer = command(window, hide, "mTimer", QStringLiteral("&Timer"), Qt::Key_F4);
    ui.mStart = command(window, hide, "mStart", QStringLiteral("&Start"), Qt::Key_F5);
    ui.HF1 = command(window, hide, "HF1", QStringLiteral("H"), Qt::Key_F7);
    ui.HF2 = command(window, hide, "HF2", QStringLiteral("F"), QKeySequence());
    // Disabled like its button bSTOP; the key F9 does nothing until the action is enabled.
    ui.mStop = command(window, hide, "mStop", QStringLiteral("Sto&pp"), Qt::Key_F9, false);
    ui.mAbbruch = command(window, hide, "mAbbruch", QStringLiteral("Eliminieren"), Qt::Key_F11, false);
    ui.mEintragen = command(window, hide, "mEintragen", QStringLiteral("Eintragen"), Qt::Key_F12, false);
    ui.EinstellunGen1
        = command(window, hide, "EinstellunGen1", QStringLiteral("&Einstellungen"), Qt::ALT | Qt::Key_E);
    ui.Hilfe1 = command(window, hide, "Hilfe1", QStringLiteral("H&ilfe"), Qt::ALT | Qt::Key_I);
    ui.Drucker1 = command(window, hide, "Drucker1", QStringLiteral("&Drucker"), Qt::ALT | Qt::Key_D);
    ui.Beenden1 = command(window, hide, "Beenden1", QStringLiteral("&Beenden"), Qt::ALT | Qt::Key_B);
    ui.mHilfe = command(window, hide, "mHilfe", QStringLiteral("Hilfe"), Qt::Key_F1);
    ui.Monitor11
        = command(window, hide, "Monitor11", QStringLiteral("Monitor1"), Qt::CTRL | Qt::ALT | Qt::Key_M);
    // Each trigger flips the checked state, so Ctrl+Alt+M switches on and off in turn.
    ui.Monitor11->setCheckable(true);
    buildButtonKeys(window, hide, ui);

    // The amount is the single source for the caption and the data: 6 gives "+6" and data() 6.
    const struct {
        const char* name;
        int amount;
        Qt::Key key;
    } seconds[] = { { "N13", 6, Qt::Key_F6 }, { "N14", 8, Qt::Key_F8 }, { "N15", 10, Qt::Key_F10 } };
    for (const auto& s : seconds) {
        QAction* a = command(window, strafSek, s.name, QStringLiteral("+%1").arg(s.amount), s.key);
        a->setData(s.amount);
        a->setAutoRepeat(false); // a held key gives its penalty once
        ui.penaltySeconds << a;
    }

    // The name at index amount - 1 belongs to that amount: 1 is N3, 8 is N10 and 9 is N12. N11 is
    // left out because the keypad table below uses it.
    const char* digitNames[] = { "N3", "N4", "N5", "N6", "N7", "N8", "N9", "N10", "N12" };
    for (int amount = 1; amount <= 9; ++amount) {
        // Qt numbers the digit keys consecutively, so Key_0 + 3 is Key_3 and the action for +3
        // gets Ctrl+3.
        QAction* a = command(window, straf, digitNames[amount - 1], QStringLiteral("+%1").arg(amount),
            Qt::CTRL | Qt::Key(Qt::Key_0 + amount));
        a->setData(amount);
        ui.obstacleFaults << a;
    }
    // The numeric keypad's digits with NumLock off; its 5 is then KP_Begin, which Qt
    // reports as Clear.
    const struct {
        const char* name;
        Qt::Key key;
    } keypad[] = { { "N11", Qt::Key_End }, { "N21", Qt::Key_Down }, { "N31", Qt::Key_PageDown },
        { "N41", Qt::Key_Left }, { "N51", Qt::Key_Clear }, { "N61", Qt::Key_Right }, { "N71", Qt::Key_Home },
        { "N81", Qt::Key_Up }, { "N91", Qt::Key_PageUp } };
    // The place in the table gives the amount, so the rows must stay in the order 1 to 9: index 3
    // is N41 with the Left key and counts +4. These actions follow the nine above in
    // obstacleFaults, so each amount occurs there twice, +1 at index 0 and at index 9.
    for (int amount = 1; amount <= 9; ++amount) {
        const auto& k = keypad[amount - 1];
        QAction* a = command(
            window, straf2, k.name, QStringLiteral("+%1").arg(amount), QKeySequence(Qt::CTRL | k.key));
        a->setData(amount);
        ui.obstacleFaults << a;
    }
}

} // namespace

// Call it once, with a fresh record: wordmark, penaltySeconds and obstacleFaults are appended to,
// not replaced. The order of the steps matters. Panel2 has to exist before the clock and the
// competitor panel, and the command menus come last because they use buttons from the earlier
// steps. The panels get their final places only from layoutMainPanels.
void buildMainControls(QWidget* window, MainControls& ui)
{
    buildTitleBar(window, ui);
    ui.Panel2 = panel(window, "Panel2", buttonShadow());
    ui.Panel2->setFont(arialFont(19, true));
    buildClock(ui);
    buildCompetitorPanel(ui);
    buildResultsArea(window, ui);
    buildCommandMenus(window, ui);
    // The window's focus order: competitor panel, clock side, title bar, results area.
    QWidget::setTabOrder(ui.bBeenden, ui.SortGrid1);

    // Both timers are only set up here and not started.
    ui.Clock = named(new QTimer(window), "Clock");
    ui.Clock->setInterval(10);
    // Asks for millisecond accuracy; with an interval of 10 ms the timer fires up to 100 times a
    // second.
    ui.Clock->setTimerType(Qt::PreciseTimer);
    ui.TimerDate = named(new QTimer(window), "TimerDate");
    ui.TimerDate->setInterval(5000);
}

// Needs the controls from buildMainControls and has to be called again whenever the client size
// changes. Heights add up from the top: 33 for the title bar, 208 for Panel2, the rest for Panel3.
// In a window of 792 x 600, Panel5 becomes 360 wide, Panel3 359 high and the grid 319 high.
void layoutMainPanels(QWidget* window, MainControls& ui)
{
    const int w = window->width();
    const int h = window->height();
    ui.Panel1->setGeometry(0, 0, w, 33);
    // Moves with the right edge and leaves 2 pixels free there: at a width of 792 it reaches from
    // 568 to 790.
    ui.PanelDate->setGeometry(w - 224, 1, 222, 32);
    ui.Panel2->setGeometry(0, 33, w, 208);
    // Starts where the fixed PanelLeft ends. The lower limit of 0 keeps the width from going
    // negative in a window narrower than 432.
    ui.Panel5->setGeometry(432, 0, std::max(0, w - 432), 208);
    ui.Panel3->setGeometry(0, 241, w, std::max(0, h - 241));
    ui.Panel4->setGeometry(0, 0, w, 40);
    // 281 is the 241 above Panel3 plus the 40 of the toolbar, so the grid ends at the window's
    // lower edge.
    ui.SortGrid1->setGeometry(0, 40, w, std::max(0, h - 281));
}

} // namespace kelvaro
