// The starter list on the real main window: loading through bDB, stepping, choosing a start number,
// Enter in the competitor fields and the step to the next starter after a reset.
#include "../MainWindowFixture.h"

#include "ColorButton.h"
#include "SortGrid.h"
#include "results/StarterListPanel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWheelEvent>

using namespace kelvaro;

namespace {

// A list of three lines: a header, a starter with a trailing blank in its team name, and one whose
// start number has leading blanks and whose empty team field collapses.
QByteArray exampleList(bool utf8)
{
    const QByteArray luebeck = utf8 ? QByteArray("L\xc3\xbc"
                                                 "beck")
                                    : QByteArray("L\xfc"
                                                 "beck");
    return "Nr.\tTeam\tOrt\tTeamer\r\n7\tTeam Nord \tKiel\tGruppe A\r\n  12\t\tTeam Sued\t" + luebeck
        + "\r\n";
}

// The competitor fields: start number, team, place, team leader, joined by "|".
QString fields(MainWindowFixture& f)
{
    const MainControls& ui = f.window->controls();
    return QStringList { ui.cbStartN->currentText(), ui.ePferd->text(), ui.editStartN->text(),
        ui.eVerein->text() }
        .join(QLatin1Char('|'));
}

QStringList choices(MainWindowFixture& f)
{
    const QComboBox* box = f.window->controls().cbStartN;
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Writes a file into the fixture's folder and loads it through the open button.
void load(MainWindowFixture& f, const QString& name, const QByteArray& bytes)
{
    const QString path = f.folder.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    f.fake.prompts.fileNames.push_back(path);
    QTest::mouseClick(f.find<QToolButton>("bDB"), Qt::LeftButton);
}

void click(MainWindowFixture& f, const char* button)
{
    QTest::mouseClick(f.find<QToolButton>(button), Qt::LeftButton);
}

// Picks an entry from the drop-down list of the start-number field with the mouse.
void choose(MainWindowFixture& f, int index)
{
    QComboBox* box = f.window->controls().cbStartN;
    box->showPopup();
    QAbstractItemView* view = box->view();
    QVERIFY(view->isVisible());
    const QRect item = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    QVERIFY(!view->isVisible());
}

QString label(MainWindowFixture& f)
{
    return f.window->controls().LabelBase->text();
}

bool enabled(MainWindowFixture& f, const char* button)
{
    return f.find<QToolButton>(button)->isEnabled();
}

} // namespace

class TestStarterList : public QObject {
    Q_OBJECT

private slots:
    void workedExample_data()
    {
        QTest::addColumn<bool>("utf8");
        QTest::newRow("Windows-1252") << false;
        QTest::newRow("UTF-8") << true;
    }
    void workedExample()
    {
        QFETCH(bool, utf8);
        MainWindowFixture f;
        f.open();
        QCOMPARE(label(f), QStringLiteral("0 von 0"));
        QVERIFY(!enabled(f, "sb1m"));
        QVERIFY(!enabled(f, "sb1p"));
        const QString simpleLook = f.window->controls().cbStartN->styleSheet();
        // Before a list is loaded only the edit line shows: it takes the whole field, no room is
        // kept for a drop-down button.
        const QComboBox* box = f.window->controls().cbStartN;
        QVERIFY2(box->lineEdit()->width() >= box->width() - 8,
            qPrintable(QStringLiteral("%1 of %2").arg(box->lineEdit()->width()).arg(box->width())));

        load(f, QStringLiteral("starter.txt"), exampleList(utf8));
        QCOMPARE(f.fake.prompts.openDialogs, 1);
        QCOMPARE(label(f), QStringLiteral("1 von 2"));
        QCOMPARE(fields(f), QStringLiteral("7|Team Nord |Kiel|Gruppe A"));
        QCOMPARE(choices(f), QStringList({ "7", "  12" }));
        QVERIFY(!enabled(f, "sb1m"));
        QVERIFY(enabled(f, "sb1p"));
        // Now a drop-down list, no longer the bare edit line.
        QVERIFY(f.window->controls().cbStartN->styleSheet() != simpleLook);

        click(f, "sb1p");
        QCOMPARE(label(f), QStringLiteral("2 von 2"));
        QCOMPARE(fields(f), QStringLiteral("12|Team Sued|Lübeck|"));
        QVERIFY(enabled(f, "sb1m"));
        QVERIFY(!enabled(f, "sb1p"));

        click(f, "sb1m");
        QCOMPARE(label(f), QStringLiteral("1 von 2"));
        QCOMPARE(fields(f), QStringLiteral("7|Team Nord |Kiel|Gruppe A"));
        QVERIFY(!enabled(f, "sb1m"));
        QVERIFY(enabled(f, "sb1p"));
    }

    // Lists saved by LibreOffice Calc 7.4 from tests/gui/results/data/calc-starters.fods: "Text CSV" with
    // TAB, Windows-1252 and every text cell quoted, and the default ";" CSV in UTF-8 that quotes only the
    // cells that need it. Then the sample list the program ships. The operator and the results table
    // see the plain names.
    void spreadsheetFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QStringList>("starters");
        const QString anna = QStringLiteral("Anna \"Anni\" Schmidt");
        QTest::newRow("Calc, TAB, quoted text cells")
            << QStringLiteral(KELVARO_TEST_DATA "/calc-starters-tab.txt") << QStringList { "7", "12", "15" }
            << QStringList { "7|Grün-Weiß Team|Köln|" + anna, "12|Kiel|Gruppe A|", // two TABs collapse
                   "15|Blau; Weiß, Rot|Lübeck|" };
        QTest::newRow("Calc, semicolon CSV")
            << QStringLiteral(KELVARO_TEST_DATA "/calc-starters-semicolon.csv")
            << QStringList { "7", "12", "15" }
            << QStringList { "7|Grün-Weiß Team|Köln|" + anna, "12||Kiel|Gruppe A",
                   "15|Blau; Weiß, Rot|Lübeck|" };
        QTest::newRow("shipped sample")
            << QStringLiteral(KELVARO_SAMPLE_LIST) << QStringList { "7", "12", "15", "21" }
            << QStringList { "7|Team Nord|Kiel|Gruppe A", "12|Blaue Füchse|Lübeck|Anna Schmidt",
                   "15|Grün-Weiß Köln|Köln|Jörg Maier", "21|Die Überflieger|Gießen|Ines Weiß" };
    }
    void spreadsheetFiles()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, choices);
        QFETCH(QStringList, starters);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        MainWindowFixture f;
        f.open();
        load(f, QFileInfo(path).fileName(), file.readAll());
        QCOMPARE(::choices(f), choices);
        QStringList shown { fields(f) };
        while (enabled(f, "sb1p")) {
            click(f, "sb1p");
            shown << fields(f);
        }
        QCOMPARE(shown, starters);

        f.key(Qt::Key_F5);
        f.advance(1000);
        f.key(Qt::Key_F9);
        f.key(Qt::Key_F12);
        const SortGrid* grid = f.window->controls().SortGrid1;
        QCOMPARE(QStringList({ grid->cell(0, 1), grid->cell(1, 1), grid->cell(2, 1), grid->cell(3, 1) })
                     .join(QLatin1Char('|')),
            starters.last());
    }

    // Files of other shapes; a file without starters leaves label and fields as they were.
    void fileShapes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<bool>("next");
        QTest::addColumn<QString>("fields");
        const QString untouched = QStringLiteral("|Alt||");
        QTest::newRow("blank line before the header")
            << QByteArray("\r\nNr.\tTeam\tOrt\n3\tBlau\n\n4\tGelb\tOst") << "1 von 2"
            << QStringList { "3", "4" } << true << "3|Blau||";
        QTest::newRow("one line") << QByteArray("5\t\tX") << "1 von 1" << QStringList { "5" } << false
                                  << "5|X||";
        QTest::newRow("lower-case header words are a starter")
            << QByteArray("team\tort\r\n") << "1 von 1" << QStringList { "team" } << false << "team|ort||";
        QTest::newRow("no lines") << QByteArray() << "0 von 0" << QStringList() << false << untouched;
        QTest::newRow("blank lines only")
            << QByteArray("\r\n\r\n") << "0 von 0" << QStringList() << false << untouched;
        QTest::newRow("header only") << QByteArray("Nr.\tTeam\tOrt\r\n") << "0 von 0" << QStringList()
                                     << false << untouched;
    }
    void fileShapes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, label);
        QFETCH(QStringList, choices);
        QFETCH(bool, next);
        QFETCH(QString, fields);
        MainWindowFixture f;
        f.open();
        f.window->controls().ePferd->setText(QStringLiteral("Alt"));
        load(f, QStringLiteral("starter.txt"), bytes);
        QCOMPARE(::label(f), label);
        QCOMPARE(::choices(f), choices);
        QVERIFY(!enabled(f, "sb1m"));
        QCOMPARE(enabled(f, "sb1p"), next);
        QCOMPARE(::fields(f), fields);
        QVERIFY(f.fake.prompts.errors.isEmpty());
    }

    // A file without starters replaces the list: no choices, no stepping, what is shown stays.
    void emptyFileAfterAList()
    {
        MainWindowFixture f;
        f.open();
        load(f, QStringLiteral("starter.txt"), exampleList(false));
        load(f, QStringLiteral("empty.txt"), QByteArray());
        QCOMPARE(label(f), QStringLiteral("1 von 2"));
        QCOMPARE(fields(f), QStringLiteral("7|Team Nord |Kiel|Gruppe A"));
        QVERIFY(choices(f).isEmpty());
        QVERIFY(!enabled(f, "sb1m"));
        QVERIFY(!enabled(f, "sb1p"));
    }

    // A file that cannot be opened is reported and the list stays; a cancelled dialog changes nothing.
    void unopenableFileAndCancel()
    {
        MainWindowFixture f;
        f.open();
        load(f, QStringLiteral("starter.txt"), exampleList(false));
        click(f, "sb1p");

        const QString missing = f.folder.filePath(QStringLiteral("fehlt.txt"));
        f.fake.prompts.fileNames.push_back(missing);
        click(f, "bDB");
        QCOMPARE(f.fake.prompts.errors.size(), 1);
        QVERIFY2(
            f.fake.prompts.errors[0].startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(missing)),
            qPrintable(f.fake.prompts.errors[0]));
        QVERIFY(f.fake.prompts.errors[0].size()
            > QStringLiteral("Cannot open file \"%1\". ").arg(missing).size());

        click(f, "bDB"); // cancelled
        QCOMPARE(f.fake.prompts.openDialogs, 3);
        QCOMPARE(f.fake.prompts.errors.size(), 1);
        QCOMPARE(label(f), QStringLiteral("2 von 2"));
        QCOMPARE(choices(f), QStringList({ "7", "  12" }));
        click(f, "sb1m");
        QCOMPARE(fields(f), QStringLiteral("7|Team Nord |Kiel|Gruppe A"));
    }

    // Choosing a start number makes its line current; the entry of the k-th line of the last file.
    void choosingAnEntry()
    {
        MainWindowFixture f;
        f.open();
        load(f, QStringLiteral("a.txt"), "1\tRot\n2\tBlau\n3\tGelb\tOst\tGruppe C\n");
        choose(f, 2);
        QCOMPARE(label(f), QStringLiteral("3 von 3"));
        QCOMPARE(fields(f), QStringLiteral("3|Gelb|Ost|Gruppe C"));
        QVERIFY(enabled(f, "sb1m"));
        QVERIFY(!enabled(f, "sb1p"));

        // The same entry again fills the fields anew over what was typed.
        f.window->controls().ePferd->setText(QStringLiteral("getippt"));
        choose(f, 2);
        QCOMPARE(fields(f), QStringLiteral("3|Gelb|Ost|Gruppe C"));

        choose(f, 1);
        QCOMPARE(label(f), QStringLiteral("2 von 3"));
        QVERIFY(enabled(f, "sb1m"));
        QVERIFY(enabled(f, "sb1p"));

        load(f, QStringLiteral("b.txt"), "8\tGrau\n9\tWeiss\n");
        QCOMPARE(choices(f), QStringList({ "8", "9" }));
        choose(f, 1);
        QCOMPARE(label(f), QStringLiteral("2 von 2"));
        QCOMPARE(fields(f), QStringLiteral("9|Weiss||"));
    }

    // Enter in a competitor or title field goes on to TIMER, or to START without a countdown, and
    // does nothing while a run is under way.
    void enterInTheFields_data()
    {
        QTest::addColumn<int>("timer");
        QTest::addColumn<bool>("runUnderWay");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("focus");
        QTest::newRow("team, countdown") << 60 << false << "ePferd"
                                         << "bTimer";
        QTest::newRow("place, countdown") << 60 << false << "editStartN"
                                          << "bTimer";
        QTest::newRow("team leader, no countdown") << 0 << false << "eVerein"
                                                   << "bSTART";
        QTest::newRow("title, no countdown") << 0 << false << "eFText1"
                                             << "bSTART";
        QTest::newRow("team, run under way") << 60 << true << "ePferd"
                                             << "ePferd";
        QTest::newRow("team, run under way, no countdown") << 0 << true << "ePferd"
                                                           << "ePferd";
    }
    void enterInTheFields()
    {
        QFETCH(int, timer);
        QFETCH(bool, runUnderWay);
        QFETCH(QString, field);
        QFETCH(QString, focus);
        MainWindowFixture f;
        f.fake.settings.setExists(true);
        for (const char* name : { "Port1", "Alg1", "Port2", "Alg2" })
            f.fake.settings.values.insert(QLatin1String(name), 0);
        f.fake.settings.values.insert(QStringLiteral("Timer"), timer);
        f.open();
        if (runUnderWay)
            f.key(Qt::Key_F5);
        auto* edit = f.find<QLineEdit>(field.toLatin1().constData());
        edit->setFocus();
        edit->setText(QStringLiteral("Rot"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(edit->text(), QStringLiteral("Rot"));
        QCOMPARE(f.phase(), runUnderWay ? RunPhase::Running : RunPhase::Idle);
    }

    // The reset steps on to the next starter; after the last one the fields stay empty.
    void resetStepsToTheNextStarter()
    {
        MainWindowFixture f;
        f.open();
        load(f, QStringLiteral("starter.txt"), exampleList(false));
        const auto runAndReset = [&f] {
            f.key(Qt::Key_F5);
            f.advance(1000);
            f.key(Qt::Key_F9);
            f.key(Qt::Key_F12);
            QTest::mouseClick(f.window->controls().bRESET, Qt::LeftButton);
        };
        runAndReset();
        QCOMPARE(f.window->controls().SortGrid1->cell(1, 1), QStringLiteral("Team Nord "));
        QCOMPARE(label(f), QStringLiteral("2 von 2"));
        QCOMPARE(fields(f), QStringLiteral("12|Team Sued|Lübeck|"));
        QVERIFY(!enabled(f, "sb1p"));

        runAndReset();
        QCOMPARE(label(f), QStringLiteral("2 von 2"));
        QCOMPARE(fields(f), QStringLiteral("|||"));
    }
    // A long list's position fits its label: "9999 von 9999".
    void longListPositionFits()
    {
#ifdef Q_OS_WIN
        QSKIP("measured with the fonts of the Linux desktop; under Wine the program's fonts are Wine's "
              "stand-ins");
#endif
        MainWindowFixture f;
        f.open();
        QByteArray lines;
        for (int i = 1; i <= 9999; ++i)
            lines += QByteArray::number(i) + "\tTeam\r\n";
        load(f, QStringLiteral("starter.txt"), lines);
        f.window->starters().cbStartNCloseUp(9998);
        const QLabel* position = f.window->controls().LabelBase;
        QCOMPARE(position->text(), QStringLiteral("9999 von 9999"));
        QVERIFY(QFontMetrics(position->font()).horizontalAdvance(position->text()) <= position->width());
    }

    // Duplicate start numbers (a rider with two horses): only a pick from the open list chooses a
    // line. Losing the focus, Enter, the arrow keys and the wheel in the closed field, and typing a
    // number that begins another one, leave the position and the fields as they are.
    void onlyTheOpenListChooses()
    {
        MainWindowFixture f;
        f.open();
        load(f, QStringLiteral("starter.txt"),
            "7\tErste Sieben\r\n8\tAcht\r\n7\tZweite Sieben\r\n12\tZwoelf\r\n");
        QComboBox* box = f.window->controls().cbStartN;
        click(f, "sb1p");
        click(f, "sb1p");
        QCOMPARE(label(f), QStringLiteral("3 von 4"));
        QCOMPARE(fields(f), QStringLiteral("7|Zweite Sieben||"));

        box->setFocus();
        f.key(Qt::Key_Return);
        f.key(Qt::Key_Up);
        f.key(Qt::Key_Down);
        f.key(Qt::Key_PageUp);
        QWheelEvent wheel(QPointF(10, 10), box->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
        f.window->controls().ePferd->setFocus(); // the focus leaves the field
        QCOMPARE(label(f), QStringLiteral("3 von 4"));
        QCOMPARE(fields(f), QStringLiteral("7|Zweite Sieben||"));

        // A typed number is not completed from the list and chooses nothing.
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClick(box, Qt::Key_1);
        QCOMPARE(box->currentText(), QStringLiteral("1"));
        f.key(Qt::Key_Return);
        f.window->controls().ePferd->setFocus();
        QCOMPARE(box->currentText(), QStringLiteral("1"));
        QCOMPARE(label(f), QStringLiteral("3 von 4"));

        // The run is credited to the line shown, not to the first 7.
        click(f, "sb1m");
        f.key(Qt::Key_F5);
        f.advance(1000);
        f.key(Qt::Key_F9);
        f.key(Qt::Key_F12);
        QCOMPARE(f.window->controls().SortGrid1->cell(1, 1), QStringLiteral("Acht"));

        // Picking the second 7 from the open list chooses exactly that line.
        choose(f, 2);
        QCOMPARE(label(f), QStringLiteral("3 von 4"));
        QCOMPARE(fields(f), QStringLiteral("7|Zweite Sieben||"));
        choose(f, 0);
        QCOMPARE(label(f), QStringLiteral("1 von 4"));
        QCOMPARE(fields(f), QStringLiteral("7|Erste Sieben||"));
    }
};

QTEST_MAIN(TestStarterList)
#include "TestStarterList.moc"
