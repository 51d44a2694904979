// The results journal on the real main window: after an unclean end the last session's table comes
// back on "Ja", exactly as it was shown, and is kept aside on "Nein"; a clean end asks nothing.
#include "../MainWindowFixture.h"

#include "FileSizeLimit.h"

#include "ColorButton.h"
#include "SortGrid.h"
#include "results/ResultsProtocol.h"
#include "results/SessionJournal.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>

using namespace kelvaro;

namespace {

// Builds the expected question word for word, with the singular for one run: 1 gives "Ihre 1 Lauf
// wiederherstellen?", 2 gives "Ihre 2 Läufe wiederherstellen?". The line break matters, because
// the damage test compares only the second line.
QString restoreQuestion(int runs)
{
    return QStringLiteral("Die letzte Sitzung wurde nicht normal beendet.\nIhre %1 wiederherstellen?")
        .arg(runs == 1 ? QStringLiteral("1 Lauf") : QStringLiteral("%1 Läufe").arg(runs));
}

// Drives one whole run by keyboard as an operator would, so the journal is written by the
// program's own path. F5 starts the run, the clock moves on by ms, F9 and F12 finish it and the
// reset readies the window for the next call. The window must be open already.
void enter(MainWindowFixture& f, const QString& nr, int ms)
{
    MainControls& ui = f.window->controls();
    ui.cbStartN->setEditText(nr);
    f.key(Qt::Key_F5);
    f.advance(quint32(ms));
    f.key(Qt::Key_F9);
    f.key(Qt::Key_F12);
    ui.bRESET->click();
}

// A file that cannot be opened gives the same empty result as an empty one.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncating keeps the tail of a longer, older journal from surviving behind a shorter image. The
// file is closed on return, so a window opened afterwards reads all the bytes. A failing QVERIFY
// leaves only this helper, not the calling test.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// What the operator sees, in display order: equality covers the order of the rows as well as their
// cells, so a lost sort counts as a difference.
struct Shown {
    QVector<QStringList> rows;
    QString title1;
    QString title2;
    bool operator==(const Shown&) const = default;
};

Shown shown(TFormMain& window)
{
    MainControls& ui = window.controls();
    return { ui.SortGrid1->dataRows(), ui.eFText1->text(), ui.eFText2->text() };
}

// QCOMPARE finds this overload through the type's namespace and prints both sides with it on a
// mismatch. QtTest frees the result with delete[], hence qstrdup instead of a pointer into the
// temporary.
char* toString(const Shown& s)
{
    QStringList lines { s.title1, s.title2 };
    for (const QStringList& row : s.rows)
        lines << row.join('|');
    return qstrdup(qPrintable(lines.join('\n')));
}

} // namespace

class TestSessionJournal : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and each data row. The whole folder goes, so no
    // journal of an earlier test can raise a question in the next one.
    void init()
    {
        m_journal = SessionJournal::journalPath(QStringLiteral("kelvaro"));
        QDir(QFileInfo(m_journal).absolutePath()).removeRecursively();
    }

    // A session as an operator has it: entries, a correction in place, a header sort, a delete and
    // the title lines. What the disk holds after each step is what a kill leaves behind.
    void restoresWhatAKillLeaves()
    {
        // Parallel lists: images[i] is the journal on disk at the moment the window showed
        // states[i].
        QList<QByteArray> images;
        QList<Shown> states;
        {
            MainWindowFixture f;
            TFormMain& window = f.open();
            window.journal().begin();
            QVERIFY(window.journal().isJournaling());
            QVERIFY(f.fake.prompts.questions.isEmpty());
            MainControls& ui = window.controls();
            // Reads the file while the window is still open, so a change that had not yet reached
            // the disk would be missing from the image.
            auto snap = [&] {
                images << fileBytes(m_journal);
                states << shown(window);
            };
            ui.eFText1->setText("Kreismeisterschaft");
            enter(f, "7", 65230);
            snap();
            enter(f, "12", 58100);
            enter(f, "3", 71480);
            snap();
            // The tab is deliberate: it must come back inside one cell, although tabs also stand
            // between the values in the journal.
            ui.SortGrid1->setCell(1, 2, "Nord\tWest"); // an in-place correction
            ui.eFText2->setText("2. Lauf");
            snap();
            ui.SortGrid1->sortBy(0, SortGrid::SortDirection::Descending);
            snap();
            ui.SortGrid1->selectRow(1);
            // The answer has to be waiting before the delete asks. Two of the three runs remain.
            f.fake.prompts.answers = { true };
            window.results().StrokadeleteClick();
            snap();
        }
        // Destroying the window marks the journal as closed. The images were all taken before
        // that, so each still looks like an unclean end.
        QVERIFY(journal::read(fileBytes(m_journal)).closed);

        for (int i = 0; i < images.size(); ++i) {
            writeBytes(m_journal, images[i]);
            MainWindowFixture f;
            TFormMain& window = f.open();
            f.fake.prompts.answers = { true };
            window.journal().begin();
            // Comparing the whole list checks the wording and that it was asked just once. The
            // five images ask for 1, 3, 3, 3 and 2 runs.
            QCOMPARE(f.fake.prompts.questions, QStringList { restoreQuestion(states[i].rows.size()) });
            QCOMPARE(shown(window), states[i]);
            QVERIFY(window.controls().sbSave->isEnabled());
            QVERIFY(window.journal().keptAside().isEmpty());
            // The restored session goes on journaling.
            enter(f, "40", 90000);
            // The journal must hold the restored rows as well as the new run, or a second kill
            // would lose them.
            QCOMPARE(journal::read(fileBytes(m_journal)).table.rows, window.controls().SortGrid1->dataRows());
        }
    }

    void noKeepsTheOldJournalAside()
    {
        QByteArray image;
        {
            MainWindowFixture f;
            f.open().journal().begin();
            enter(f, "7", 65230);
            image = fileBytes(m_journal);
        }
        // The first window has closed its journal by now; writing the image back undoes that clean
        // end.
        writeBytes(m_journal, image);
        MainWindowFixture f;
        TFormMain& window = f.open();
        f.fake.prompts.answers = { false };
        window.journal().begin();
        QCOMPARE(f.fake.prompts.questions, QStringList { restoreQuestion(1) });
        // An empty table still has one data row, made of ten empty cells.
        QCOMPARE(window.controls().SortGrid1->dataRows(), QVector<QStringList> { QStringList(10) });
        const QString aside = window.journal().keptAside();
        QVERIFY(QFileInfo(aside).fileName().startsWith("kelvaro-"));
        QCOMPARE(fileBytes(aside), image);
        QVERIFY(window.journal().isJournaling());
    }

    void cleanEndOrEmptyTableAsksNothing()
    {
        {
            // Leaving this block is the clean end. No image is written back here, so the next
            // window finds the closed journal.
            MainWindowFixture f;
            f.open().journal().begin();
            enter(f, "7", 65230);
        }
        MainWindowFixture f;
        TFormMain& window = f.open();
        window.journal().begin();
        QVERIFY(f.fake.prompts.questions.isEmpty());
        QCOMPARE(window.controls().SortGrid1->rowCount(), 2);
        QVERIFY(window.journal().keptAside().isEmpty());
    }

    void cutOffLastRecordRestoresWhatCameBefore()
    {
        Shown before;
        QByteArray image;
        {
            MainWindowFixture f;
            TFormMain& window = f.open();
            window.journal().begin();
            enter(f, "7", 65230);
            enter(f, "12", 58100);
            before = shown(window);
            enter(f, "3", 50000);
            image = fileBytes(m_journal);
        }
        // The search starts before the final line break and finds the one ahead of the last
        // record. That break and 19 bytes of the record stay: with 200 bytes and the break at 149,
        // 31 are cut and 169 remain. The last record must be the one for run 3.
        image.chop(image.size() - image.lastIndexOf('\n', image.size() - 2) - 20);
        writeBytes(m_journal, image);
        MainWindowFixture f;
        TFormMain& window = f.open();
        f.fake.prompts.answers = { true };
        window.journal().begin();
        QCOMPARE(shown(window), before);
    }

    void foreignFileIsKeptNotRead()
    {
        // init() removed the folder, and QFile does not create missing folders.
        QDir().mkpath(QFileInfo(m_journal).absolutePath());
        writeBytes(m_journal, "Nr.\tTeam\r\n1\tRot\r\n");
        MainWindowFixture f;
        TFormMain& window = f.open();
        window.journal().begin();
        QVERIFY(f.fake.prompts.questions.isEmpty());
        QCOMPARE(fileBytes(window.journal().keptAside()), QByteArray("Nr.\tTeam\r\n1\tRot\r\n"));
        QVERIFY(window.journal().isJournaling());
    }

    void secondWindowDoesNotTouchTheJournal()
    {
        // This window must outlive the second one, since the test is about both being open at
        // once.
        MainWindowFixture first;
        first.open().journal().begin();
        enter(first, "7", 65230);
        const QByteArray image = fileBytes(m_journal);

        MainWindowFixture second;
        TFormMain& window = second.open();
        window.journal().begin();
        QVERIFY(!window.journal().isJournaling());
        QCOMPARE(second.fake.prompts.errors.size(), 1);
        QVERIFY(second.fake.prompts.errors[0].contains("anderen laufenden kelvaro"));
        // The run goes through the second window as usual, yet the first window's journal must not
        // change by a byte.
        enter(second, "9", 50000);
        QCOMPARE(fileBytes(m_journal), image);
    }

    void fullDiskIsToldOnceAndRepaired()
    {
        KELVARO_NEEDS_FILE_SIZE_LIMIT();
        MainWindowFixture f;
        TFormMain& window = f.open();
        window.journal().begin();
        enter(f, "7", 65230);
        {
            // Leaves room for 20 more bytes, too few for the next run. The limit lasts as long as
            // this object, so the end of the block makes room again.
            const FileSizeLimit full(QFileInfo(m_journal).size() + 20);
            enter(f, "12", 58100);
            enter(f, "3", 71480);
            // Lets a message that waits in the event loop appear before the errors are counted.
            QCoreApplication::processEvents();
        }
        QCOMPARE(window.controls().SortGrid1->rowCount(), 4);
        QCOMPARE(f.fake.prompts.errors.size(), 1);
        QVERIFY(f.fake.prompts.errors[0].startsWith("Das Ergebnisjournal kann nicht geschrieben werden:"));
        QVERIFY2(f.fake.prompts.errors[0].contains("Kein Platz mehr auf dem Datenträger"),
            qPrintable(f.fake.prompts.errors[0]));
        enter(f, "5", 80000);
        // One run entered with room again must bring the two that failed to the disk as well.
        QCOMPARE(journal::read(fileBytes(m_journal)).table.rows, window.controls().SortGrid1->dataRows());
        QCOMPARE(f.fake.prompts.errors.size(), 1);
    }

    // A byte damaged on the disk costs the run it belongs to, is told with the count, and the
    // damaged journal is kept beside the new one.
    void damagedJournalIsReadToTheLastRunAndKept_data()
    {
        QTest::addColumn<QByteArray>("at");
        QTest::addColumn<int>("restored");
        QTest::addColumn<QString>("told");
        QTest::newRow("first line") << QByteArray("kelvaro-journal") << 3
                                    << "alle Läufe darin konnten gelesen";
        // The damaged run lies between two good ones, so reading has to go on behind it to restore
        // both 7 and 3.
        QTest::newRow("the run of a middle change")
            << QByteArray("\t12\t") << 2 << "1 Lauf konnte nicht gelesen";
    }

    void damagedJournalIsReadToTheLastRunAndKept()
    {
        QFETCH(QByteArray, at);
        QFETCH(int, restored);
        QFETCH(QString, told);
        QByteArray image;
        {
            MainWindowFixture f;
            f.open().journal().begin();
            enter(f, "7", 65230);
            enter(f, "12", 58100);
            enter(f, "3", 71480);
            image = fileBytes(m_journal);
        }
        const qsizetype hit = image.indexOf(at) + 1;
        // Flips one bit in the second byte of the match: "e" becomes "g" in the first line, and
        // "12" becomes "32" in the run. The latter is still a plausible start number, so the
        // damage cannot be told from the look of the value.
        image[hit] = image[hit] ^ 0x02;
        writeBytes(m_journal, image);

        MainWindowFixture f;
        TFormMain& window = f.open();
        f.fake.prompts.answers = { true };
        window.journal().begin();
        QCOMPARE(f.fake.prompts.questions.size(), 1);
        const QString question = f.fake.prompts.questions[0];
        QVERIFY2(question.contains(told), qPrintable(question));
        // Only the closing line is fixed here; the text before it depends on the damage.
        QVERIFY(question.endsWith(restoreQuestion(restored).section('\n', 1)));
        const QString aside = window.journal().keptAside();
        QVERIFY(question.contains(QDir::toNativeSeparators(aside)));
        QCOMPARE(fileBytes(aside), image);
        QCOMPARE(window.controls().SortGrid1->rowCount(), restored + 1); // and the row for the next entry
        QVERIFY(window.journal().isJournaling());
        QCOMPARE(journal::read(fileBytes(m_journal)).table.rows, window.controls().SortGrid1->dataRows());
    }

    // A full disk at the start still brings the last session back, tells the real reason, and
    // journals again as soon as there is room.
    void fullDiskAtStartStillRestores()
    {
        QByteArray image;
        {
            MainWindowFixture f;
            f.open().journal().begin();
            enter(f, "7", 65230);
            enter(f, "12", 58100);
            image = fileBytes(m_journal);
        }
        writeBytes(m_journal, image);
        MainWindowFixture f;
        TFormMain& window = f.open();
        f.fake.prompts.answers = { true };
        {
            KELVARO_NEEDS_FILE_SIZE_LIMIT();
            // Ten bytes do not even hold the word "kelvaro-journal", so no new journal can be
            // started while the limit lasts.
            const FileSizeLimit full(10);
            window.journal().begin();
            QCoreApplication::processEvents();
        }
        QCOMPARE(f.fake.prompts.questions, QStringList { restoreQuestion(2) });
        QCOMPARE(window.controls().SortGrid1->rowCount(), 3);
        QCOMPARE(f.fake.prompts.errors.size(), 1);
        QVERIFY2(f.fake.prompts.errors[0].contains("Kein Platz mehr auf dem Datenträger"),
            qPrintable(f.fake.prompts.errors[0]));
        QCOMPARE(fileBytes(m_journal), image); // the old journal is still whole
        // This run is the occasion for trying again; afterwards the journal must hold all three.
        enter(f, "3", 71480);
        QVERIFY(window.journal().isJournaling());
        QCOMPARE(journal::read(fileBytes(m_journal)).table.rows, window.controls().SortGrid1->dataRows());
    }

    void unwritableDataFolderIsTold()
    {
#ifdef Q_OS_WIN
        QSKIP("the data folder is moved with XDG_DATA_HOME, which Windows does not read");
#endif
        QTemporaryDir dir;
        const QString file = dir.filePath("not-a-folder");
        // A plain file stands where the data folder should be, so creating folders below it fails
        // even for a user whom permissions would not stop.
        QFile(file).open(QIODevice::WriteOnly);
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", file.toLocal8Bit());
        MainWindowFixture f;
        TFormMain& window = f.open();
        window.journal().begin();
        // Put back before the first check, because a failing check returns at once and would leave
        // the later tests with the wrong folder.
        qputenv("XDG_DATA_HOME", saved);
        QCoreApplication::processEvents();
        QVERIFY(!window.journal().isJournaling());
        QCOMPARE(f.fake.prompts.errors.size(), 1);
        QVERIFY(f.fake.prompts.errors[0].startsWith("Das Ergebnisjournal kann nicht geschrieben werden:"));
        enter(f, "7", 65230);
        // Column 0 of the first data row: without a journal, runs still reach the table.
        QCOMPARE(window.controls().SortGrid1->cell(0, 1), QStringLiteral("7"));
    }

private:
    QString m_journal;
};

// All tests share this one process and application object. The .moc include below is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestSessionJournal)
#include "TestSessionJournal.moc"
