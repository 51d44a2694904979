/*
 * Checks in which order LibreOfficeFinder looks for soffice.exe and python.exe, and what it
 * reports when one is absent. Each data row builds two folders under a temporary one, puts empty
 * files in them and may name the first in the registry; the search is then given just that key and
 * the second folder, so a LibreOffice installed on the machine cannot change the result. The
 * default keys and folders are checked apart from this, by their text alone. The registry key
 * outlives a row unless removed, so it is cleared before and after each.
 */
#include "office/LibreOfficeFinder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using kelvaro::LibreOfficeFinder;

// LibreOffice on Windows found through the registry value its installer writes, else in the
// usual folders; a fake installation in a folder of the test's own, named in a registry key of
// the test's own.
class TestLibreOfficeFinder : public QObject {
    Q_OBJECT

private slots:
    // A run that broke off may have left the key behind, and the row without a registry entry
    // would then find it.
    void init() { cleanup(); }
    // An empty name makes QSettings remove everything below Root, the UNO\InstallPath subkey
    // included.
    void cleanup() { QSettings(Root, QSettings::NativeFormat).remove(QString()); }

    void defaultsAskTheInstallersEntries();
    void foundWhereTheRegistryOrAFolderSays_data();
    void foundWhereTheRegistryOrAFolderSays();

private:
    static inline const QString Root
        = QStringLiteral("HKEY_CURRENT_USER\\Software\\kelvaro-test-libreoffice");
    // Built from Root during static initialisation, so it has to stay below it.
    static inline const QString Key = Root + QStringLiteral("\\UNO\\InstallPath");
};

void TestLibreOfficeFinder::defaultsAskTheInstallersEntries()
{
    // Looks for single entries, so further keys or another order do not break the test.
    const QStringList keys = LibreOfficeFinder::registryKeys();
    QVERIFY(keys.contains(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\LibreOffice\\UNO\\InstallPath")));
    QVERIFY(keys.contains(QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\LibreOffice\\UNO\\InstallPath")));
    QVERIFY(
        LibreOfficeFinder::usualFolders().contains(QStringLiteral("C:/Program Files/LibreOffice/program")));
}

void TestLibreOfficeFinder::foundWhereTheRegistryOrAFolderSays_data()
{
    QTest::addColumn<QString>("registry"); // the folder the key names ("" none)
    QTest::addColumn<QStringList>("files"); // made in the folders "registered" and "usual"
    QTest::addColumn<QString>("soffice"); // expected, relative to the test folder ("" none)
    QTest::addColumn<QString>("python");
    const QStringList both { QStringLiteral("registered/soffice.exe"),
        QStringLiteral("registered/python.exe"), QStringLiteral("usual/soffice.exe"),
        QStringLiteral("usual/python.exe") };
    QTest::newRow("registry first") << "registered" << both << "registered/soffice.exe"
                                    << "registered/python.exe";
    // The key names "registered", which exists but holds no files, so both programs are expected
    // from "usual".
    QTest::newRow("registry names an empty folder")
        << "registered"
        << QStringList { QStringLiteral("usual/soffice.exe"), QStringLiteral("usual/python.exe") }
        << "usual/soffice.exe"
        << "usual/python.exe";
    QTest::newRow("no registry entry") << "" << both << "usual/soffice.exe"
                                       << "usual/python.exe";
    QTest::newRow("without its Python")
        << "registered" << QStringList { QStringLiteral("registered/soffice.exe") }
        << "registered/soffice.exe"
        << "";
    QTest::newRow("nothing") << "registered" << QStringList {} << ""
                             << "";
}

void TestLibreOfficeFinder::foundWhereTheRegistryOrAFolderSays()
{
    QFETCH(QString, registry);
    QFETCH(QStringList, files);
    QFETCH(QString, soffice);
    QFETCH(QString, python);
    QTemporaryDir dir;
    const QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("registered")) && root.mkpath(QStringLiteral("usual")));
    for (const QString& name : files) {
        QFile file(root.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (!registry.isEmpty()) {
        // As the installer writes it: the key's own value, with backslashes.
        QSettings key(Key, QSettings::NativeFormat);
        // QSettings takes the name "Default" for a Windows key's unnamed value.
        key.setValue(QStringLiteral("Default"), QDir::toNativeSeparators(root.filePath(registry)));
        // Writes the value out now, so that status() reports a failed write before the search
        // reads the key.
        key.sync();
        QCOMPARE(key.status(), QSettings::NoError);
    }
    const auto found = LibreOfficeFinder::find({ Key }, { root.filePath(QStringLiteral("usual")) });
    // An empty expectation needs its own branch: filePath of an empty name would give the test
    // folder itself.
    QCOMPARE(found.soffice, soffice.isEmpty() ? QString() : root.filePath(soffice));
    QCOMPARE(found.python, python.isEmpty() ? QString() : root.filePath(python));
}

QTEST_GUILESS_MAIN(TestLibreOfficeFinder)
#include "TestLibreOfficeFinder.moc"
