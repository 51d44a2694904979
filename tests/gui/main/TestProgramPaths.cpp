/*
 * Checks that the title, caption and file locations of the program follow from the path of its
 * executable alone. Each row gives an executable with the expected results, and one test body
 * passes it to ProgramPaths::forExecutable() and compares what comes back. Only strings are
 * compared, so none of the named files has to exist.
 */
#include "main/ProgramPaths.h"

#include <QDir>
#include <QTest>

using namespace kelvaro;

class TestProgramPaths : public QObject {
    Q_OBJECT
private slots:
    // The executable's name gives the title, the caption and the files beside it,
    // so a renamed program is another program with settings of its own.
    void fromTheExecutable_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("data");

        QTest::newRow("installed") << "/usr/local/lib/kelvaro/kelvaro"
                                   << "kelvaro"
                                   << "/usr/local/lib/kelvaro/kelvaro-hilfe.html"
                                   << "/usr/local/share/kelvaro";
        // The new name changes the title and the help file, yet the data folder is still
        // share/kelvaro beside lib.
        QTest::newRow("renamed") << "/opt/z/lib/kelvaro/zeitnahme"
                                 << "zeitnahme"
                                 << "/opt/z/lib/kelvaro/zeitnahme-hilfe.html"
                                 << "/opt/z/share/kelvaro";
        // The extension is dropped before the title is formed, so the help file is not named
        // kelvaro.exe-hilfe.html.
        QTest::newRow("with an extension") << "/opt/k/lib/kelvaro/kelvaro.exe"
                                           << "kelvaro"
                                           << "/opt/k/lib/kelvaro/kelvaro-hilfe.html"
                                           << "/opt/k/share/kelvaro";
    }
    void fromTheExecutable()
    {
        QFETCH(QString, executable);
        QFETCH(QString, title);
        QFETCH(QString, help);
        QFETCH(QString, data);
        // Absolute on every system: from the current drive's root on Windows.
        const QString root = QDir::rootPath().chopped(1);
        // The rows begin with a slash, so the root is added without its own: "/" becomes empty and
        // "C:/" becomes "C:".
        executable.prepend(root);
        help.prepend(root);
        data.prepend(root);
        const ProgramPaths paths = ProgramPaths::forExecutable(executable);
        QCOMPARE(paths.title, title);
        QCOMPARE(paths.caption(), title + QStringLiteral(" 2.6"));
        QCOMPARE(paths.helpFile(), help);
        QCOMPARE(paths.dataFolder, data);
        QCOMPARE(paths.mediaFolder(), data + QStringLiteral("/media"));
        // The warning sound keeps its name in the renamed row too, while the Word template follows
        // the title.
        QVERIFY(paths.warningSound().endsWith(QStringLiteral("/lib/kelvaro/10.wav")));
        QVERIFY(paths.wordTemplate().endsWith(QStringLiteral("/") + title + QStringLiteral(".doc")));
    }
};

QTEST_GUILESS_MAIN(TestProgramPaths)
#include "TestProgramPaths.moc"
