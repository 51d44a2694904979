// The exports to the office programs and the clipboard from the real main window, with an
// office that answers when the test says so: what is handed on, the busy cursor while the office
// works and the program going on meanwhile, and what the operator is told when it fails.
#include "../MainWindowFixture.h"

#include "SortGrid.h"
#include "results/OfficeExport.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTime>
#include <QToolButton>

using namespace kelvaro;

namespace {

const QString HeaderLine
    = QStringLiteral("Nr.\tTeam\tOrt\tTeamer\tZ.-Pkt\tStraf\tHind.\tPunkte\tZeit\tPlatz\r\n");

// Enters one run: start number, team, START, the clock moves on, STOPP, EINTRAGEN.
void enter(MainWindowFixture& f, const QString& nr, const QString& team, quint32 ms)
{
    MainControls& ui = f.window->controls();
    ui.cbStartN->setEditText(nr);
    ui.ePferd->setText(team);
    f.key(Qt::Key_F5);
    f.advance(ms);
    f.key(Qt::Key_F9);
    f.key(Qt::Key_F12);
}

bool busyCursor()
{
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

// A document's absolute path as the save dialog gives it: from the current drive on Windows.
QString document()
{
    return QDir::rootPath() + QStringLiteral("ablage/lauf.doc");
}

} // namespace

class TestOfficeExport : public QObject {
    Q_OBJECT

    // A window with the template beside the program and two runs in the table.
    void openWithRuns(MainWindowFixture& f, bool withTemplate = true)
    {
        QVERIFY(QDir().mkpath(f.paths.programFolder));
        if (withTemplate) {
            // The head of a Word 97 document is all the program looks at before the office.
            QFile doc(f.paths.wordTemplate());
            QVERIFY(doc.open(QIODevice::WriteOnly));
            QVERIFY(doc.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0')) > 0);
        }
        f.open();
        enter(f, QStringLiteral("7"), QStringLiteral("Team Nord"), 65230);
        enter(f, QStringLiteral("3"), QStringLiteral("Rot;Blau"), 58100);
    }

private slots:
    void init()
    {
        // The Word button's document lands in the working folder, a fresh one for every test.
        QVERIFY(m_workDir.renew());
    }

    void wordButtonHandsTheTableToTheWordProcessor()
    {
        MainWindowFixture f;
        openWithRuns(f);
        QToolButton* word = f.find<QToolButton>("sbWord");
        QVERIFY(word->isEnabled());
        QCOMPARE(word->toolTip(), QStringLiteral("Datei in MS Word (Strg+W)"));
        word->click();

        QCOMPARE(f.fake.office.wordJobs.size(), 1);
        const OfficePrograms::WordJob job = f.fake.office.wordJobs[0];
        QCOMPARE(job.templatePath, f.paths.wordTemplate());
        QVERIFY(job.keepOpen);
        QCOMPARE(job.columns, 10);
        // The stamp's name without a folder lands in the working folder.
        QCOMPARE(QFileInfo(job.fileName).absolutePath(), QDir::current().absolutePath());
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d\\.doc$"))
                     .match(QFileInfo(job.fileName).fileName())
                     .hasMatch(),
            qPrintable(job.fileName));
        QCOMPARE(job.text,
            HeaderLine + "3\tRot;Blau\t\t\t0\t0\t0\t0\t58,10\t1\r\n"
                + "7\t\"Team Nord\"\t\t\t0\t0\t0\t0\t65,23\t2\r\n");

        // While the office works the mouse shows it, and the operator times the next run.
        QVERIFY(busyCursor());
        f.key(Qt::Key_F5);
        QCOMPARE(f.phase(), RunPhase::Running);
        QVERIFY(f.window->controls().Clock->isActive());
        f.advance(1500);
        f.key(Qt::Key_F9);
        QCOMPARE(f.phase(), RunPhase::Stopped);

        f.fake.office.finish();
        QVERIFY(!busyCursor());
        QVERIFY(f.fake.prompts.errors.isEmpty());
        QVERIFY(word->isEnabled());
    }

    void wordFailuresAreReported_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("told");
        QTest::newRow("button") << 0
                                << QStringLiteral("Die Übergabe an die Textverarbeitung ist fehlgeschlagen.");
        QTest::newRow("save dialog") << 1
                                     << QStringLiteral(
                                            "Das Protokoll wurde nicht als Word-Dokument gespeichert:\n")
                + document();
    }
    void wordFailuresAreReported()
    {
        QFETCH(int, mode);
        QFETCH(QString, told);
        MainWindowFixture f;
        openWithRuns(f);
        f.window->office().WordExport(mode, document());
        QCOMPARE(f.fake.office.wordJobs.size(), 1);
        QCOMPARE(f.fake.office.wordJobs[0].fileName, document());
        QCOMPARE(f.fake.office.wordJobs[0].keepOpen, mode == 0);

        f.fake.office.finish(QStringLiteral("LibreOffice wurde nicht gefunden."));
        QCOMPARE(f.fake.prompts.errors,
            QStringList { told + QStringLiteral("\n\nLibreOffice wurde nicht gefunden.") });
        QVERIFY(!busyCursor());
        // The Word button stays off until the protocol buttons are next updated.
        QToolButton* word = f.find<QToolButton>("sbWord");
        QVERIFY(!word->isEnabled());
        enter(f, QStringLiteral("9"), QStringLiteral("Grün"), 70000);
        QVERIFY(word->isEnabled());
    }

    void savingWithoutTemplateIsReported()
    {
        MainWindowFixture f;
        openWithRuns(f, false);
        f.window->office().WordExport(1, document());
        QVERIFY(f.fake.office.wordJobs.isEmpty());
        QCOMPARE(f.fake.prompts.errors.size(), 1);
        QVERIFY(f.fake.prompts.errors[0].startsWith(
            QStringLiteral("Das Protokoll wurde nicht als Word-Dokument gespeichert:\n") + document()));
        QVERIFY(f.fake.prompts.errors[0].endsWith(
            QStringLiteral("Die Word-Vorlage fehlt: ") + f.paths.wordTemplate()));
        QVERIFY(!busyCursor());
    }

    void templateThatCannotWorkIsNamedAtOnce_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("told");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("kein Word-Dokument (sie ist leer).");
        QTest::newRow("not a document")
            << QByteArray("Hallo, ich bin keine Vorlage.") << QStringLiteral("kein Word-Dokument.");
    }
    void templateThatCannotWorkIsNamedAtOnce()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, told);
        MainWindowFixture f;
        openWithRuns(f);
        QFile doc(f.paths.wordTemplate());
        QVERIFY(doc.open(QIODevice::WriteOnly | QIODevice::Truncate));
        doc.write(content);
        doc.close();
        f.find<QToolButton>("sbWord")->click();
        QVERIFY(f.fake.office.wordJobs.isEmpty());
        QCOMPARE(f.fake.prompts.errors.size(), 1);
        QVERIFY2(f.fake.prompts.errors[0].endsWith(QStringLiteral("Die Word-Vorlage ")
                     + f.paths.wordTemplate() + QStringLiteral(" ist besch\u00E4digt oder ") + told),
            qPrintable(f.fake.prompts.errors[0]));
        QVERIFY(!busyCursor());
    }

    void secondWordExportInTheSameMinuteGetsAFreeName()
    {
        // Three exports within one minute of the clock.
        QTRY_VERIFY_WITH_TIMEOUT(QTime::currentTime().second() < 50, 15000);
        MainWindowFixture f;
        openWithRuns(f);
        QToolButton* word = f.find<QToolButton>("sbWord");
        word->click();
        word->click(); // the first is still being written
        QCOMPARE(f.fake.office.wordJobs.size(), 2);
        const QString first = f.fake.office.wordJobs[0].fileName;
        QVERIFY(first.endsWith(QStringLiteral(".doc")));
        const QString stamp = first.chopped(4);
        QCOMPARE(f.fake.office.wordJobs[1].fileName, stamp + QStringLiteral("-2.doc"));
        f.fake.office.finish();
        f.fake.office.finish();
        // Both written now: the next one takes the next free name.
        for (const QString& written : { first, stamp + QStringLiteral("-2.doc") }) {
            QFile file(written);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        word->click();
        QCOMPARE(f.fake.office.wordJobs[2].fileName, stamp + QStringLiteral("-3.doc"));
        f.fake.office.finish();
        QVERIFY(f.fake.prompts.errors.isEmpty());
    }

    void sheetButton()
    {
        MainWindowFixture f;
        openWithRuns(f);
        QToolButton* sheet = f.find<QToolButton>("sbExcel");
        QCOMPARE(sheet->toolTip(), QStringLiteral("Datei in MS Excel (Strg+T)"));
        sheet->click();
        QCOMPARE(f.fake.office.sheets.size(), 1);
        const QVector<QStringList> cells = f.fake.office.sheets[0];
        QCOMPARE(cells.size(), 3);
        QCOMPARE(cells[0],
            (QStringList {
                "Nr.", "Team", "Ort", "Teamer", "Z.-Pkt", "Straf", "Hind.", "Punkte", "Zeit", "Platz" }));
        QCOMPARE(cells[2], (QStringList { "7", "Team Nord", "", "", "0", "0", "0", "0", "65.23", "2" }));
        QVERIFY(busyCursor());
        f.fake.office.finish(
            QStringLiteral("LibreOffice: Schritt \u201EZellen schreiben\u201C fehlgeschlagen."));
        QVERIFY(!busyCursor());
        QCOMPARE(f.fake.prompts.errors,
            QStringList {
                QStringLiteral("Die Übergabe an die Tabellenkalkulation ist fehlgeschlagen.\n\n"
                               "LibreOffice: Schritt \u201EZellen schreiben\u201C fehlgeschlagen.") });
        // The table is unchanged by any export.
        QCOMPARE(f.window->controls().SortGrid1->cell(8, 2), QStringLiteral("65,23"));
    }

    void copyAllPutsTheTableOnTheClipboard()
    {
        MainWindowFixture f;
        openWithRuns(f);
        QAction* copy = f.find<QAction>("Copy1");
        QCOMPARE(copy->text(), QStringLiteral("Alles kopieren"));
        QVERIFY(f.window->controls().PopupMenu1->actions().contains(copy));
        copy->trigger();
        QCOMPARE(QApplication::clipboard()->text(),
            HeaderLine + "3\t\"Rot;Blau\"\t\t\t0\t0\t0\t0\t58,10\t1\r\n"
                + "7\tTeam Nord\t\t\t0\t0\t0\t0\t65,23\t2\r\n");
    }

    void windowClosedWhileTheOfficeWorks()
    {
        MainWindowFixture f;
        openWithRuns(f);
        f.find<QToolButton>("sbExcel")->click();
        QVERIFY(busyCursor());
        f.close();
        QVERIFY(!busyCursor());
        f.fake.office.finish(); // its report goes nowhere
        QVERIFY(f.fake.prompts.errors.isEmpty());
    }

private:
    FreshWorkingFolder m_workDir;
};

QTEST_MAIN(TestOfficeExport)
#include "TestOfficeExport.moc"
