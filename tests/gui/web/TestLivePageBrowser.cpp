// The live page in a real browser: Debian's Chromium, headless and phone-sized, loads the page from
// the real main window's server and is then left alone; what the operator does must show in its
// DOM by itself. Chromium is driven over its DevTools protocol. Skipped where it is not installed.
#include "../MainWindowFixture.h"

#include "web/HttpLiveServer.h"
#include "web/LiveResults.h"

#include "ColorButton.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QWebSocket>

#include <unistd.h>

using namespace kelvaro;

namespace {

// A headless Chromium showing one address in a 360 × 740 window.
class Browser {
public:
    ~Browser()
    {
        m_devtools.close();
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    bool open(const QString& program, const QString& url)
    {
        QStringList args { QStringLiteral("--headless=new"), QStringLiteral("--disable-gpu"),
            QStringLiteral("--no-first-run"), QStringLiteral("--no-default-browser-check"),
            QStringLiteral("--disable-extensions"), QStringLiteral("--user-data-dir=") + m_profile.path(),
            QStringLiteral("--window-size=360,740"), QStringLiteral("--remote-debugging-port=0"), url };
        if (geteuid() == 0)
            args.prepend(QStringLiteral("--no-sandbox"));
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(program, args);
        if (!m_process.waitForStarted(10000))
            return false;
        // "DevTools listening on ws://127.0.0.1:PORT/devtools/browser/…"
        static const QRegularExpression listening(QStringLiteral("DevTools listening on ws://([^/]+)/"));
        QString host;
        QByteArray said;
        (void)QTest::qWaitFor(
            [&] {
                said += m_process.readAllStandardError();
                const auto match = listening.match(QString::fromUtf8(said));
                host = match.hasMatch() ? match.captured(1) : QString();
                return !host.isEmpty() || m_process.state() == QProcess::NotRunning;
            },
            30000);
        if (host.isEmpty()) {
            qWarning("chromium said: %s", said.constData());
            return false;
        }
        // The page's own DevTools connection.
        QNetworkAccessManager network;
        QString target;
        (void)QTest::qWaitFor(
            [&] {
                std::unique_ptr<QNetworkReply> reply(
                    network.get(QNetworkRequest(QUrl(QStringLiteral("http://%1/json/list").arg(host)))));
                (void)QTest::qWaitFor([&] { return reply->isFinished(); }, 5000);
                for (const QJsonValue& entry : QJsonDocument::fromJson(reply->readAll()).array()) {
                    if (entry[QStringLiteral("type")].toString() == QLatin1String("page")
                        && entry[QStringLiteral("url")].toString().startsWith(url))
                        target = entry[QStringLiteral("webSocketDebuggerUrl")].toString();
                }
                return !target.isEmpty();
            },
            20000);
        if (target.isEmpty())
            return false;
        QObject::connect(&m_devtools, &QWebSocket::textMessageReceived, [this](const QString& text) {
            const QJsonObject reply = QJsonDocument::fromJson(text.toUtf8()).object();
            if (reply.contains(QStringLiteral("id")))
                m_replies.insert(reply[QStringLiteral("id")].toInt(), reply);
        });
        m_devtools.open(QUrl(target));
        return QTest::qWaitFor([&] { return m_devtools.state() == QAbstractSocket::ConnectedState; }, 10000);
    }

    // A DevTools command and its result.
    QJsonObject call(const QString& method, const QJsonObject& params)
    {
        const int id = ++m_lastId;
        const QJsonObject message { { QStringLiteral("id"), id }, { QStringLiteral("method"), method },
            { QStringLiteral("params"), params } };
        m_devtools.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
        (void)QTest::qWaitFor([&] { return m_replies.contains(id); }, 10000);
        return m_replies.take(id)[QStringLiteral("result")].toObject();
    }

    // The page as a phone shows it: 360 CSS pixels wide (a desktop window has a minimum width).
    void emulatePhone()
    {
        call(QStringLiteral("Emulation.setDeviceMetricsOverride"),
            { { QStringLiteral("width"), 360 }, { QStringLiteral("height"), 740 },
                { QStringLiteral("deviceScaleFactor"), 2 }, { QStringLiteral("mobile"), true } });
    }

    // The value of a JavaScript expression in the page, as text.
    QString evaluate(const QString& expression)
    {
        const QJsonValue value = call(QStringLiteral("Runtime.evaluate"),
            { { QStringLiteral("expression"), expression },
                { QStringLiteral("returnByValue"),
                    true } })[QStringLiteral("result")][QStringLiteral("value")];
        return value.isString() ? value.toString() : QString::number(value.toDouble());
    }

    // Waits until the expression gives a text that passes the test; the last text.
    QString waitFor(
        const QString& expression, const std::function<bool(const QString&)>& test, int ms = 10000)
    {
        QString text;
        (void)QTest::qWaitFor(
            [&] {
                text = evaluate(expression);
                return test(text);
            },
            ms);
        return text;
    }

private:
    QTemporaryDir m_profile;
    QProcess m_process;
    QWebSocket m_devtools;
    QMap<int, QJsonObject> m_replies;
    int m_lastId = 0;
};

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

const QString ClockText = QStringLiteral("['c0','c1','c2','cc','c3','c4'].map(function(i){return "
                                         "document.getElementById(i).textContent}).join('')");

} // namespace

class TestLivePageBrowser : public QObject {
    Q_OBJECT
private slots:
    void phoneShowsTheRankingAndTheClockByItself()
    {
        const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (chromium.isEmpty())
            QSKIP("chromium is not installed (Debian package chromium)");

        HttpLiveServer server; // outlives the window, which stops it
        MainWindowFixture f;
        f.fake.platform.live = &server;
        f.open();
        const quint16 port = freePort();
        QString error;
        QVERIFY2(
            f.window->live().apply({ true, port, QStringLiteral("127.0.0.1") }, error), qPrintable(error));

        Browser browser;
        QVERIFY(browser.open(chromium, QStringLiteral("http://127.0.0.1:%1/").arg(port)));
        QCOMPARE(browser.waitFor(QStringLiteral("document.getElementById('none').hidden ? 'rows' : 'none'"),
                     [](const QString& t) { return t == QLatin1String("none"); }),
            QStringLiteral("none"));
        // Readable on the phone: nothing wider than its screen but the table's own scroll box.
        browser.emulatePhone();
        QCOMPARE(browser.evaluate(QStringLiteral("window.innerWidth")), QStringLiteral("360"));
        const QString width = browser.evaluate(QStringLiteral("document.documentElement.scrollWidth"));
        QVERIFY2(width.toInt() <= 360, qPrintable(width));

        // A run entered by the operator appears without the page being reloaded.
        MainControls& ui = f.window->controls();
        ui.cbStartN->setEditText(QStringLiteral("7"));
        ui.ePferd->setText(QStringLiteral("Müller & <Söhne> \"Q\""));
        ui.editStartN->setText(QStringLiteral("Köln"));
        f.key(Qt::Key_F5);
        f.advance(12340);
        f.key(Qt::Key_F9);
        f.key(Qt::Key_F12);
        QCOMPARE(f.phase(), RunPhase::Entered);
        const QString row
            = browser.waitFor(QStringLiteral("document.getElementById('rows').rows.length ? "
                                             "Array.from(document.getElementById('rows').rows[0].cells)"
                                             ".map(function(c){return c.textContent}).join('|') : ''"),
                [](const QString& t) { return t.contains(QLatin1String("12,34")); });
        QCOMPARE(row, QStringLiteral("7|Müller & <Söhne> \"Q\"|Köln||0|0|0|0|12,34|1"));
        // The name stays text: the page made no element of it.
        QCOMPARE(browser.evaluate(
                     QStringLiteral("String(document.querySelectorAll('#rows Söhne, #rows b').length)")),
            QStringLiteral("0"));
        QVERIFY(browser.evaluate(QStringLiteral("document.getElementById('msg').textContent"))
                    .contains(QStringLiteral("Rang:1")));
        QCOMPARE(browser.evaluate(ClockText), QStringLiteral("012,34"));

        // The next run: the page runs the clock on by itself from the START, although the program
        // sends no ticks (its own clock here does not move at all).
        ui.bRESET->click();
        f.key(Qt::Key_F5);
        const QString running = browser.waitFor(ClockText,
            [](const QString& t) { return t >= QLatin1String("001,00") && t < QLatin1String("030,00"); });
        QVERIFY2(running >= QLatin1String("001,00"), qPrintable(running));
        QVERIFY(f.window->controls().Clock->isActive());
    }
};

QTEST_MAIN(TestLivePageBrowser)
#include "TestLivePageBrowser.moc"
