/*
 * Runs the web settings through a store kept in memory, so no real settings are touched. The table
 * rows put typed values under the Web names, ReadWebSettings copies the usable ones over a default
 * WebSettings, and the result is compared with the row. The second test goes the other way: it
 * writes a filled WebSettings, checks the names that appear and reads them back.
 */
#include "settings/SettingsStore.h"
#include "settings/WebSettings.h"

#include <QMap>
#include <QTest>
#include <QVariant>

using namespace kelvaro;

namespace {

// Typed values under their names, as the settings file holds them.
class Store : public SettingsStore {
public:
    // An empty map counts as no settings, so removeKey() also makes this false.
    bool exists() const override { return !values.isEmpty(); }
    Read readInt(const QString& name, qint32& value) const override
    {
        if (!values.contains(name))
            return Read::Missing;
        // The type is checked before converting, because QVariant would turn the text "5" into the
        // number 5. On Missing and WrongType the caller's value stays untouched.
        if (values[name].typeId() != QMetaType::Int)
            return Read::WrongType;
        value = values[name].toInt();
        return Read::Ok;
    }
    Read readString(const QString& name, QString& value) const override
    {
        if (!values.contains(name))
            return Read::Missing;
        if (values[name].typeId() != QMetaType::QString)
            return Read::WrongType;
        value = values[name].toString();
        return Read::Ok;
    }
    bool writeInt(const QString& name, qint32 value) override
    {
        // The qint32 is stored as a QVariant of type Int, the one type readInt() accepts.
        values[name] = value;
        return true;
    }
    bool writeString(const QString& name, const QString& value) override
    {
        values[name] = value;
        return true;
    }
    bool flush() override { return true; }
    void removeKey() override { values.clear(); }
    QMap<QString, QVariant> values;
};

} // namespace

class TestWebSettings : public QObject {
    Q_OBJECT
private slots:
    void readsOverTheDefaults_data()
    {
        QTest::addColumn<QVariant>("enabled");
        QTest::addColumn<QVariant>("port");
        QTest::addColumn<QVariant>("interface");
        QTest::addColumn<bool>("expectEnabled");
        QTest::addColumn<int>("expectPort");
        QTest::addColumn<QString>("expectInterface");
        // An invalid QVariant stands for an absent name: the test inserts only the valid ones.
        const QVariant none;
        QTest::newRow("missing group: off, 8080, all") << none << none << none << false << 8080 << QString();
        QTest::newRow("stored") << QVariant(1) << QVariant(8090) << QVariant(QStringLiteral("192.168.1.5"))
                                << true << 8090 << QStringLiteral("192.168.1.5");
        // 70000 is beyond 65535; cut to 16 bits it would become 4464, so the row expects the
        // default 8080 instead.
        QTest::newRow("port out of range keeps default")
            << QVariant(1) << QVariant(70000) << none << true << 8080 << QString();
        QTest::newRow("port zero keeps default")
            << QVariant(0) << QVariant(0) << none << false << 8080 << QString();
        // The 7 has the right type and is refused for its value alone. Port 81 of the same row is
        // still taken, so one bad value does not discard the others.
        QTest::newRow("enabled neither 0 nor 1 stays off")
            << QVariant(7) << QVariant(81) << none << false << 81 << QString();
        QTest::newRow("mistyped values keep defaults")
            << QVariant(QStringLiteral("ja")) << QVariant(QStringLiteral("x")) << QVariant(5) << false << 8080
            << QString();
    }
    void readsOverTheDefaults()
    {
        QFETCH(QVariant, enabled);
        QFETCH(QVariant, port);
        QFETCH(QVariant, interface);
        Store store;
        store.values[QStringLiteral("Port1")] = 3; // the other settings are not read here
        if (enabled.isValid())
            store.values[QStringLiteral("Web/Enabled")] = enabled;
        if (port.isValid())
            store.values[QStringLiteral("Web/Port")] = port;
        if (interface.isValid())
            store.values[QStringLiteral("Web/Interface")] = interface;
        WebSettings web;
        ReadWebSettings(store, web);
        QTEST(web.Enabled, "expectEnabled");
        // QTEST wants the value in the type of its column, which is int for the port.
        QTEST(int(web.Port), "expectPort");
        QTEST(web.Interface, "expectInterface");
    }

    void writesItsOwnGroupAndReadsBack()
    {
        Store store;
        const WebSettings written { true, 9000, QStringLiteral("10.0.0.2") };
        QVERIFY(WriteWebSettings(store, written));
        // QMap returns its keys sorted, so this order is alphabetical and says nothing about the
        // order of writing. Comparing the whole list also catches a name outside the group.
        QCOMPARE(store.values.keys(),
            QStringList({ QStringLiteral("Web/Enabled"), QStringLiteral("Web/Interface"),
                QStringLiteral("Web/Port") }));
        QCOMPARE(store.values[QStringLiteral("Web/Enabled")], QVariant(1));
        WebSettings read;
        ReadWebSettings(store, read);
        QCOMPARE(read, written);
    }
};

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestWebSettings)
#include "TestWebSettings.moc"
