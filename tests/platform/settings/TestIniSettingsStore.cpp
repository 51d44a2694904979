/*
 * Checks that settings kept in an INI file are read by strict type rules, survive a restart, and
 * vanish on reset while a hand-written port table stays. Tests either put raw text into the file
 * and read it through a store, or write through one store, flush it, and read with a second one
 * opened on the same path. That second store stands for the next program start. The path lies in a
 * temporary folder renewed for each run; only the test of the standard place works in the user's
 * own configuration folder.
 */
#include "settings/IniSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using kelvaro::IniSettingsStore;
using Read = kelvaro::SettingsStore::Read;

// Lets Read be a column type in the data tables and be taken out again by QFETCH.
Q_DECLARE_METATYPE(Read)

class TestIniSettingsStore : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and before each row of a data table, so no row
    // sees the file of the row before it.
    void init();

    // Qt Test pairs a slot with its _data slot by name: the table is built first, then the test
    // runs once for each row.
    void readInt_data();
    void readInt();
    void readString_data();
    void readString();
    void roundTrip_data();
    void roundTrip();
    void integersRoundTrip();
    void existsOnlyWithValues();
    void removeKeyDeletesFileAndValues();
    void removeKeyKeepsPortTable();
    void unwritableFolderFailsToFlush();
    void damagedTypedValuesAreNotDecoded();
    void standardPlaceFollowsTitle();

private:
    // The Software folder does not exist in a fresh temporary folder, so a store that writes here
    // has to create it. The tests that prepare a file by hand create it themselves.
    QString iniPath() const { return m_dir->filePath("Software/kelvaro.ini"); }
    // Writes the file as an editor or an older program run left it.
    void writeIni(const QByteArray& body);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestIniSettingsStore::init()
{
    // The assignment destroys the previous QTemporaryDir, and its destructor deletes that folder
    // with everything in it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestIniSettingsStore::writeIni(const QByteArray& body)
{
    QVERIFY(QDir().mkpath(QFileInfo(iniPath()).absolutePath()));
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Keys under [General] are the ones QSettings addresses without a group, so "Timer=60" is read
    // as plain "Timer". The file object closes at the end of this function, which puts the bytes
    // on disk before a store opens the path.
    file.write("[General]\n" + body + "\n");
}

void TestIniSettingsStore::readInt_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<Read>("expected");
    QTest::addColumn<qint32>("value");

    QTest::newRow("number") << QByteArray("Timer=60") << Read::Ok << 60;
    QTest::newRow("negative") << QByteArray("Timer=-1280") << Read::Ok << -1280;
    QTest::newRow("largest") << QByteArray("Timer=2147483647") << Read::Ok << 2147483647;
    // The limit is spelled through numeric_limits because the literal -2147483648 has a type wider
    // than int, and a row value must match the column's qint32 exactly.
    QTest::newRow("smallest") << QByteArray("Timer=-2147483648") << Read::Ok
                              << std::numeric_limits<qint32>::min();
    QTest::newRow("quoted") << QByteArray("Timer=\"42\"") << Read::Ok << 42;
    QTest::newRow("missing") << QByteArray("Other=1") << Read::Missing << 0;
    // One above the largest qint32. It must be refused, not wrapped to -2147483648; likewise
    // 4294967295 in the next row must not come back as -1.
    QTest::newRow("beyond 32 bits") << QByteArray("Timer=2147483648") << Read::WrongType << 0;
    QTest::newRow("unsigned colour") << QByteArray("Timer=4294967295") << Read::WrongType << 0;
    QTest::newRow("text") << QByteArray("Timer=sechzig") << Read::WrongType << 0;
    QTest::newRow("trailing text") << QByteArray("Timer=60s") << Read::WrongType << 0;
    QTest::newRow("hexadecimal") << QByteArray("Timer=0x3C") << Read::WrongType << 0;
    // The quotes keep "1,5" a single text, so this row tests number parsing; the unquoted "1, 2"
    // of the row "list" reaches QSettings as two entries.
    QTest::newRow("decimal comma") << QByteArray("Timer=\"1,5\"") << Read::WrongType << 0;
    // A key without a value is present but no number, hence WrongType and not Missing. For
    // readString the same line is a valid empty text.
    QTest::newRow("empty") << QByteArray("Timer=") << Read::WrongType << 0;
    QTest::newRow("list") << QByteArray("Timer=1, 2") << Read::WrongType << 0;
    // The digits inside would parse, but the type marker alone decides: a typed value is never
    // taken as a number.
    QTest::newRow("byte array") << QByteArray("Timer=@ByteArray(60)") << Read::WrongType << 0;
    // Found by fuzzing: a damaged typed value whose stream claims a huge text made Qt allocate
    // gigabytes; typed values are mistyped without being decoded.
    QTest::newRow("damaged variant") << QByteArray("Timer=@Variant(\\\247\0\0\00018QString)")
                                     << Read::WrongType << 0;
    // The same through Qt's unescaping: an unknown escape is dropped, a line continued, an "@"
    // written as an escape.
    QTest::newRow("marker with a dropped escape")
        << QByteArray("Timer=@Variant\\\0(\0\0\00018QString)", 30) << Read::WrongType << 0;
    // The length 30 is needed because the bytes contain zeros, at which a QByteArray made from the
    // bare pointer would end. It adds up as 6 for "Timer=", 8 for "@Variant", 2 for the backslash
    // and q, 1 for the bracket, 3 zeros, 9 for "18QString" and 1 for the closing bracket. Changing
    // the text means recounting.
    QTest::newRow("marker with an unknown escape")
        << QByteArray("Timer=@Variant\\q(\0\0\00018QString)", 30) << Read::WrongType << 0;
    QTest::newRow("marker over a continued line")
        << QByteArray("Timer=@Vari\\\nant(\\0\\0\\0\\x18QString)") << Read::WrongType << 0;
    // \x40 is the code of "@", so a search of the raw line for "@Variant" would miss this one; the
    // marker appears only once the escape is resolved.
    QTest::newRow("escaped at") << QByteArray("Timer=\\x40Variant(\\0\\0\\0\\x18QString)") << Read::WrongType
                                << 0;
}

void TestIniSettingsStore::readInt()
{
    QFETCH(QByteArray, line);
    QFETCH(Read, expected);
    QFETCH(qint32, value);

    writeIni(line);
    const auto store = IniSettingsStore::atFile(iniPath());
    qint32 read = 0;
    QCOMPARE(store->readInt("Timer", read), expected);
    QCOMPARE(read, value); // untouched unless Ok
}

void TestIniSettingsStore::readString_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<Read>("expected");
    QTest::addColumn<QString>("value");

    // Qt Test turns the plain literal into a QString as UTF-8, and the same UTF-8 bytes go into
    // the file, so the row also requires the store to read the file as UTF-8.
    QTest::newRow("text") << QByteArray("Zeile1=Großer Preis") << Read::Ok << "Großer Preis";
    QTest::newRow("quoted commas") << QByteArray("Zeile1=\"Nord, Süd\"") << Read::Ok << "Nord, Süd";
    QTest::newRow("number") << QByteArray("Zeile1=42") << Read::Ok << "42";
    QTest::newRow("empty") << QByteArray("Zeile1=") << Read::Ok << "";
    QTest::newRow("missing") << QByteArray("Zeile2=x") << Read::Missing << "unchanged";
    // Commas typed by hand without quotes: the text as it was written.
    QTest::newRow("unquoted commas") << QByteArray("Zeile1=Titel, mit Komma") << Read::Ok
                                     << "Titel, mit Komma";
    // Blanks around the whole value are dropped, but the one before the second comma stays.
    // Splitting at the commas and joining again with a fixed separator could not give this result.
    QTest::newRow("unquoted commas, blanks around")
        << QByteArray("Zeile1 =  Nord,Süd ,West ") << Read::Ok << "Nord,Süd ,West";
    QTest::newRow("byte array") << QByteArray("Zeile1=@ByteArray(abc)") << Read::WrongType << "unchanged";
    QTest::newRow("variant") << QByteArray("Zeile1=@Variant(\\0\\0x18QString)") << Read::WrongType
                             << "unchanged";
    // QSettings doubles a leading "@" to tell a text from a typed value, so one of the two is
    // removed on reading.
    QTest::newRow("escaped @ of a text") << QByteArray("Zeile1=@@home") << Read::Ok << "@home";
    QTest::newRow("@ inside a text") << QByteArray("Zeile1=Kasse@Halle \\\\ Nord (2)") << Read::Ok
                                     << "Kasse@Halle \\ Nord (2)";
}

void TestIniSettingsStore::readString()
{
    QFETCH(QByteArray, line);
    QFETCH(Read, expected);
    QFETCH(QString, value);

    writeIni(line);
    const auto store = IniSettingsStore::atFile(iniPath());
    // A marker no row has in its file: rows that expect Missing or WrongType also expect this text
    // back, which proves that the output was left alone.
    QString read = "unchanged";
    QCOMPARE(store->readString("Zeile1", read), expected);
    QCOMPARE(read, value);
}

void TestIniSettingsStore::roundTrip_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("commas") << "Nord, Süd, Ost";
    QTest::newRow("equals and semicolon") << "a=b; c#d";
    QTest::newRow("quotes") << "\"Pokal\" und 'Preis'";
    QTest::newRow("umlauts and euro") << "Grüße aus Köln – ÄÖÜß €";
    // Plain blanks at the ends are lost on reading, so the store has to write this text in a form
    // that protects them.
    QTest::newRow("blanks around") << "  mitte  ";
    QTest::newRow("windows path") << "C:\\Windows\\media\\chimes.wav";
    // Typed by hand, this text would be WrongType. Written by the store it must be escaped, so
    // that it returns as ordinary text.
    QTest::newRow("leading at") << "@Variant(x)";
    QTest::newRow("brackets") << "[General]";
    QTest::newRow("line break and tab") << "eins\nzwei\tdrei";
    QTest::newRow("empty") << "";
}

// What the program writes comes back unchanged after the next start.
void TestIniSettingsStore::roundTrip()
{
    QFETCH(QString, text);

    {
        // The inner block destroys the writing store before the reading one is made, so the values
        // compared below come from the file and not from the writer's memory.
        const auto store = IniSettingsStore::atFile(iniPath());
        QVERIFY(store->writeString("Zeile1", text));
        QVERIFY(store->writeInt("Timer", 60));
        QVERIFY(store->flush());
    }
    const auto store = IniSettingsStore::atFile(iniPath());
    QString read;
    QCOMPARE(store->readString("Zeile1", read), Read::Ok);
    QCOMPARE(read, text);
    qint32 timer = 0;
    QCOMPARE(store->readInt("Timer", timer), Read::Ok); // the value after it is still intact
    QCOMPARE(timer, 60);
}

void TestIniSettingsStore::integersRoundTrip()
{
    const QList<qint32> values
        = { 0, 1, -1, 0x00FFFF, std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::min() };
    {
        const auto store = IniSettingsStore::atFile(iniPath());
        for (int i = 0; i < values.size(); ++i)
            QVERIFY(store->writeInt(QString("V%1").arg(i), values[i]));
        QVERIFY(store->flush());
    }
    const auto store = IniSettingsStore::atFile(iniPath());
    for (int i = 0; i < values.size(); ++i) {
        // 12345 is not among the values, so a read that reports Ok without setting its output
        // fails the comparison.
        qint32 read = 12345;
        QCOMPARE(store->readInt(QString("V%1").arg(i), read), Read::Ok);
        QCOMPARE(read, values[i]);
    }
}

void TestIniSettingsStore::existsOnlyWithValues()
{
    QVERIFY(!IniSettingsStore::atFile(iniPath())->exists());

    writeIni(""); // a file, but no value in it
    QVERIFY(!IniSettingsStore::atFile(iniPath())->exists());

    {
        const auto store = IniSettingsStore::atFile(iniPath());
        // Zero is a stored value like any other: existence depends on the key being there, not on
        // what it holds.
        QVERIFY(store->writeInt("Port1", 0));
        QVERIFY(store->flush());
    }
    QVERIFY(IniSettingsStore::atFile(iniPath())->exists());
}

void TestIniSettingsStore::removeKeyDeletesFileAndValues()
{
    const auto store = IniSettingsStore::atFile(iniPath());
    QVERIFY(store->writeInt("Port1", 3));
    QVERIFY(store->writeString("Zeile1", "Titel"));
    QVERIFY(store->flush());
    QVERIFY(QFile::exists(iniPath()));

    // No flush follows, so removeKey itself must take the file off the disk. The same store must
    // also forget its values in memory, which the Missing below shows.
    store->removeKey();
    QVERIFY(!QFile::exists(iniPath()));
    QVERIFY(!store->exists());
    qint32 port = 0;
    QCOMPARE(store->readInt("Port1", port), Read::Missing);

    const auto next = IniSettingsStore::atFile(iniPath());
    QVERIFY(!next->exists());
    QString title;
    QCOMPARE(next->readString("Zeile1", title), Read::Missing);
}

// The reset deletes the program's values; the port table written by hand stays, byte for byte in meaning.
void TestIniSettingsStore::removeKeyKeepsPortTable()
{
    QVERIFY(QDir().mkpath(QFileInfo(iniPath()).absolutePath()));
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "[General]\nPort1=5\nZeile1=Titel\n\n[Ports]\nCOM5=/dev/serial/by-id/usb-FTDI_A1\nCOM6=sim:ziel\n");
    file.close();
    const auto store = IniSettingsStore::atFile(iniPath());
    QVERIFY(store->exists());

    store->removeKey();
    // The file is still there with its [Ports] section, so exists() must not count port entries as
    // settings.
    QVERIFY(!store->exists());
    const auto next = IniSettingsStore::atFile(iniPath());
    QVERIFY(!next->exists()); // the program starts with its defaults
    qint32 port = 0;
    QCOMPARE(next->readInt("Port1", port), Read::Missing);
    // Read with plain QSettings, to see the file's port entries without going through the store
    // under test.
    QSettings ports(iniPath(), QSettings::IniFormat);
    QCOMPARE(ports.value("Ports/COM5").toString(), QStringLiteral("/dev/serial/by-id/usb-FTDI_A1"));
    QCOMPARE(ports.value("Ports/COM6").toString(), QStringLiteral("sim:ziel"));
}

// A file the settings fuzzer made: typed values whose binary streams claim huge lengths made Qt
// allocate gigabytes when they were read. They read as mistyped, nothing is decoded.
void TestIniSettingsStore::damagedTypedValuesAreNotDecoded()
{
    QVERIFY(QDir().mkpath(QFileInfo(iniPath()).absolutePath()));
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromBase64("W0dlbmVyYWxdClRpbWVyPUBWYXJpYW50KFynAAAAMThRU3RyaW5nKQpBY2M9OTk5OTk5OT"
                                      "k5OTkKQzA9LTEKWmVtZXI9QFZhcmlhbnQo"
                                      "XDBcMHgxOFFTdHJpbmcpCkFjYz05OTk5OTk5OTk5OQpDMD0tMQpaZWlsZTE9QEJ5dGVBcn"
                                      "JheSh4KQpbb3RoZXJpbGUxPUBCeXRlQXJy"
                                      "YXRoZXJdCng9MQo="));
    file.close();
    const auto store = IniSettingsStore::atFile(iniPath());
    qint32 number = 0;
    QString text;
    QCOMPARE(store->readInt("Timer", number), Read::WrongType);
    QCOMPARE(store->readString("Zemer", text), Read::WrongType);
    QCOMPARE(store->readString("Zeile1", text), Read::WrongType);
    // The mistyped values do not spoil their neighbours: a plain number in the same file still
    // reads.
    QCOMPARE(store->readInt("C0", number), Read::Ok);
    QCOMPARE(number, -1);
}

void TestIniSettingsStore::unwritableFolderFailsToFlush()
{
    // A plain file where the folder should be: not even root can create the key there.
    QFile blocker(m_dir->filePath("Software"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const auto store = IniSettingsStore::atFile(iniPath());
    // The write already reports the failure, before any flush; the flush must then fail too and
    // not pass as having nothing to do.
    QVERIFY(!store->writeInt("Port1", 1));
    QVERIFY(!store->flush());
    QVERIFY(!QFile::exists(iniPath()));
    // The operator's message can name the file and the reason.
    QCOMPARE(store->location(), iniPath());
    QVERIFY2(!store->failure().isEmpty(), "no reason given");
}

void TestIniSettingsStore::standardPlaceFollowsTitle()
{
#ifdef Q_OS_WIN
    QSKIP("the INI file's place is the Linux desktop's; Windows keeps the settings in the registry");
#endif
    // The fallback applies when the variable is not set. For this title the file is then
    // .config/Software/kelvaro-platform-test.ini in the home folder.
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + "/.config");
    IniSettingsStore store("kelvaro-platform-test");
    QCOMPARE(QFileInfo(store.fileName()).absoluteFilePath(),
        QFileInfo(configHome + "/Software/kelvaro-platform-test.ini").absoluteFilePath());

    QVERIFY(store.writeInt("Timer", 90));
    QVERIFY(store.flush());
    QVERIFY(QFile::exists(store.fileName()));
    // The file holds nothing but the program's values, so the reset deletes it and leaves no test
    // file in the user's configuration.
    store.removeKey();
    QVERIFY(!QFile::exists(store.fileName()));
}

// These tests need no window, so a QCoreApplication is enough and they run without a display.
QTEST_GUILESS_MAIN(TestIniSettingsStore)
#include "TestIniSettingsStore.moc"
