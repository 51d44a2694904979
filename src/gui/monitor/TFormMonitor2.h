#pragma once

#include "main/TimeDisplay.h"
#include "monitor/SecondScreen.h"

#include <QPixmap>
#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

namespace kelvaro {

class TFormMain;

// The public's window ("TV-Modus"): borderless and on top, covering one whole
// monitor, it shows the clock, the title lines, the competitor and a bottom band
// with the date or the outcome of the last run. It is created once and only
// ever shown or hidden; the main window pushes everything it shows.
//
// It sits on a chosen second monitor (setting Monitor) from start-up on, or
// covers the operator's own screen while TV mode (Monitor11, Ctrl+Alt+M) is on.
// A monitor coming or going re-places it at once. On a second monitor it never
// takes the keyboard from the main window, not even by a click; over the
// operator's screen it takes Esc, and the run keys still reach the main window's
// commands.
class TFormMonitor2 : public QWidget, public SecondScreen {
    Q_OBJECT
public:
    // Creates the window, attaches it to the main window's clock and places it.
    explicit TFormMonitor2(TFormMain& main);
    ~TFormMonitor2() override;

    // Shows the window on its monitor with the layout for it, or hides it.
    void UpdatePlacement();
    // TV mode was switched: re-place, and fill the bands when it is now on.
    void Monitor11Click();
    QRect ScaleRect(const QRect& source) const;
    double sx() const { return m_sx; }
    double sy() const { return m_sy; }
    // The monitor the window covers, -1 while hidden.
    int coveredMonitor() const { return m_covered; }

    TimeDisplay& timeDisplay() override { return m_display; }
    void setCompetitor(const QString& place, const QString& numberAndTeam, const QString& title1,
        const QString& title2, const QString& leader) override;
    void setBottomBand(const QString& text) override;
    double refreshRate() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FormCreate();
    void ScaleLayout();
    void followMonitors(QScreen* screen);
    void placeWordmark();

    TFormMain& m_main;
    TimeDisplay m_display;
    QLabel* m_text1 = nullptr; // PanelText1
    QLabel* m_text2 = nullptr; // PanelText2
    QLabel* m_pferd = nullptr; // PanelPferd
    QLabel* m_name = nullptr; // PanelName
    QLabel* m_verein = nullptr; // PanelVerein
    QFrame* m_clockArea = nullptr; // Panel1
    QFrame* m_clockPanel = nullptr; // PanelTimer
    QLabel* m_date = nullptr; // PanelDate
    QLabel* m_image = nullptr; // Image1, the wordmark
    QPixmap m_wordmark;
    QTimer* m_replace = nullptr; // coalesces the monitor set's changes
    double m_sx = 1.0;
    double m_sy = 1.0;
    int m_covered = -1;
    bool m_takesKeys = false; // over the operator's screen only
};

} // namespace kelvaro
