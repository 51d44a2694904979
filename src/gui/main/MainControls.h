#pragma once

#include "main/TimeDisplay.h"

#include <QList>

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class QWidget;

namespace kelvaro {

class ClickLabel;
class ClickPanel;
class ColorButton;
class Led;
class OvalButton;
class SortGrid;

// The main window's named controls, timers and commands. Each carries its name
// as objectName; the behaviours reach the controls through this record.
struct MainControls {
    // Panels.
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* PanelLeft = nullptr;
    QFrame* PanelTimerOwner = nullptr;
    ClickPanel* PanelTimer = nullptr;
    QFrame* Panel6 = nullptr;
    QFrame* Panel5 = nullptr;
    QFrame* Panel3 = nullptr;
    QFrame* Panel4 = nullptr;

    // Title bar.
    QPushButton* bCFG = nullptr;
    QPushButton* bHelp = nullptr;
    QPushButton* bBeenden = nullptr;
    QList<ClickLabel*> wordmark; // the two coloured parts and the address ending
    QLabel* PanelDate = nullptr;

    // Clock and title lines.
    TimeDisplay display;
    QLineEdit* eFText1 = nullptr;
    QLineEdit* eFText2 = nullptr;

    // Competitor and command panel.
    QToolButton* sbInfo = nullptr;
    QToolButton* bDB = nullptr;
    QToolButton* sb1m = nullptr;
    QLabel* LabelBase = nullptr;
    QToolButton* sb1p = nullptr;
    QComboBox* cbStartN = nullptr;
    QLineEdit* ePferd = nullptr;
    QLineEdit* editStartN = nullptr;
    QLineEdit* eVerein = nullptr;
    ColorButton* bTimer = nullptr;
    QCheckBox* cbEliminieren = nullptr;
    OvalButton* bHF = nullptr;
    ColorButton* bSTART = nullptr;
    QPushButton* bStrafsek6 = nullptr;
    QPushButton* bStrafsek8 = nullptr;
    QPushButton* bStrafsek10 = nullptr;
    ColorButton* bSTOP = nullptr;
    Led* Led1 = nullptr;
    Led* Led2 = nullptr;
    QLineEdit* ePktSek = nullptr;
    QLineEdit* eStrafPkt = nullptr;
    QLineEdit* eHindPkt = nullptr;
    QComboBox* cbPlus = nullptr;

    // Toolbar.
    QToolButton* sbSave = nullptr;
    QToolButton* sbLoad = nullptr;
    QToolButton* sbWord = nullptr;
    QToolButton* sbExcel = nullptr;
    QToolButton* sbHTML = nullptr;
    QToolButton* sbPrint = nullptr;
    QToolButton* sbCLS = nullptr;
    QToolButton* bMon2 = nullptr;
    ColorButton* bAbbruch = nullptr;
    ColorButton* bEINTRAGEN = nullptr;
    ColorButton* bRESET = nullptr;

    // Results area.
    SortGrid* SortGrid1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Strokadelete = nullptr;
    QAction* Copy1 = nullptr;
    QListWidget* DataBase = nullptr;

    // Timers.
    QTimer* Clock = nullptr;
    QTimer* TimerDate = nullptr;

    // Hidden command menus "HideMenu", "Straf", "StrafSek", "Straf2".
    QAction* LockSTART1 = nullptr;
    QAction* LockSTOP1 = nullptr;
    QAction* mTimer = nullptr;
    QAction* mStart = nullptr;
    QAction* HF1 = nullptr;
    QAction* HF2 = nullptr;
    QAction* mStop = nullptr;
    QAction* mAbbruch = nullptr;
    QAction* mEintragen = nullptr;
    QAction* EinstellunGen1 = nullptr;
    QAction* Hilfe1 = nullptr;
    QAction* Drucker1 = nullptr;
    QAction* Beenden1 = nullptr;
    QAction* mHilfe = nullptr;
    QAction* Monitor11 = nullptr;
    QList<QAction*> penaltySeconds; // N13, N14, N15: +6, +8, +10
    QList<QAction*> obstacleFaults; // N3..N10, N12 and N11..N91: +1 to +9, amount in data()
};

// Builds the main window's panels, controls, timers and hidden command menus.
void buildMainControls(QWidget* window, MainControls& ui);
// A button's tool tip: the hint followed by the button's key in brackets.
void setHintWithKey(QAbstractButton* button, const QString& hint);

// Places the aligned panels for the window's client size.
void layoutMainPanels(QWidget* window, MainControls& ui);

} // namespace kelvaro
