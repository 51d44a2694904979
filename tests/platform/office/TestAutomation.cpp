#include "office/Automation.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <objbase.h>

using kelvaro::Automation;
using kelvaro::ComVariant;

// Late-bound calls against a real automation object of the system: the script runtime's
// dictionary (Scripting.Dictionary), which Wine has as well as Windows.
class TestAutomation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void cleanupTestCase() { CoUninitialize(); }

    void registeredObjectsAreKnownByName();
    void callsPropertiesAndArgumentsReachTheObject();
    void objectsComeBackAsResults();
    void failuresAreToldWithTheirCauseAndStopTheSequence_data();
    void failuresAreToldWithTheirCauseAndStopTheSequence();

private:
    static inline const QString Dictionary = QStringLiteral("Scripting.Dictionary");
};

void TestAutomation::registeredObjectsAreKnownByName()
{
    QVERIFY(Automation::registered(Dictionary));
    QVERIFY(!Automation::registered(QStringLiteral("Kelvaro.NoSuchProgram")));
    // Not running as a shared instance: attaching finds none and is no failure.
    Automation com(QStringLiteral("Test"));
    QVERIFY(!com.attach(Dictionary).isObject());
    QVERIFY(!com.failed());
}

void TestAutomation::callsPropertiesAndArgumentsReachTheObject()
{
    Automation com(QStringLiteral("Test"));
    const ComVariant dictionary = com.create(Dictionary);
    QVERIFY2(dictionary.isObject(), qPrintable(com.failure()));
    // Positional arguments in their order: key first, then the item.
    com.call(
        dictionary, QStringLiteral("Add"), { QStringLiteral("Team"), QStringLiteral("Grün-Weiß \"Nord\"") });
    com.call(dictionary, QStringLiteral("Add"), { 7, 65.23 });
    QCOMPARE(com.get(dictionary, QStringLiteral("Count")).toQVariant(), QVariant(2));
    QCOMPARE(com.get(dictionary, QStringLiteral("Item"), { QStringLiteral("Team") }).toQVariant(),
        QVariant(QStringLiteral("Grün-Weiß \"Nord\"")));
    QCOMPARE(com.get(dictionary, QStringLiteral("Item"), { 7 }).toQVariant(), QVariant(65.23));
    // A property set with an index argument, as Excel's cells are.
    com.put(dictionary, QStringLiteral("Item"), { QStringLiteral("Team") }, QStringLiteral("Süd"));
    QCOMPARE(com.get(dictionary, QStringLiteral("Item"), { QStringLiteral("Team") }).toQVariant(),
        QVariant(QStringLiteral("Süd")));
    QCOMPARE(com.call(dictionary, QStringLiteral("Exists"), { QStringLiteral("Ort") }).toQVariant(),
        QVariant(false));
    // Named arguments, in another order than declared, and after a positional one.
    com.call(dictionary, QStringLiteral("Add"), {},
        { { QStringLiteral("Item"), QStringLiteral("Kiel") },
            { QStringLiteral("Key"), QStringLiteral("Ort") } });
    com.call(
        dictionary, QStringLiteral("Add"), { QStringLiteral("Platz") }, { { QStringLiteral("Item"), 1 } });
    QCOMPARE(com.get(dictionary, QStringLiteral("Item"), { QStringLiteral("Ort") }).toQVariant(),
        QVariant(QStringLiteral("Kiel")));
    QCOMPARE(
        com.get(dictionary, QStringLiteral("Item"), { QStringLiteral("Platz") }).toQVariant(), QVariant(1));
    com.call(dictionary, QStringLiteral("RemoveAll"));
    QCOMPARE(com.get(dictionary, QStringLiteral("Count")).toQVariant(), QVariant(0));
    QVERIFY2(!com.failed(), qPrintable(com.failure()));
}

void TestAutomation::objectsComeBackAsResults()
{
    // Like Excel's Workbooks or Selection: an object from a call, and its own members.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Protokolle")));
    Automation com(QStringLiteral("Test"));
    const ComVariant files = com.create(QStringLiteral("Scripting.FileSystemObject"));
    const ComVariant folder = com.call(files, QStringLiteral("GetFolder"),
        { QDir::toNativeSeparators(dir.filePath(QStringLiteral("Protokolle"))) });
    QVERIFY2(folder.isObject(), qPrintable(com.failure()));
    QCOMPARE(com.get(folder, QStringLiteral("Name")).toQVariant(), QVariant(QStringLiteral("Protokolle")));
    // A copy holds the object too, and each lets go of it on its own.
    const ComVariant copy = folder;
    QCOMPARE(copy.object(), folder.object());
    QVERIFY2(!com.failed(), qPrintable(com.failure()));
}

void TestAutomation::failuresAreToldWithTheirCauseAndStopTheSequence_data()
{
    QTest::addColumn<QString>("progId");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("expected");
    QTest::newRow("not installed") << QStringLiteral("Kelvaro.NoSuchProgram") << QStringLiteral("Add")
                                   << QStringLiteral(
                                          "Test ist auf diesem Rechner nicht installiert "
                                          "(\u201EKelvaro.NoSuchProgram\u201C ist nicht registriert).");
    QTest::newRow("unknown member") << Dictionary << QStringLiteral("AppMaximize")
                                    << QStringLiteral("Test kennt den Aufruf \u201EAppMaximize\u201C nicht.");
    QTest::newRow("refused by the object")
        << Dictionary << QStringLiteral("Add")
        << QStringLiteral("Test meldet einen Fehler bei \u201EAdd\u201C.\n\nEinzelheiten: ");
}

void TestAutomation::failuresAreToldWithTheirCauseAndStopTheSequence()
{
    QFETCH(QString, progId);
    QFETCH(QString, member);
    QFETCH(QString, expected);
    Automation com(QStringLiteral("Test"));
    const ComVariant object = com.create(progId);
    // "Add" with its key twice: the dictionary refuses the second (0x800A01C9, the key exists).
    if (com.call(object, member, { 1, 1 }), !com.failed())
        com.call(object, member, { 1, 2 });
    QVERIFY(com.failed());
    const QString first = com.failure();
    QVERIFY2(first.startsWith(expected), qPrintable(first));
    // The error code, and the system's or the object's own words, follow.
    QVERIFY2(
        first.contains(QStringLiteral("\n\nEinzelheiten: ")) && first.contains(QStringLiteral("Fehler 0x")),
        qPrintable(first));
    // Later calls are skipped and leave the first failure as it was.
    QVERIFY(!com.get(object, QStringLiteral("Count")).toQVariant().isValid());
    com.call(object, QStringLiteral("NoSuchMember"));
    QCOMPARE(com.failure(), first);
}

QTEST_GUILESS_MAIN(TestAutomation)
#include "TestAutomation.moc"
