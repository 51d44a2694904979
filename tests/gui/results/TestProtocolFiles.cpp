// Saving, loading and clearing the results protocol on the real main window with scripted dialogs:
// the save dialog by file type, the questions before replacing or clearing, and failures that lose
// nothing.
#include "../MainWindowFixture.h"

#include "FileSizeLimit.h"

#include "ColorButton.h"
#include "SortGrid.h"
#include "protocol/ProtocolFile.h"
#include "results/ProtocolFiles.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolButton>

using namespace kelvaro;

namespace {

// Enters one timed run as the operator does: start number, team, START, the clock runs, STOPP, F12.
void enter(MainWindowFixture& f, const QString& nr, int ms, const QString& team = {})
{
    MainControls& ui = f.window->controls();
    ui.cbStartN->setEditText(nr);
    ui.ePferd->setText(team);
    // The fake clock sets the time exactly: advancing 65230 ms between F5 and F9 puts 65,23 in the
    // table. F12 must come after F9, as it enters the stopped run.
    f.key(Qt::Key_F5);
    f.advance(quint32(ms));
    f.key(Qt::Key_F9);
    f.key(Qt::Key_F12);
    ui.bRESET->click();
}

// Joins one column from row 1 down, as row 0 is the header. Two runs give "12|7"; a table with one
// empty row gives an empty string.
QString column(const SortGrid* grid, int col)
{
    QStringList texts;
    for (int row = 1; row < grid->rowCount(); ++row)
        texts << grid->cell(col, row);
    return texts.join(QLatin1Char('|'));
}

// A file that cannot be opened reads as empty, so a missing file and an empty one look alike here.
// Callers compare with content that is not empty, which fails in both cases.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held; leaving the function closes it, so the bytes are on disk before
// the caller loads them. A failed QVERIFY returns from this helper only: the test is marked as
// failed, but the caller goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Reads the ten captions from row 0. Together with dataRows() they are what the protocol writers
// need to build the expected bytes.
QStringList header(const SortGrid* grid)
{
    QStringList cells;
    for (int col = 0; col < 10; ++col)
        cells << grid->cell(col, 0);
    return cells;
}

} // namespace

// Each test starts with a new main window whose table holds two ranked runs. The tests queue file
// names, filter indices and answers in the scripted prompts, click the real buttons, then check
// the files, the table and the prompts recorded.
class TestProtocolFiles : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again for each data row, so no row sees the
    // settings or table of another. Number 7 is entered first, but the faster 12 (58,10) ranks
    // above it, hence "12|7" in the checks.
    void init()
    {
        m_f = std::make_unique<MainWindowFixture>();
        m_f->open();
        enter(*m_f, "7", 65230, "Nord");
        enter(*m_f, "12", 58100, "S\u00fcd");
        m_grid = m_f->window->controls().SortGrid1;
    }
    void cleanup() { m_f.reset(); }

    // The type is the position in the save dialog's filter list, counted from 1.
    void savesByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("extension");
        QTest::newRow("1 CSV") << 1 << "csv";
        QTest::newRow("2 Word") << 2 << "doc";
        QTest::newRow("3 web page") << 3 << "html";
        QTest::newRow("4 text file") << 4 << "txt";
    }

    void savesByType()
    {
        QFETCH(int, type);
        QFETCH(QString, extension);
        ScriptedPrompts& prompts = m_f->fake.prompts;
        // A stored type set beforehand shows that the dialog is offered the old setting (3), while
        // the setting afterwards is the type picked.
        m_f->window->settings().FiltInd = 3;
        QTemporaryDir dir;
        if (type == 2) { // the Word document is made from the program's template
            QVERIFY(QDir().mkpath(QFileInfo(m_f->paths.wordTemplate()).absolutePath()));
            QFile templateFile(m_f->paths.wordTemplate());
            QVERIFY(templateFile.open(QIODevice::WriteOnly));
            // The head of a Word 97 document, which the export checks before the office.
            QVERIFY(templateFile.write(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) == 8);
            // The end of this block closes the file, so the whole template is on disk before the
            // click below starts the export.
            templateFile.write("template");
        }
        // The operator picks the type and types a name without extension.
        prompts.fileNames.push_back(dir.filePath("lauf1"));
        // Name and type must be queued before the click: the dialog is answered from them while
        // the click is still being handled.
        prompts.filterIndices.push_back(type);
        m_f->window->controls().sbSave->click();

        QCOMPARE(prompts.saveDialogs, 1);
        QCOMPARE(prompts.offeredFilterIndices, QList<int> { 3 });
        QCOMPARE(prompts.dialogFilters.value(0),
            QStringLiteral("MS Excel (*.csv);;MS Word (*.doc);;Webseite (*.html);;Textdatei (*.txt)"));
        // The proposed name is the stamp of this minute in the documents folder (the home folder
        // where there is none).
        const QString proposed = prompts.dialogPaths.value(0);
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QCOMPARE(QFileInfo(proposed).absolutePath(),
            QDir(QFileInfo(documents).isDir() ? documents : QDir::homePath()).absolutePath());
        QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d$")
                     .match(QFileInfo(proposed).fileName())
                     .hasMatch(),
            qPrintable(proposed));
        QCOMPARE(m_f->window->settings().FiltInd, type);

        // The name was typed without an extension, so the type has to add it: "lauf1" with type 1
        // is saved as lauf1.csv.
        const QString saved = dir.filePath("lauf1." + extension);
        const QByteArray bytes = fileBytes(saved);
        switch (type) {
        case 1:
            // The expected bytes come from the program's own writer, so this checks that the save
            // hands over the right rows and writes them unchanged, not the CSV format itself.
            QCOMPARE(bytes, protocolCsv(header(m_grid), m_grid->dataRows()));
            break;
        case 2: {
            // Saved quietly by the office programs under the chosen name, then closed.
            const QList<OfficePrograms::WordJob>& jobs = m_f->fake.office.wordJobs;
            QCOMPARE(jobs.size(), 1);
            QCOMPARE(jobs[0].fileName, saved);
            QVERIFY(!jobs[0].keepOpen);
            // The fake office holds the job until told to answer. Finishing it here, without a
            // failure text, lets the check for errors below cover the completed export too.
            m_f->fake.office.finish();
            break;
        }
        case 3:
            QVERIFY(bytes.startsWith("<HTML>\r\n"));
            // The ü is the single byte FC, not the two bytes of UTF-8. The literal is split
            // because the "d" would otherwise be read as a further hex digit of the escape.
            QVERIFY(bytes.contains("<td>S\xFC"
                                   "d"));
            // Saving a web page only writes it; nothing is opened through the shell.
            QVERIFY(m_f->fake.shell.opened.isEmpty());
            break;
        default:
            QCOMPARE(bytes, protocolText(header(m_grid), m_grid->dataRows()));
        }
        QVERIFY(prompts.errors.isEmpty());

        // The next save offers the type used last and starts in the folder used last.
        prompts.fileNames.push_back(dir.filePath("lauf2.txt"));
        prompts.filterIndices.push_back(4);
        m_f->window->controls().sbSave->click();
        QCOMPARE(prompts.offeredFilterIndices.value(1), type);
        QCOMPARE(QFileInfo(prompts.dialogPaths.value(1)).absolutePath(), QDir(dir.path()).absolutePath());
        QCOMPARE(fileBytes(dir.filePath("lauf2.txt")), protocolText(header(m_grid), m_grid->dataRows()));
    }

    void cancelledSaveWritesNothing()
    {
        // No file name is queued, so the dialog ends without one. The stored type must then stay
        // as it was.
        m_f->window->settings().FiltInd = 4;
        m_f->window->controls().sbSave->click();
        QCOMPARE(m_f->fake.prompts.saveDialogs, 1);
        QCOMPARE(m_f->window->settings().FiltInd, 4);
        QVERIFY(m_f->fake.prompts.errors.isEmpty());
    }

    void savedTextLoadsBackRanked()
    {
        ScriptedPrompts& prompts = m_f->fake.prompts;
        MainControls& ui = m_f->window->controls();
        QTemporaryDir dir;
        const QString file = dir.filePath("protokoll.txt");
        QVERIFY(m_f->window->files().WriteProtocolText(file));
        const QVector<QStringList> saved = m_grid->dataRows();

        // "Nein" to clearing leaves table and fields.
        ui.ePferd->setText("Wartet");
        // With only one answer queued, the refusal applies to this click alone; the next click
        // gets its own.
        prompts.answers = { false };
        ui.sbCLS->click();
        QCOMPARE(prompts.questions.last(), QStringLiteral("Zeitenprotokoll l\u00f6schen ?"));
        QCOMPARE(m_grid->dataRows(), saved);
        QCOMPARE(ui.ePferd->text(), QStringLiteral("Wartet"));

        prompts.answers = { true };
        ui.sbCLS->click();
        // A cleared table keeps the header and one empty row, so its row count is 2, the same as
        // with a single run. The empty number column below tells the two apart.
        QCOMPARE(m_grid->rowCount(), 2);
        QCOMPARE(column(m_grid, 0), QString());
        QCOMPARE(ui.ePferd->text(), QString());
        QVERIFY(!ui.sbSave->isEnabled());
        QVERIFY(!ui.sbCLS->isEnabled());

        // Loading into an empty table asks nothing; places are computed again.
        QByteArray bytes = fileBytes(file);
        // Changes the winner's place in the file from 1 to 9. The pattern has to match the line
        // end as written, place, tab, CR LF, or the file stays unchanged and the check for "1|2"
        // below proves nothing.
        bytes.replace("\t1\t\r\n", "\t9\t\r\n");
        writeBytes(file, bytes);
        const int questions = int(prompts.questions.size());
        prompts.fileNames.push_back(file);
        ui.sbLoad->click();
        QCOMPARE(prompts.questions.size(), questions);
        // Loading offers text and CSV only, with text first, so the positions differ from those in
        // the save dialog.
        QCOMPARE(prompts.dialogFilters.last(), QStringLiteral("Text file (*.txt);;MS Excel (*.csv)"));
        QCOMPARE(column(m_grid, 0), QStringLiteral("12|7"));
        QCOMPARE(column(m_grid, 1), QStringLiteral("S\u00fcd|Nord"));
        // Each cell of this column comes back as a single space, not as an empty text.
        QCOMPARE(column(m_grid, 2), QStringLiteral(" | "));
        QCOMPARE(column(m_grid, 8), QStringLiteral("58,10|65,23"));
        QCOMPARE(column(m_grid, 9), QStringLiteral("1|2"));
        QVERIFY(ui.sbSave->isEnabled());
        QVERIFY(ui.sbCLS->isEnabled());

        // Over a table with results the operator is asked first; "Nein" keeps it.
        writeBytes(dir.filePath("other.txt"), "99\tFremd\tOrt\tT\t0\t0\t0\t0\t70,00\t1\r\n");
        prompts.fileNames.push_back(dir.filePath("other.txt"));
        prompts.answers = { false };
        ui.sbLoad->click();
        QCOMPARE(prompts.questions.last(), QStringLiteral("Zeitenprotokoll ersetzen ?"));
        QCOMPARE(column(m_grid, 0), QStringLiteral("12|7"));
        // The dialog is given the folder itself as its starting path, not a file in it.
        QCOMPARE(QFileInfo(prompts.dialogPaths.last()).absoluteFilePath(),
            QFileInfo(dir.path()).absoluteFilePath());
        prompts.fileNames.push_back(dir.filePath("other.txt"));
        prompts.answers = { true };
        ui.sbLoad->click();
        QCOMPARE(column(m_grid, 0), QStringLiteral("99"));
        QVERIFY(prompts.errors.isEmpty());
    }

    // The type follows an extension typed, whatever type the dialog offered.
    void typedExtensionChoosesTheType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::newRow("text typed, web page offered") << "lauf.txt" << 4;
        QTest::newRow("CSV typed in capitals, text offered") << "lauf.CSV" << 1;
        QTest::newRow("web page typed, CSV offered") << "lauf.htm" << 3;
    }

    void typedExtensionChoosesTheType()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        ScriptedPrompts& prompts = m_f->fake.prompts;
        m_f->window->settings().FiltInd = 3;
        QTemporaryDir dir;
        prompts.fileNames.push_back(dir.filePath(name));
        // Picks a filter that contradicts the extension typed: type 3 gets 1, type 1 gets 4 and
        // type 4 gets 3. Were they equal, the test could not tell which of the two decided.
        prompts.filterIndices.push_back(type == 3 ? 1 : type == 1 ? 4 : 3);
        m_f->window->controls().sbSave->click();
        // Read under the name exactly as typed: "lauf.CSV" and "lauf.htm" keep their spelling and
        // get no second extension.
        const QByteArray bytes = fileBytes(dir.filePath(name));
        if (type == 4)
            QCOMPARE(bytes, protocolText(header(m_grid), m_grid->dataRows()));
        else if (type == 1)
            QCOMPARE(bytes, protocolCsv(header(m_grid), m_grid->dataRows()));
        else
            QVERIFY(bytes.startsWith("<HTML>"));
        // The setting remembers the type written, not the filter picked in the dialog.
        QCOMPARE(m_f->window->settings().FiltInd, type);
        QVERIFY(prompts.errors.isEmpty());
    }

    // A file without a single line of a start number and a time is no protocol: said, and the
    // table stays.
    void fileWithoutRunsIsNoProtocol_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        QTest::newRow("a web page") << QByteArray(
            "<HTML>\r\n<body>\r\n<td>7</td><td>65,23</td>\r\n</body>\r\n")
                                    << false;
        // The junk holds tabs, semicolons and a line break, so it does split into lines and
        // fields. It also holds a zero byte: the explicit size keeps the bytes after it, and the
        // -1 drops the literal's terminator.
        static const char junk[] = "\x7f"
                                   "ELF\x02\x01\x01\0\0\0\t\x03\x1f\x8b;;\xff\xfe\n\x01\x02";
        QTest::newRow("binary junk") << QByteArray(junk, sizeof junk - 1) << false;
        QTest::newRow("only a header line") << QByteArray("Nr.\tTeam\tOrt\r\n") << false;
        // The counterpart that must load: EL in place of the time still counts as a run.
        QTest::newRow("one eliminated run") << QByteArray("4\tRot\tOrt\tT\t0\t0\t0\t0\tEL\tEL\r\n") << true;
    }

    void fileWithoutRunsIsNoProtocol()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        ScriptedPrompts& prompts = m_f->fake.prompts;
        QTemporaryDir dir;
        const QString name = dir.filePath("lauf.txt");
        writeBytes(name, bytes);
        const QVector<QStringList> table = m_grid->dataRows();
        prompts.fileNames.push_back(name);
        // Agrees to replacing the table, so that a table left unchanged is due to the file and not
        // to the operator's answer.
        prompts.answers = { true };
        m_f->window->controls().sbLoad->click();
        if (loads) {
            QVERIFY(prompts.errors.isEmpty());
            QCOMPARE(m_grid->cell(0, 1), QStringLiteral("4"));
            return;
        }
        QCOMPARE(prompts.errors,
            QStringList { QStringLiteral("Die Datei %1 enthält kein Zeitenprotokoll.")
                              .arg(QDir::toNativeSeparators(name)) });
        QCOMPARE(m_grid->dataRows(), table);
    }

    // The texts steer the test: the first word selects text, CSV or loading, the last one the kind
    // of failure.
    void failuresLoseNothing_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("text into a folder that is a file") << "text folder";
        QTest::newRow("CSV into a folder that is a file") << "csv folder";
        QTest::newRow("text on a full disk") << "text full";
        QTest::newRow("CSV on a full disk") << "csv full";
        QTest::newRow("load a file that is gone") << "load gone";
        QTest::newRow("load a folder") << "load folder";
    }

    void failuresLoseNothing()
    {
        QFETCH(QString, failure);
        ScriptedPrompts& prompts = m_f->fake.prompts;
        ProtocolFiles& files = m_f->window->files();
        QTemporaryDir dir;
        const QVector<QStringList> table = m_grid->dataRows();
        const bool csv = failure.startsWith("csv");
        QString name = dir.filePath("old.txt");
        const QByteArray old("an older protocol that must stay whole\r\n");
        writeBytes(name, old);

        // "load folder" ends in "folder" too, so it is excluded here and handled by the last
        // branch.
        if (failure.endsWith("folder") && !failure.startsWith("load")) {
            // old.txt is a file, so no path below it can be created. Unlike a folder without write
            // permission, this fails for every user, root included.
            name = dir.filePath("old.txt/new.txt");
            QVERIFY(!(csv ? files.WriteProtocolCsv(name) : files.WriteProtocolText(name)));
        } else if (failure.endsWith("full")) {
            KELVARO_NEEDS_FILE_SIZE_LIMIT();
            // The object lives until the end of this branch, so the checks further down run
            // without it.
            const FileSizeLimit full(10);
            QVERIFY(!(csv ? files.WriteProtocolCsv(name) : files.WriteProtocolText(name)));
        } else {
            name = failure == "load gone" ? dir.filePath("gone.txt") : dir.path();
            prompts.fileNames.push_back(name);
            prompts.answers = { true };
            m_f->window->controls().sbLoad->click();
        }
        // The old file must keep every byte. A writer that emptied its target before the new
        // content was complete would fail here.
        QCOMPARE(fileBytes(dir.filePath("old.txt")), old);
        QCOMPARE(m_grid->dataRows(), table);
        QCOMPARE(prompts.errors.size(), 1);
        // The message names the file and the reason.
        const QStringList lines = prompts.errors[0].split('\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0],
            failure.startsWith("load") ? QStringLiteral("Die Datei kann nicht gelesen werden:")
                                       : QStringLiteral("Can't write to file:"));
        QCOMPARE(lines[1], QDir::toNativeSeparators(name));
        QVERIFY(!lines[2].isEmpty());
        // Only old.txt may be there: a partly written or temporary file left beside it would make
        // the count 2.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }

private:
    std::unique_ptr<MainWindowFixture> m_f;
    // Belongs to the window inside the fixture, so it is valid only from init() to cleanup().
    SortGrid* m_grid = nullptr;
};

QTEST_MAIN(TestProtocolFiles)
#include "TestProtocolFiles.moc"
