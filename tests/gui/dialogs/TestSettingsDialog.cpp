// The settings dialog through the real main window on fake services: how the
// fields show and read back the settings, the live resolution and monitor, the
// colour pickers, the barrier port lists with their opening and closing, and
// the reset.
#include "../MainWindowFixture.h"

#include "ColorButton.h"
#include "ColorCombo.h"
#include "Led.h"
#include "SevenSegmentDigit.h"
#include "SpinEdits.h"
#include "barriers/BarrierPorts.h"
#include "dialogs/TCfgDialog.h"
#include "monitor/TFormMonitor2.h"
#include "settings/Settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace kelvaro;

namespace {

// COM1, COM2 and COM3 present.
constexpr quint32 ThreePorts = (3u << 16) | 0x7u;

} // namespace

// Each test builds its own Program, so stored settings, fake ports and queued answers do not carry
// over. The usual course is to prepare the fakes, act in the dialog through run(), then check the
// settings, the main window and the fakes once the dialog is closed.
class TestSettingsDialog : public QObject {
    Q_OBJECT

    // The program's windows on stored settings changed from the defaults by `change`.
    struct Program {
        // Declared first and so destroyed last: the dialog and the monitor window are both built
        // on f.window.
        MainWindowFixture f;
        std::unique_ptr<TCfgDialog> dialog;
        std::unique_ptr<TFormMonitor2> monitor;
        // Set by the quitProgram hook in place of ending the application, so a test can see that
        // the end was asked for.
        bool quit = false;

        // The order matters: ports, screens and stored settings are put into the fakes before
        // f.open(), because the window takes them over while opening. A port set in `change` is
        // already open when the constructor returns. An empty `change` leaves the defaults.
        explicit Program(const std::function<void(Settings&)>& change = {},
            QList<QRect> monitors = { QRect(0, 0, 1280, 800) })
        {
            // With these ports an unfiltered port list has four entries, "Kein" and COM1 to COM3,
            // and the index of an entry equals its port number.
            f.fake.serial.available = ThreePorts;
            f.fake.monitors.screens = monitors;
            Settings stored = Settings::defaults(f.paths.mediaFolder());
            if (change)
                change(stored);
            WriteSettings(f.fake.settings, stored);
            f.open();
            dialog = std::make_unique<TCfgDialog>(*f.window);
            monitor = std::make_unique<TFormMonitor2>(*f.window);
            // The dialog gets a plain pointer; the monitor window stays owned by Program.
            dialog->setMonitorWindow(monitor.get());
            dialog->quitProgram = [this] { quit = true; };
        }
        // Both windows go before the fixture and its main window. A test may already have reset
        // them itself, in which case these calls do nothing.
        ~Program()
        {
            monitor.reset();
            dialog.reset();
        }
        Settings& settings() { return f.window->settings(); }
        template <typename T> T* in(const char* name) const
        {
            T* c = dialog->findChild<T*>(QLatin1String(name));
            if (!c)
                qFatal("no control named %s", name);
            return c;
        }
        // Opens the dialog with Alt+E, acts in it while it is shown, then presses a button.
        void run(const std::function<void()>& inside, const char* button = "OKBtn")
        {
            // Tells a dialog that never opened from one that was used. A failed check in `inside`
            // returns from that lambda alone, so the button is still pressed and the test does not
            // hang in the open dialog.
            bool ran = false;
            QTimer::singleShot(0, dialog.get(), [&] {
                QVERIFY(dialog->isVisible());
                inside();
                ran = true;
                // The actions may have closed the dialog already; a click is sent only while it is
                // still shown.
                if (button && dialog->isVisible())
                    QTest::mouseClick(in<QPushButton>(button), Qt::LeftButton);
            });
            // The offscreen platform does not hand the activation back after a modal dialog.
            if (!f.window->isActiveWindow()) {
                QApplication::setActiveWindow(f.window.get());
                QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
            }
            // Returns only after the dialog has closed, so the checks below see the finished run.
            f.key(Qt::Key_E, Qt::AltModifier);
            QVERIFY(ran);
            QVERIFY(!dialog->isVisible());
        }
        // A choice as the operator makes it.
        void choose(const char* list, const QString& entry)
        {
            auto* box = in<QComboBox>(list);
            const int index = box->findText(entry);
            QVERIFY2(index >= 0, qPrintable(entry));
            box->setCurrentIndex(index);
            emit box->activated(index);
        }
        // Replaces the field's text by real key events, so the field's own input rules apply to
        // each character. The old text is deleted first; with an empty `text` the field stays
        // empty, which the "empty reads 0" row needs.
        void type(const char* field, const QString& text)
        {
            auto* box = in<QAbstractSpinBox>(field);
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, text);
        }
    };

private slots:
    // Every caption is there whole, none loses its first letters to the field beside it.
    void captionsShowWhole()
    {
#ifdef Q_OS_WIN
        QSKIP("measured with the fonts of the Linux desktop; under Wine the program's fonts are Wine's "
              "stand-ins");
#endif
        Program p;
        const QList<QLabel*> labels = p.dialog->findChildren<QLabel*>();
        // Guards the loop below, which would pass without checking anything if no labels were
        // found.
        QVERIFY(labels.size() >= 20);
        for (const QLabel* label : labels) {
            if (label->text().isEmpty())
                continue;
            // The width of the text in the label's own font, compared with the width the label has
            // in the dialog; a caption that is wider would be cut.
            const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
            QVERIFY2(needed <= label->width(), qPrintable(label->text()));
        }
    }

    void fieldsShowTheStoredValues()
    {
        // Values that differ from one another, so a field wired to the wrong setting shows up.
        // Points and seconds are stored as whole hundredths: 125 is 1,25 and 450 is 4,50.
        Program p([](Settings& s) {
            s.Acc = 1;
            s.Timer = 45;
            s.ELZ = 90;
            s.PktSek = 125;
            s.SekPachka = 450;
            s.Sound0 = QStringLiteral("/a/timer.wav");
            s.Sound1 = QStringLiteral("/a/halt.wav");
            s.Sound2 = QStringLiteral("/a/eli.wav");
        });
        p.run([&] {
            QCOMPARE(p.in<QComboBox>("cbDigits")->currentText(), QStringLiteral("1/10"));
            QCOMPARE(p.in<QSpinBox>("seTimer")->value(), 45);
            QCOMPARE(p.in<QSpinBox>("seELZ")->value(), 90);
            QCOMPARE(p.in<QDoubleSpinBox>("sePktSek")->text(), QStringLiteral("1,25"));
            QCOMPARE(p.in<QDoubleSpinBox>("seSekInPachka")->text(),
                QStringLiteral("4,50")); // hundredths, as stored
            QCOMPARE(p.in<QLineEdit>("sSoundTimer")->text(), QStringLiteral("/a/timer.wav"));
            QCOMPARE(p.in<QLineEdit>("sSoundHaltFort")->text(), QStringLiteral("/a/halt.wav"));
            QCOMPARE(p.in<QLineEdit>("sSoundEliminieren")->text(), QStringLiteral("/a/eli.wav"));
            QCOMPARE(p.dialog->windowTitle(), QStringLiteral("Einstellungen"));
            QCOMPARE(p.dialog->width(), 278);
            // One monitor: the single entry, and the list is disabled.
            auto* monitors = p.in<QComboBox>("cbMonitor");
            QCOMPARE(monitors->currentText(), QStringLiteral("Anfangswert"));
            QVERIFY(!monitors->isEnabled());
        });
        // OK unchanged keeps every value.
        QCOMPARE(p.settings().PktSek, 125);
        QCOMPARE(p.settings().SekPachka, 450);
        QCOMPARE(p.settings().Acc, 1);
        QCOMPARE(p.settings().Sound1, QStringLiteral("/a/halt.wav"));
    }

    // Each row types a text into one field and names the whole number that must be stored after
    // OK. For the two decimal fields that is the value in hundredths, for the others the number
    // itself.
    void typedValuesReadBack_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("points 1,25") << QByteArray("sePktSek") << QStringLiteral("1,25") << 125;
        QTest::newRow("points with a point") << QByteArray("sePktSek") << QStringLiteral("1.25") << 125;
        QTest::newRow("seconds 4,5") << QByteArray("seSekInPachka") << QStringLiteral("4,5") << 450;
        QTest::newRow("seconds in hundredths")
            << QByteArray("seSekInPachka") << QStringLiteral("4,55") << 455;
        // 0,125 is 12.5 hundredths and goes to the even 12; in the next row 13.5 goes to the even
        // 14. Rounding halves up would give 13 here.
        QTest::newRow("half to even, down") << QByteArray("sePktSek") << QStringLiteral("0,125") << 12;
        QTest::newRow("half to even, up") << QByteArray("sePktSek") << QStringLiteral("0,135") << 14;
        // 0,115 and 1,005 lie just below the half as binary numbers; as typed they are halves.
        QTest::newRow("half as typed, up") << QByteArray("seSekInPachka") << QStringLiteral("0,115") << 12;
        QTest::newRow("half as typed, down") << QByteArray("sePktSek") << QStringLiteral("1.005") << 100;
        // 12.51 hundredths is no longer a half, so it goes to the nearer 13 and the even rule does
        // not apply.
        QTest::newRow("beyond the half") << QByteArray("sePktSek") << QStringLiteral("0,1251") << 13;
        // The value is cut to the upper bound of 999,00, which is 99900 hundredths.
        QTest::newRow("beyond the bound") << QByteArray("sePktSek") << QStringLiteral("1500") << 99900;
        // A lone separator can be typed but holds no digits; it reads as 0 and does not bring back
        // the earlier value.
        QTest::newRow("no number") << QByteArray("seSekInPachka") << QStringLiteral(",") << 0;
        QTest::newRow("timer") << QByteArray("seTimer") << QStringLiteral("30") << 30;
        // The fifth and sixth key are dropped while typing, so the first four digits remain.
        QTest::newRow("at most 4 characters") << QByteArray("seTimer") << QStringLiteral("123456") << 1234;
        // The result is 0 and not 5, so the minus sign counts and the value is raised to the lower
        // bound.
        QTest::newRow("negative to 0") << QByteArray("seELZ") << QStringLiteral("-5") << 0;
        QTest::newRow("empty reads 0") << QByteArray("seELZ") << QString() << 0;
        QTest::newRow("upper bound") << QByteArray("seELZ") << QStringLiteral("9999") << 9999;
    }
    void typedValuesReadBack()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, typed);
        Program p;
        p.run([&] { p.type(field.constData(), typed); });
        const Settings& s = p.settings();
        // The last branch stands for seELZ. A row for a further field needs its own branch here,
        // or it would be compared with ELZ.
        const int stored = field == "sePktSek" ? s.PktSek
            : field == "seSekInPachka"         ? s.SekPachka
            : field == "seTimer"               ? s.Timer
                                               : s.ELZ;
        // Compares with the "stored" column of the current row.
        QTEST(stored, "stored");
        // The field shows the value as stored.
        if (field.startsWith("se") && field != "seTimer" && field != "seELZ") {
            // Builds the expected text from the stored number, not from the typed one: "0,125" is
            // stored as 12 and must show as "0,12".
            const QString shown
                = QString::number(stored / 100.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
            QCOMPARE(p.in<QAbstractSpinBox>(field.constData())->text(), shown);
        }
    }

    // "1/10" shows at once; Abbrechen shows hundredths again, OK keeps tenths.
    void resolutionLiveAndUndoneByCancel()
    {
        Program p;
        MainControls& ui = p.f.window->controls();
        p.run(
            [&] {
                p.choose("cbDigits", QStringLiteral("1/10"));
                // The fifth digit is the hundredths place, which tenths do not need. It must be
                // gone while the dialog is still open.
                QVERIFY(ui.display.digits[4]->isHidden());
            },
            "CancelBtn");
        QVERIFY(!ui.display.digits[4]->isHidden());
        // 2 stands for hundredths, the default here, and 1 for tenths.
        QCOMPARE(p.settings().Acc, 2);
        p.run([&] { p.choose("cbDigits", QStringLiteral("1/10")); });
        QVERIFY(ui.display.digits[4]->isHidden());
        QCOMPARE(p.settings().Acc, 1);
        QCOMPARE(ui.display.Lab_100->text(), QStringLiteral("1/10"));
        // The keyboard focus must be back on the left panel once the dialog is closed. The cast
        // gives both sides the same type, which QCOMPARE requires.
        QCOMPARE(p.f.window->focusWidget(), static_cast<QWidget*>(ui.PanelLeft));
    }

    // The monitor choice acts at once and stays after Abbrechen; the window moves at OK.
    void monitorChoiceKeptOnCancel()
    {
        const QRect second(1280, 0, 1920, 1080);
        // The second screen lies to the right of the first, so its left edge is 1280.
        Program p({}, { QRect(0, 0, 1280, 800), second });
        QVERIFY(!p.monitor->isVisible());
        p.run(
            [&] {
                auto* list = p.in<QComboBox>("cbMonitor");
                QVERIFY(list->isEnabled());
                QCOMPARE(list->count(), 2);
                // The entry reads index, left and top, then width and height. The second pair is a
                // size and not a corner, as the right edge would lie near 3200.
                QCOMPARE(list->itemText(1), QStringLiteral("1=(1280,0)-(1920,1080)"));
                QCOMPARE(list->currentIndex(), 0);
                p.choose("cbMonitor", QStringLiteral("1=(1280,0)-(1920,1080)"));
            },
            "CancelBtn");
        // The setting has changed although the dialog was cancelled, while the monitor window has
        // not been shown yet.
        QCOMPARE(p.settings().Monitor, 1);
        QVERIFY(!p.monitor->isVisible());
        // Nothing is chosen in this run: OK alone acts on the choice kept from the cancelled one.
        p.run([] {});
        QVERIFY(p.monitor->isVisible());
        QCOMPARE(p.monitor->geometry(), second);
    }

    void colourPickers()
    {
        Program p;
        QColor asked;
        // Takes the place of the colour dialog, which would wait for a user. It notes the colour
        // it was opened with and returns a fixed one.
        p.dialog->chooseColour = [&](const QColor& initial) {
            asked = initial;
            return QColor(10, 20, 30);
        };
        p.run([&] {
            // The default passive colour 64,64,64 is none of the 16: the user entry shows it.
            auto* passive = p.in<ColorCombo>("cbColor1");
            QVERIFY(passive->isUserEntrySelected());
            QCOMPARE(passive->color(), QColor(64, 64, 64));
            QCOMPARE(p.in<ColorCombo>("cbColor2")->color(), QColor(Qt::yellow));
            QCOMPARE(p.in<ColorCombo>("cbColor0")->currentIndex(), 0); // black
            // Choosing the user entry asks the colour dialog.
            auto* display = p.in<ColorCombo>("cbColor0");
            // Index and signal are set as in choose(), but by position, since the user entry is
            // addressed by its constant.
            display->setCurrentIndex(ColorCombo::UserEntry);
            emit display->activated(ColorCombo::UserEntry);
            QCOMPARE(display->color(), QColor(10, 20, 30));
            // A pure colour needs no dialog.
            auto* zeit = p.in<ColorCombo>("cbColor3");
            zeit->setCurrentIndex(9); // red
            emit zeit->activated(9);
        });
        // A ColourValue holds red in the lowest byte, then green, then blue: 10, 20, 30 are 0A,
        // 14, 1E in hex and give 0x1E140A. Pure red is therefore 0x0000FF.
        QCOMPARE(p.settings().C0, ColourValue(0x1E140A));
        QCOMPARE(p.settings().C1, ColourValue(0x404040));
        QCOMPARE(p.settings().C3, ColourValue(0x0000FF));
        // Both windows' digits take the new display colour at once.
        QCOMPARE(p.f.window->controls().display.digits[0]->colorBackground(), QColor(10, 20, 30));
        QCOMPARE(p.monitor->timeDisplay().digits[0]->colorBackground(), QColor(10, 20, 30));
        // The dialog opens with the colour last chosen in it.
        p.run([&] {
            auto* straf = p.in<ColorCombo>("cbColor4");
            straf->setCurrentIndex(ColorCombo::UserEntry);
            emit straf->activated(ColorCombo::UserEntry);
        });
        QCOMPARE(asked, QColor(10, 20, 30));
    }

    void countdownOffHidesTimerAndShowsZero()
    {
        Program p;
        MainControls& ui = p.f.window->controls();
        // The second digit shows the tens, so 60 seconds give 6 here. This makes the 0 at the end
        // a real change.
        QCOMPARE(ui.display.digits[1]->value(), 6); // 60 s countdown
        p.run([&] { p.type("seTimer", QStringLiteral("0")); });
        QVERIFY(ui.bTimer->isHidden());
        QVERIFY(ui.cbEliminieren->isHidden());
        QCOMPARE(ui.display.digits[1]->value(), 0);
    }

    void soundFileByDoubleClick()
    {
        Program p;
        // The answer must be queued before the double click, which asks for a file name through
        // the fake prompts.
        p.f.fake.prompts.fileNames.push_back(QStringLiteral("/musik/gong.wav"));
        p.run([&] {
            auto* field = p.in<QLineEdit>("sSoundStart");
            QTest::mouseDClick(field, Qt::LeftButton);
            QCOMPARE(field->text(), QStringLiteral("/musik/gong.wav"));
            // A path set directly in the field opens no file dialog, so the count of one below
            // belongs to the double click alone.
            p.in<QLineEdit>("sSoundStop")->setText(QStringLiteral("/getippt.wav"));
        });
        QCOMPARE(p.f.fake.prompts.openDialogs, 1);
        QCOMPARE(p.settings().Sound3, QStringLiteral("/musik/gong.wav"));
        QCOMPARE(p.settings().Sound4, QStringLiteral("/getippt.wav"));
    }

    // A configured port that is present: shown, and OK leaves it open as it is.
    void unchangedPortIsNotReopened()
    {
        // The window opens this port on start, before the dialog is shown.
        Program p([](Settings& s) { s.Port1 = 2; });
        FakeSerialLine* line = p.f.fake.serial.line(2);
        QVERIFY(line && line->isOpen());
        p.run([&] {
            auto* list = p.in<QComboBox>("cbPort1");
            QCOMPARE(list->currentText(), QStringLiteral("COM2"));
            QCOMPARE(list->itemData(list->currentIndex(), Qt::ToolTipRole).toString(),
                QStringLiteral("/dev/fake2"));
            // An algorithm can be chosen only beside a chosen port: barrier 1 has COM2, barrier 2
            // has none.
            QVERIFY(p.in<QComboBox>("cbAlg1")->isEnabled());
            QVERIFY(!p.in<QComboBox>("cbAlg2")->isEnabled());
        });
        // The same line object with a single opening shows that OK did not close the port and open
        // it again.
        QCOMPARE(p.f.fake.serial.line(2), line);
        QCOMPARE(line->opens, 1);
        QCOMPARE(p.settings().Port1, 2);
    }

    // The other list's choice leaves a list on its drop-down; "Kein" never does.
    void dropDownRemovesTheOtherChoice()
    {
        Program p;
        p.run([&] {
            auto* port1 = p.in<QComboBox>("cbPort1");
            auto* port2 = p.in<QComboBox>("cbPort2");
            QCOMPARE(port2->count(), 4);
            p.choose("cbPort1", QStringLiteral("COM3"));
            // Dropping the list down is what brings its entries up to date. It is closed again at
            // once so that the popup does not stay open over the dialog.
            port2->showPopup();
            port2->hidePopup();
            QCOMPARE(port2->findText(QStringLiteral("COM3")), -1);
            // "Kein", COM1 and COM2 are left of the four entries.
            QCOMPARE(port2->count(), 3);
            QCOMPARE(port2->currentText(), QStringLiteral("Kein"));
            port1->showPopup();
            port1->hidePopup();
            QCOMPARE(port1->count(), 4); // port 2 chose "Kein"
            QCOMPARE(port1->currentText(), QStringLiteral("COM3"));
        });
        QCOMPARE(p.settings().Port1, 3);
        QVERIFY(p.f.window->barriers().isPortOpen(Barrier::Start));
        QVERIFY(p.f.window->controls().Led1->isVisible());
    }

    // Its own choice moves to a lower index: the port counts as changed and is opened again.
    void movedIndexReopensThePort()
    {
        // The list of port 1 starts as "Kein", COM1, COM2, COM3 with index 3 chosen. The drop-down
        // takes out COM1, the choice of port 2, and COM3 moves to index 2.
        Program p([](Settings& s) {
            s.Port1 = 3;
            s.Port2 = 1;
        });
        FakeSerialLine* before = p.f.fake.serial.line(3);
        QVERIFY(before && before->isOpen());
        p.run([&] {
            auto* port1 = p.in<QComboBox>("cbPort1");
            QCOMPARE(port1->currentIndex(), 3);
            port1->showPopup();
            port1->hidePopup();
            QCOMPARE(port1->currentIndex(), 2);
            QCOMPARE(port1->currentText(), QStringLiteral("COM3"));
        });
        // A different line object shows that the port was opened anew. The old pointer is only
        // compared here and must not be used any more.
        QVERIFY(p.f.fake.serial.line(3) != before);
        // The setting keeps the port number 3, not the new list index 2.
        QCOMPARE(p.settings().Port1, 3);
        QVERIFY(p.f.window->barriers().isPortOpen(Barrier::Start));
        QVERIFY(p.f.window->barriers().isPortOpen(Barrier::Stop));
    }

    void keinClosesThePort()
    {
        Program p([](Settings& s) { s.Port1 = 2; });
        MainControls& ui = p.f.window->controls();
        // Without this check the hidden lamp at the end would prove nothing, since it might never
        // have been shown.
        QVERIFY(ui.Led1->isVisible());
        p.run([&] {
            p.choose("cbPort1", QStringLiteral("Kein"));
            // The algorithm list follows the choice of port at once, without waiting for OK.
            QVERIFY(!p.in<QComboBox>("cbAlg1")->isEnabled());
        });
        QCOMPARE(p.settings().Port1, 0);
        QVERIFY(!p.f.window->barriers().isPortOpen(Barrier::Start));
        QVERIFY(!ui.Led1->isVisible());
        QVERIFY(!ui.Led2->isVisible());
    }

    // An open failure is shown, and the steps after it are skipped.
    void openFailureSkipsTheLaterSteps()
    {
        Program p;
        // Makes the opening of port 3 fail with this text; the other ports are not affected.
        p.f.fake.serial.openErrors[3] = QStringLiteral("Unable to open com port: 16");
        p.run([&] {
            p.choose("cbPort1", QStringLiteral("COM3"));
            p.choose("cbAlg1", QStringLiteral("Aus"));
            p.choose("cbPort2", QStringLiteral("COM1"));
            p.choose("cbDigits", QStringLiteral("1"));
            p.in<QLineEdit>("sSoundTimer")->setText(QStringLiteral("/neu.wav"));
        });
        QCOMPARE(p.f.fake.prompts.errors, QStringList { QStringLiteral("Unable to open com port: 16") });
        // The values show how far OK got: the port number is stored before the opening is tried,
        // while the algorithm, the second port and the sounds come after it and keep their old
        // values.
        QCOMPARE(p.settings().Port1, 3);
        QCOMPARE(p.settings().Alg1, 1);
        QCOMPARE(p.settings().Port2, 0);
        QVERIFY(!p.f.window->barriers().isPortOpen(Barrier::Stop));
        QVERIFY(p.settings().Sound0 != QStringLiteral("/neu.wav"));
        QCOMPARE(p.settings().Acc, 0); // taken over before the ports
    }

    void disabledAlgorithmDisablesThePortList()
    {
        // With -1 no algorithm is selected and the port list beside it is locked. The second pair
        // has its own setting and stays usable.
        Program p([](Settings& s) { s.Alg1 = -1; });
        p.run([&] {
            QVERIFY(!p.in<QComboBox>("cbPort1")->isEnabled());
            QVERIFY(p.in<QComboBox>("cbPort2")->isEnabled());
            QCOMPARE(p.in<QComboBox>("cbAlg1")->currentIndex(), -1);
        });
    }

    void resetAnsweredNoKeepsEverything()
    {
        Program p;
        // The answer is queued before the click, because the question is asked and answered within
        // it.
        p.f.fake.prompts.answers = { false };
        p.run([&] {
            QTest::mouseClick(p.in<QPushButton>("bDefault"), Qt::LeftButton);
            // After a no the dialog stays open, so run() closes it with OK as usual.
            QVERIFY(p.dialog->isVisible());
        });
        QCOMPARE(p.f.fake.prompts.questions,
            QStringList { QStringLiteral("Möchten Sie Standard Einstellungen verwenden?") });
        QVERIFY(p.f.fake.settings.exists());
        QVERIFY(!p.quit);
    }

    void resetAnsweredYesEndsWithoutWriting()
    {
        Program p([](Settings& s) { s.Timer = 30; });
        p.f.fake.prompts.answers = { true };
        // A yes closes the dialog by itself, so no button is passed; run() still checks that it is
        // gone.
        p.run([&] { QTest::mouseClick(p.in<QPushButton>("bDefault"), Qt::LeftButton); }, nullptr);
        QVERIFY(p.quit);
        // The stored settings are removed at once, including the changed timer value.
        QVERIFY(!p.f.fake.settings.exists());
        QVERIFY(p.f.window->suppressWriteBack());
        // The program is taken down by hand here, in the order of the destructor, so that the
        // store can be checked after the window has closed. Closing would otherwise write the
        // settings back, which suppressWriteBack() prevents.
        p.dialog.reset();
        p.monitor.reset();
        p.f.close();
        QVERIFY(p.f.fake.settings.values.isEmpty());
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "TestSettingsDialog.moc"
