// Every command an operator needs during an event by keys: the starter list's and the results'
// buttons, the table's popup menu; no key taken twice, each named in its button's tool tip.
#include "../MainWindowFixture.h"

#include "SortGrid.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>

using namespace kelvaro;

class TestCommandKeys : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_folder.renew()); }

    // No two of the window's commands share a key.
    void keysDoNotCollide()
    {
        MainWindowFixture f;
        f.open();
        QHash<QKeySequence, QString> owners;
        for (QAction* action : f.window->findChildren<QAction*>()) {
            for (const QKeySequence& key : action->shortcuts()) {
                QVERIFY2(!owners.contains(key),
                    qPrintable(QStringLiteral("%1: %2 and %3")
                                   .arg(key.toString(), owners.value(key), action->objectName())));
                owners.insert(key, action->objectName());
            }
        }
    }

    void buttonKeys_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("hint");
        QTest::newRow("starter list")
            << "bDB" << QKeySequence(Qt::CTRL | Qt::Key_L) << "Starterliste öffnen (Strg+L)";
        QTest::newRow("previous starter")
            << "sb1m" << QKeySequence(Qt::ALT | Qt::Key_Left) << "Vorheriger Starter (Alt+Pfeil links)";
        QTest::newRow("next starter")
            << "sb1p" << QKeySequence(Qt::ALT | Qt::Key_Right) << "Nächster Starter (Alt+Pfeil rechts)";
        QTest::newRow("save") << "sbSave" << QKeySequence(Qt::CTRL | Qt::Key_S)
                              << "Protokoll speichern als.. (Strg+S)";
        QTest::newRow("load") << "sbLoad" << QKeySequence(Qt::CTRL | Qt::Key_O)
                              << "Protokoll öffnen (Strg+O)";
        QTest::newRow("Word") << "sbWord" << QKeySequence(Qt::CTRL | Qt::Key_W) << "(Strg+W)";
        QTest::newRow("Excel") << "sbExcel" << QKeySequence(Qt::CTRL | Qt::Key_T) << "(Strg+T)";
        QTest::newRow("web page") << "sbHTML" << QKeySequence(Qt::CTRL | Qt::Key_H)
                                  << "Als Webseite (Strg+H)";
        QTest::newRow("print") << "sbPrint" << QKeySequence(Qt::CTRL | Qt::Key_P)
                               << "Protokoll drucken (Strg+P)";
        QTest::newRow("clear") << "sbCLS" << QKeySequence(Qt::CTRL | Qt::Key_N)
                               << "Protokoll löschen (Strg+N)";
        QTest::newRow("TV mode") << "bMon2" << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M)
                                 << "TV-Modus (Strg+Alt+M)";
    }

    // The key presses its button while the button is usable, from any field, and does
    // nothing while it is grey.
    void buttonKeys()
    {
        QFETCH(QString, button);
        QFETCH(QKeySequence, key);
        QFETCH(QString, hint);
        MainWindowFixture f;
        f.open();
        auto* b = f.find<QToolButton>(qPrintable(button));
        QVERIFY2(b->toolTip().contains(hint), qPrintable(b->toolTip()));
        if (button == QLatin1String("bMon2"))
            return; // its key is the TV mode command itself, which works with the button grey too
        QSignalSpy clicks(b, &QAbstractButton::clicked);
        const auto press = [&] {
            f.window->controls().ePferd->setFocus(); // the cursor stands in a competitor field
            const QKeyCombination combination = key[0];
            f.key(combination.key(), combination.keyboardModifiers());
        };
        b->setEnabled(false);
        press();
        QCOMPARE(clicks.count(), 0);
        b->setEnabled(true);
        press();
        QCOMPARE(clicks.count(), 1);
    }

    // The menu key and Shift+F10 open the table's popup menu for the current row.
    void popupMenuByKeys_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("menu key") << QKeySequence(Qt::Key_Menu);
        QTest::newRow("Shift+F10") << QKeySequence(Qt::SHIFT | Qt::Key_F10);
    }
    void popupMenuByKeys()
    {
        QFETCH(QKeySequence, key);
        MainWindowFixture f;
        f.open();
        const MainControls& ui = f.window->controls();
        const QKeyCombination combination = key[0];
        for (int run = 0; run < 2; ++run) {
            ui.cbStartN->setEditText(QString::number(run + 1));
            f.key(Qt::Key_F5);
            f.advance(1500);
            f.key(Qt::Key_F9);
            f.key(Qt::Key_F12);
        }
        QVERIFY(ui.SortGrid1->rowCount() >= 3);
        ui.SortGrid1->selectRow(2);
        ui.cbStartN->setFocus();
        f.key(combination.key(), combination.keyboardModifiers());
        QTRY_VERIFY(ui.PopupMenu1->isVisible());
        QCOMPARE(ui.SortGrid1->currentRow(), 2);
        ui.PopupMenu1->hide();
    }

private:
    FreshWorkingFolder m_folder;
};

QTEST_MAIN(TestCommandKeys)
#include "TestCommandKeys.moc"
