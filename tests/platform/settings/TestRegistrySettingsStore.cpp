/*
 * Checks RegistrySettingsStore against the real registry, with QSettings as the second way in. The
 * tests share one key, named after Title, which is cleared before and after each of them so that
 * none sees another's values. Values go in through the store or through raw(), and are then read
 * back through the store, through raw() or through a path written out in full.
 */
#include "settings/RegistrySettingsStore.h"

#include <QSettings>
#include <QTest>

#include <limits>

using kelvaro::RegistrySettingsStore;
using Read = kelvaro::SettingsStore::Read;

// Lets Read be a column type for addColumn and QFETCH, so it has to stand before their first use.
Q_DECLARE_METATYPE(Read)

// The settings in the Windows registry, in a key of the test's own under HKEY_CURRENT_USER\Software.
class TestRegistrySettingsStore : public QObject {
    Q_OBJECT

private slots:
    // Clearing before the test as well covers a run that was killed before its cleanup, whose
    // leftovers would make the first exists() check fail.
    void init() { cleanup(); }
    void cleanup() { QSettings(RegistrySettingsStore::keyPath(Title), QSettings::NativeFormat).clear(); }

    void keyIsTheProgramTitleUnderSoftware();
    void valuesRoundTripWithTheirTypes();
    void valuesOfTheOtherTypeAreMistyped_data();
    void valuesOfTheOtherTypeAreMistyped();
    void removeKeyKeepsThePortTable();

private:
    static inline const QString Title = QStringLiteral("kelvaro-test-registry");
    // QSettings can be neither copied nor moved, so the braced return builds it directly in the
    // caller's place.
    QSettings raw() const { return { RegistrySettingsStore::keyPath(Title), QSettings::NativeFormat }; }
};

void TestRegistrySettingsStore::keyIsTheProgramTitleUnderSoftware()
{
    QCOMPARE(
        RegistrySettingsStore::keyPath("kelvaro"), QStringLiteral("HKEY_CURRENT_USER\\Software\\kelvaro"));
    RegistrySettingsStore store(Title);
    QVERIFY(!store.exists());
    QVERIFY(store.writeInt("Acc", 2));
    QVERIFY(store.flush());
    QVERIFY(store.exists());
    // The path is spelled out here instead of taken from keyPath(), so a wrong key cannot pass
    // unnoticed. A missing value would give 0, not 2.
    QCOMPARE(QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\") + Title, QSettings::NativeFormat)
                 .value("Acc")
                 .toInt(),
        2);
}

void TestRegistrySettingsStore::valuesRoundTripWithTheirTypes()
{
    {
        RegistrySettingsStore store(Title);
        QVERIFY(store.writeInt("Min", std::numeric_limits<qint32>::min()));
        QVERIFY(store.writeInt("Max", std::numeric_limits<qint32>::max()));
        QVERIFY(store.writeString("FText1", QStringLiteral("Großer Preis – Halle 2")));
        QVERIFY(store.writeString("Empty", QString()));
        QVERIFY(store.flush());
    }
    // A second store, opened after the first was destroyed, has to get the values from the
    // registry and not from the first one's memory.
    const RegistrySettingsStore store(Title);
    qint32 number = 0;
    QCOMPARE(store.readInt("Min", number), Read::Ok);
    QCOMPARE(number, std::numeric_limits<qint32>::min());
    QCOMPARE(store.readInt("Max", number), Read::Ok);
    QCOMPARE(number, std::numeric_limits<qint32>::max());
    QString text;
    QCOMPARE(store.readString("FText1", text), Read::Ok);
    QCOMPARE(text, QStringLiteral("Großer Preis – Halle 2"));
    QCOMPARE(store.readString("Empty", text), Read::Ok);
    // text still holds the previous string here, so this also shows that reading an empty value
    // overwrites the target. A null and an empty QString compare equal.
    QCOMPARE(text, QString());
    QCOMPARE(store.readInt("Nothing", number), Read::Missing);
}

void TestRegistrySettingsStore::valuesOfTheOtherTypeAreMistyped_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<Read>("asInt");
    QTest::addColumn<Read>("asString");
    QTest::newRow("DWORD") << QVariant(7) << Read::Ok << Read::WrongType;
    // Digits in a string are not converted: "7" stays a string, and readInt has to answer
    // WrongType.
    QTest::newRow("string of digits") << QVariant(QStringLiteral("7")) << Read::WrongType << Read::Ok;
    QTest::newRow("binary") << QVariant(QByteArray("\x01\x02", 2)) << Read::WrongType << Read::WrongType;
}

void TestRegistrySettingsStore::valuesOfTheOtherTypeAreMistyped()
{
    QFETCH(QVariant, stored);
    QFETCH(Read, asInt);
    QFETCH(Read, asString);
    raw().setValue("Value", stored);
    const RegistrySettingsStore store(Title);
    qint32 number = 0;
    QString text;
    QCOMPARE(store.readInt("Value", number), asInt);
    QCOMPARE(store.readString("Value", text), asString);
}

void TestRegistrySettingsStore::removeKeyKeepsThePortTable()
{
    // The slash makes Ports a subkey holding the value COM1, while Acc lies directly in the
    // store's key. removeKey() has to take the second and leave the first.
    raw().setValue("Ports/COM1", QStringLiteral("sim:start"));
    RegistrySettingsStore store(Title);
    QVERIFY(store.writeInt("Acc", 1));
    QVERIFY(store.flush());
    store.removeKey();
    qint32 number = 0;
    QCOMPARE(store.readInt("Acc", number), Read::Missing);
    QCOMPARE(raw().value("Ports/COM1").toString(), QStringLiteral("sim:start"));
}

QTEST_GUILESS_MAIN(TestRegistrySettingsStore)
#include "TestRegistrySettingsStore.moc"
