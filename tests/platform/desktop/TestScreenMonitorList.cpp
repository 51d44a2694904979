#include "desktop/ScreenMonitorList.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

using kelvaro::ScreenMonitorList;

static QString configFile()
{
    return QStringLiteral("kelvaro-screens-%1.json").arg(QCoreApplication::applicationPid());
}

class TestScreenMonitorList : public QObject {
    Q_OBJECT

public:
    // Runs before the application exists: gives the offscreen platform three
    // screens of different sizes, a second one left of the first.
    static void initMain()
    {
        // In the current folder by a relative name: the platform's arguments are separated by
        // colons, so a Windows path with its drive letter would end at the drive.
        const QString config = configFile();
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(config));
        file.write(R"({"screens":[
            {"name":"S0","x":0,"y":0,"width":1280,"height":800,"logicalDpi":96,"dpr":1},
            {"name":"S1","x":-1920,"y":0,"width":1920,"height":1080,"logicalDpi":96,"dpr":1},
            {"name":"S2","x":1280,"y":100,"width":1024,"height":768,"logicalDpi":96,"dpr":1}]})");
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    }

private slots:
    void cleanupTestCase() { QFile::remove(configFile()); }

    void primaryFirstThenSystemOrder()
    {
        QCOMPARE(QGuiApplication::screens().size(), 3);
        const QList<QRect> expected
            = { QRect(0, 0, 1280, 800), QRect(-1920, 0, 1920, 1080), QRect(1280, 100, 1024, 768) };
        QCOMPARE(ScreenMonitorList().monitors(), expected);
    }
};

QTEST_MAIN(TestScreenMonitorList)
#include "TestScreenMonitorList.moc"
