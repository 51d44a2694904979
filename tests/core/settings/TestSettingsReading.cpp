// Reading the stored settings over an in-memory key: the fixed order, and the stop at the first
// value that is missing or mistyped somewhere in the middle.
#include "settings/Settings.h"
#include "settings/SettingsStore.h"

#include <QMap>
#include <QTest>
#include <QVariant>

#include <functional>

using namespace kelvaro;

namespace {

// A settings key in memory that keeps the type of each value.
class MapStore : public SettingsStore {
public:
    bool exists() const override { return true; }
    Read readInt(const QString& name, qint32& value) const override
    {
        // The lambda runs only after a successful lookup, so a missing or mistyped value leaves
        // the caller's variable as it was. ReadSettings() can thus be checked for keeping the
        // defaults.
        return read(name, QMetaType::Int, [&](const QVariant& v) { value = v.toInt(); });
    }
    Read readString(const QString& name, QString& value) const override
    {
        return read(name, QMetaType::QString, [&](const QVariant& v) { value = v.toString(); });
    }
    bool writeInt(const QString& name, qint32 value) override
    {
        // QVariant records the type of what it is given, int here and QString in writeString().
        // read() later compares against that type.
        values.insert(name, value);
        return true;
    }
    bool writeString(const QString& name, const QString& value) override
    {
        values.insert(name, value);
        return true;
    }
    bool flush() override { return true; }
    void removeKey() override { values.clear(); }

    // Public so that a test can remove or retype a single value, which the store interface does
    // not offer.
    QMap<QString, QVariant> values;

private:
    Read read(const QString& name, int type, const std::function<void(const QVariant&)>& take) const
    {
        const auto it = values.find(name);
        if (it == values.end())
            return Read::Missing;
        // The types must match exactly. QVariant would otherwise convert, and a stored text "5"
        // would pass as an integer.
        if (it->typeId() != type)
            return Read::WrongType;
        take(*it);
        return Read::Ok;
    }
};

// The values in the order they are read, each as "name=value".
QStringList inReadOrder(const Settings& s)
{
    // The wide integer parameter takes numbers, colours and switches alike, so false appears as 0
    // and true as 1.
    const auto n
        = [](const char* name, qint64 value) { return QStringLiteral("%1=%2").arg(name).arg(value); };
    const auto t
        = [](const char* name, const QString& value) { return QStringLiteral("%1=%2").arg(name, value); };
    // The sequence must match the one in which ReadSettings() reads, because brokenValue() splits
    // this list at the broken entry. A position without a value appears as -1, which keeps it
    // apart from the stored 10 and 20. A new setting has to be added here at its place in the
    // reading order.
    return { n("Port1", s.Port1), n("Alg1", s.Alg1), n("Port2", s.Port2), n("Alg2", s.Alg2),
        n("Timer", s.Timer), n("PktSek", s.PktSek), n("Left", s.Left.value_or(-1)),
        n("Top", s.Top.value_or(-1)), n("Width", s.Width), n("Height", s.Height), n("Sound", s.Sound),
        n("Acc", s.Acc), n("ELZ", s.ELZ), n("C0", s.C0), n("C1", s.C1), n("C2", s.C2), n("C3", s.C3),
        n("C4", s.C4), n("SekPachka", s.SekPachka), n("Monitor", s.Monitor), n("Eli", s.Eli),
        n("FiltInd", s.FiltInd), t("Zeile1", s.Zeile1), t("Zeile2", s.Zeile2), t("Sound0", s.Sound0),
        t("Sound1", s.Sound1), t("Sound2", s.Sound2), t("Sound3", s.Sound3), t("Sound4", s.Sound4) };
}

// Settings in which every value differs from its default.
Settings stored()
{
    // Starting from the defaults means that a value left out below would equal its default, and a
    // failure to read it would go unnoticed.
    Settings s = Settings::defaults(QStringLiteral("/media"));
    s.Port1 = 1;
    s.Alg1 = 1;
    s.Port2 = 2;
    s.Alg2 = 1;
    s.Timer = 30;
    s.PktSek = 50;
    s.Left = 10;
    s.Top = 20;
    s.Width = 1000;
    s.Height = 600;
    s.Sound = false;
    s.Acc = 1;
    s.ELZ = 90;
    s.C0 = 0x111111;
    s.C1 = 0x222222;
    s.C2 = 0x333333;
    s.C3 = 0x444444;
    s.C4 = 0x555555;
    s.SekPachka = 200;
    s.Monitor = 1;
    s.Eli = true;
    s.FiltInd = 1;
    s.Zeile1 = QStringLiteral("Pokal");
    s.Zeile2 = QStringLiteral("Lauf 2");
    // Only the folder part of each sound path is exchanged. This makes the paths differ from the
    // defaults as long as those contain "/media".
    for (QString* sound : { &s.Sound0, &s.Sound1, &s.Sound2, &s.Sound3, &s.Sound4 })
        sound->replace(QStringLiteral("/media"), QStringLiteral("/stored"));
    return s;
}

} // namespace

class TestSettingsReading : public QObject {
    Q_OBJECT

private slots:
    void readsEveryValue();
    void brokenValue_data();
    void brokenValue();
};

void TestSettingsReading::readsEveryValue()
{
    MapStore store;
    QVERIFY(WriteSettings(store, stored()));
    // The map holds one entry per name, so a setting that is not written, or two written under the
    // same name, would lower the count.
    QCOMPARE(store.values.size(), 29);
    // The target starts with the defaults, which differ from the stored values, so equality
    // afterwards shows that they were really read.
    Settings read = Settings::defaults(QStringLiteral("/media"));
    QVERIFY(ReadSettings(store, read));
    QCOMPARE(inReadOrder(read), inReadOrder(stored()));
}

void TestSettingsReading::brokenValue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("missing"); // else stored with the other type
    QTest::addColumn<bool>("stops");

    QTest::newRow("first integer missing") << "Port1" << true << true;
    QTest::newRow("integer missing in the middle") << "Timer" << true << true;
    QTest::newRow("integer mistyped in the middle") << "Acc" << false << true;
    // The position is optional in Settings, but its absence from the store still stops the
    // reading.
    QTest::newRow("position missing") << "Left" << true << true;
    QTest::newRow("colour mistyped") << "C2" << false << true;
    QTest::newRow("switch mistyped") << "Eli" << false << true;
    QTest::newRow("text mistyped") << "Zeile2" << false << true;
    QTest::newRow("last text mistyped") << "Sound4" << false << true;
    // Only a missing text is tolerated. A text stored as a number stops the reading, as the two
    // rows above expect.
    QTest::newRow("text missing reads as empty") << "Sound1" << true << false;
}

void TestSettingsReading::brokenValue()
{
    QFETCH(QString, name);
    QFETCH(bool, missing);
    QFETCH(bool, stops);
    MapStore store;
    QVERIFY(WriteSettings(store, stored()));
    // Guards against a misspelt name in the test data, which would otherwise leave the real value
    // intact.
    QVERIFY(store.values.contains(name));
    // A value that is not removed is replaced by one of the other type: integers become a text and
    // texts become the number 5.
    if (missing)
        store.values.remove(name);
    else if (store.values[name].typeId() == QMetaType::Int)
        store.values[name] = QStringLiteral("viel");
    else
        store.values[name] = 5;

    Settings read = Settings::defaults(QStringLiteral("/media"));
    QCOMPARE(ReadSettings(store, read), !stops);

    // Before the broken value: as stored; from it on the defaults when the reading stopped,
    // else an empty text and the rest as stored.
    const QStringList all = inReadOrder(stored());
    const QStringList defaults = inReadOrder(Settings::defaults(QStringLiteral("/media")));
    qsizetype broken = 0;
    // The "=" makes the whole name match, so "Sound" could not be taken for "Sound0". The size
    // check ends the search when no entry fits.
    while (broken < all.size() && !all[broken].startsWith(name + QLatin1Char('=')))
        ++broken;
    QVERIFY(broken < all.size());
    QStringList expected = all.mid(0, broken);
    if (stops) {
        // The broken value itself counts as not read. With "Timer", the fifth entry, the first
        // four are as stored and the default list supplies the rest from "Timer" on.
        expected += defaults.mid(broken);
    } else {
        // The missing text is overwritten with an empty one and does not keep its default path.
        // For "Sound1" the three sounds after it are still read as stored.
        expected << name + QLatin1Char('=');
        expected += all.mid(broken + 1);
    }
    QCOMPARE(inReadOrder(read), expected);
}

QTEST_GUILESS_MAIN(TestSettingsReading)
#include "TestSettingsReading.moc"
