#pragma once

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kelvaro {

class ColorCombo;
class FloatSpinEdit;
class IntSpinEdit;
class TFormMain;
class TFormMonitor2;

// The settings dialog "Einstellungen": created once and reused. bCFGClick fills
// it from the settings, shows it modally and on OK takes the values over into
// the running program; the resolution and the monitor change at once while it
// is open, and "Abbrechen" undoes the resolution only.
class TCfgDialog : public QDialog {
    Q_OBJECT
public:
    explicit TCfgDialog(TFormMain& main);

    // The public's window is created after this dialog; OK re-places it.
    void setMonitorWindow(TFormMonitor2* window) { m_monitor = window; }

    // Alt+E and the button "Einstellungen": open, show, take over.
    void bCFGClick();

    // Seams: the colour dialog (an invalid colour when cancelled) and the end
    // of the program after the reset.
    std::function<QColor(const QColor& initial)> chooseColour;
    std::function<void()> quitProgram;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void cbPortDropDown(QComboBox* list);
    void cbPortChange();
    void cbDigitsChange();
    void cbColor1Change(ColorCombo* picker);
    void cbMonitorChange();
    void SoundDblClick(int number);
    void bDefaultClick();
    void buildWebGroup();
    // The interface list with the stored choice, also when its address is gone.
    void fillWebInterfaces(const QString& chosen);
    // The port list rule; the other list's choice is removed on a drop-down only.
    void fillPortList(QComboBox* list, const QComboBox* other);
    // OK: the values into the settings and the running program, in their order.
    // False when a port could not be opened and the later steps were skipped.
    bool takeOver();

    TFormMain& m_main;
    TFormMonitor2* m_monitor = nullptr;

    QComboBox* m_digits = nullptr; // cbDigits
    IntSpinEdit* m_timer = nullptr; // seTimer
    IntSpinEdit* m_elz = nullptr; // seELZ
    FloatSpinEdit* m_pktSek = nullptr; // sePktSek
    FloatSpinEdit* m_sekInPachka = nullptr; // seSekInPachka
    std::array<ColorCombo*, 5> m_colours {}; // cbColor0 .. cbColor4
    QComboBox* m_port1 = nullptr;
    QComboBox* m_alg1 = nullptr;
    QComboBox* m_port2 = nullptr;
    QComboBox* m_alg2 = nullptr;
    QLabel* m_monitorLabel = nullptr;
    QComboBox* m_monitors = nullptr; // cbMonitor
    // Indexed by the number each sound field carries: 0 Timer, 1 Eliminieren,
    // 2 Halt/Fort, 3 Start, 4 Stopp.
    std::array<QLineEdit*, 5> m_sounds {};
    QPushButton* m_default = nullptr;
    // "Ergebnisse im Netz"
    QCheckBox* m_web = nullptr; // cbWeb
    QSpinBox* m_webPort = nullptr; // seWebPort (five digits: not an IntSpinEdit)
    QComboBox* m_webInterface = nullptr; // cbWebInterface: the address, "" for all
    QLabel* m_webNote = nullptr; // LabWebNote

    int m_openedPort1 = -1; // item indexes as the dialog opened
    int m_openedPort2 = -1;
    bool m_colourBusy = false;
    QColor m_lastDialogColour { Qt::black };
    bool m_reset = false; // the settings were deleted: the program ends
};

} // namespace kelvaro
