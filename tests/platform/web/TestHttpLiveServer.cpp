/*
 * Runs the live server on the loopback interface and talks to it as its clients would. Plain
 * requests go out as raw bytes through exchange(), so that malformed ones can be sent too, and
 * Page plays a browser page that collects the messages pushed over its WebSocket. Each test starts
 * its own server on a free port, and cleanup() destroys it. What is published before a client
 * connects has to reach it as well as what changes later.
 */
#include "web/HttpLiveServer.h"
#include "web/LiveJson.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

#include <memory>

using namespace kelvaro;

namespace {

// Sends raw bytes and collects the answer until the server closes or `ms` pass.
QByteArray exchange(quint16 port, const QByteArray& request, int ms = 3000)
{
    // The waits on this socket block the test thread without running its event loop, so the server
    // has to answer without help from that loop.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // No connection gives an empty answer, which status() turns into 0.
    if (!socket.waitForConnected(ms))
        return {};
    socket.write(request);
    QByteArray answer;
    QElapsedTimer timer;
    timer.start();
    // Waits in slices of 50 ms so that the time limit and a close by the server are noticed soon.
    // An answer without a Content-Length is collected until one of the two happens.
    while (timer.elapsed() < ms && socket.state() == QAbstractSocket::ConnectedState) {
        socket.waitForReadyRead(50);
        answer += socket.readAll();
        // One complete answer with its announced body is enough.
        const qsizetype end = answer.indexOf("\r\n\r\n");
        if (end > 0) {
            // Header names may come in any case, so the search runs on a lower-case copy; the
            // answer itself stays as received.
            const QByteArray head = answer.left(end).toLower();
            const qsizetype at = head.indexOf("content-length:");
            if (at >= 0) {
                const qsizetype eol = head.indexOf("\r\n", at);
                // 15 is the length of "content-length:". head ends before the blank line, so the
                // last field has no line end after it; eol is then -1 and mid() takes the rest.
                // "content-length: 12" gives 12, and the answer is complete at end + 4 + 12 bytes.
                const int length = head.mid(at + 15, eol < 0 ? -1 : eol - at - 15).trimmed().toInt();
                if (answer.size() >= end + 4 + length)
                    break;
            }
        }
    }
    // Picks up bytes that arrived together with the close, after the last read in the loop.
    return answer + socket.readAll();
}

QByteArray get(quint16 port, const QByteArray& path)
{
    return exchange(port, "GET " + path + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
}

int status(const QByteArray& answer)
{
    // In "HTTP/1.1 200 OK" the code stands at offset 9. Anything that does not start like an HTTP
    // answer gives 0, which no test row expects.
    return answer.startsWith("HTTP/1.") ? answer.mid(9, 3).toInt() : 0;
}

QStringList row(const QString& team)
{
    // Only the team varies; it stands at index 1, where the push test looks for it.
    return { QStringLiteral("1"), team, QStringLiteral("Ort"), QStringLiteral("T"), QStringLiteral("0"),
        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("10,00"),
        QStringLiteral("1") };
}

// A page of ours: the messages it has received.
struct Page {
    explicit Page(quint16 port, const QString& path = QStringLiteral("/live"))
    {
        // Connected before open() so that no message is missed. A text that is not a JSON object
        // is stored as an empty one, which has no "t" and so counts for no kind.
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
            [this](const QString& text) { messages << QJsonDocument::fromJson(text.toUtf8()).object(); });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port).arg(path)));
    }
    bool waitFor(const QString& kind, int count = 1)
    {
        // Runs the event loop while waiting, without which the socket would deliver nothing. The
        // count covers everything since the page connected, so 2 means the first state and one
        // change.
        return QTest::qWaitFor([&] { return messagesOf(kind).size() >= count; }, 5000);
    }
    QList<QJsonObject> messagesOf(const QString& kind) const
    {
        QList<QJsonObject> list;
        for (const QJsonObject& m : messages) {
            if (m.value(QStringLiteral("t")).toString() == kind)
                list << m;
        }
        return list;
    }
    QWebSocket socket;
    QList<QJsonObject> messages;
};

} // namespace

class TestHttpLiveServer : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<HttpLiveServer> server;

    quint16 startServer(const LimitedTcpServer::Limits& limits = {})
    {
        server = std::make_unique<HttpLiveServer>(limits);
        QString error;
        // Port 0 lets the system choose a free one, so that runs side by side do not collide;
        // port() then tells which it was.
        if (!server->start(QHostAddress::LocalHost, 0, error))
            qFatal("no server: %s", qPrintable(error));
        return server->port();
    }

private slots:
    // Runs after each data row too, and also when a check ended the test early.
    void cleanup() { server.reset(); }

    // GET on the fixed routes only; nothing else is answered with content.
    void answersTheFixedRoutesOnly_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contains");
        const QByteArray host = " HTTP/1.1\r\nHost: x\r\n\r\n";
        QTest::newRow("page") << "GET /" + host << 200 << QByteArray("text/html; charset=utf-8");
        QTest::newRow("page with a query") << "GET /?a=b" + host << 200 << QByteArray("<tbody id=\"rows\">");
        QTest::newRow("data") << "GET /data.json" + host << 200 << QByteArray("\"results\":{");
        QTest::newRow("unknown") << "GET /index.html" + host << 404 << QByteArray("Nicht gefunden");
        // The request is sent as written; a client that tidies up URLs would remove the dots
        // before the server saw them. An empty last column matches any answer, so only the status
        // counts here.
        QTest::newRow("a file by its name") << "GET /../../etc/passwd" + host << 404 << QByteArray();
        QTest::newRow("encoded path") << "GET /%2e%2e/etc/passwd" + host << 404 << QByteArray();
        QTest::newRow("POST") << QByteArray("POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc")
                              << 405 << QByteArray("Allow: GET");
        QTest::newRow("PUT data") << QByteArray(
            "PUT /data.json HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n{}")
                                  << 405 << QByteArray();
        QTest::newRow("DELETE") << "DELETE /" + host << 405 << QByteArray();
    }
    void answersTheFixedRoutesOnly()
    {
        QFETCH(QByteArray, request);
        const quint16 port = startServer();
        // Published before the request, so that /data.json has a result to show.
        server->publishResults({ row(QStringLiteral("Erste")) });
        const QByteArray answer = exchange(port, request);
        QTEST(status(answer), "status");
        QFETCH(QByteArray, contains);
        QVERIFY2(answer.contains(contains), answer.left(400).constData());
        if (status(answer) == 200)
            QVERIFY(answer.contains("Content-Security-Policy: default-src 'none'"));
    }

    // A request that is no HTTP, or too large, is refused; the server goes on serving.
    void refusesMalformedAndOversizedRequests_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::newRow("garbage") << QByteArray("\x01\x02 NONSENSE \xff\xfe\r\n\r\n") << 400;
        QTest::newRow("no version") << QByteArray("GET\r\n\r\n") << 400;
        // Oversized in the header alone, while the next row has a small header and an oversized
        // body; both limits have to lead to 413.
        QTest::newRow("oversized header") << "GET / HTTP/1.1\r\nX-Big: " + QByteArray(40000, 'a') + "\r\n\r\n"
                                          << 413;
        QTest::newRow("oversized body")
            << "GET / HTTP/1.1\r\nContent-Length: 100000\r\n\r\n" + QByteArray(100000, 'b') << 413;
    }
    void refusesMalformedAndOversizedRequests()
    {
        QFETCH(QByteArray, request);
        const quint16 port = startServer();
        const QByteArray answer = exchange(port, request);
        QTEST(status(answer), "status");
        // A new connection, to show that the refusal did not take the server down with it.
        QCOMPARE(status(get(port, "/")), 200);
    }

    void pushesEachChangeToEveryPage()
    {
        const quint16 port = startServer();
        LiveView view;
        view.team = QStringLiteral("Vor <dem> Start");
        // The second argument is the time at which the view was taken, on the steady clock.
        server->publishView(view, steadyNowMs());
        server->publishResults({ row(QStringLiteral("Erste")) });
        Page first(port);
        Page second(port);
        // A page that connects gets what there is at once.
        QVERIFY(first.waitFor(QStringLiteral("live")));
        QVERIFY(first.waitFor(QStringLiteral("results")));
        QVERIFY(second.waitFor(QStringLiteral("results")));
        QCOMPARE(
            first.messagesOf(QStringLiteral("live")).first()[QStringLiteral("team")].toString(), view.team);
        QCOMPARE(server->clientCount(), 2);

        server->publishResults({ row(QStringLiteral("Erste")), row(QStringLiteral("Zweite & Co")) });
        for (Page* page : { &first, &second }) {
            // The first results message was the state at connecting, so the change is the second.
            QVERIFY(page->waitFor(QStringLiteral("results"), 2));
            const QJsonArray rows
                = page->messagesOf(QStringLiteral("results")).last()[QStringLiteral("rows")].toArray();
            QCOMPARE(rows.size(), 2);
            QCOMPARE(rows.at(1).toArray().at(1).toString(), QStringLiteral("Zweite & Co"));
        }
        // A running clock's time goes out as it is when sent, not when the view was taken.
        view.clock.running = true;
        view.clock.elapsedMs = 5000;
        // The view claims to be a second old with 5000 ms on the clock, so at least 6000 ms have
        // to arrive. The upper bound of 8000 leaves nearly two seconds for a slow machine.
        server->publishView(view, steadyNowMs() - 1000);
        QVERIFY(first.waitFor(QStringLiteral("live"), 2));
        const double ms = first.messagesOf(QStringLiteral("live"))
                              .last()[QStringLiteral("clock")][QStringLiteral("ms")]
                              .toDouble();
        QVERIFY2(ms >= 6000 && ms < 8000, QByteArray::number(ms).constData());

        first.socket.close();
        // The close reaches the server a little later, so the count is awaited, not read at once.
        QVERIFY(QTest::qWaitFor([&] { return server->clientCount() == 1; }, 5000));
    }

    void refusesWebSocketsOnOtherPaths()
    {
        const quint16 port = startServer();
        Page stranger(port, QStringLiteral("/elsewhere"));
        // The spy is in place before the event loop runs again, so the disconnect cannot slip past
        // it.
        QSignalSpy closed(&stranger.socket, &QWebSocket::disconnected);
        QVERIFY(closed.wait(5000));
        QCOMPARE(server->clientCount(), 0);
        QVERIFY(stranger.messages.isEmpty());
    }

    void capsConnectionsAndClosesIdleOnes()
    {
        LimitedTcpServer::Limits limits;
        limits.maxConnections = 3;
        limits.idleMs = 300;
        const quint16 port = startServer(limits);
        std::vector<std::unique_ptr<QTcpSocket>> open;
        for (int i = 0; i < 3; ++i) {
            open.push_back(std::make_unique<QTcpSocket>());
            open.back()->connectToHost(QHostAddress::LocalHost, port);
            QVERIFY(open.back()->waitForConnected(2000));
        }
        // Gives the server time to take in the three, yet stays well below the idle time of 300
        // ms, so that they still hold their places when the fourth comes.
        QTest::qWait(100);
        // The fourth is closed at once while three are open.
        QTcpSocket fourth;
        fourth.connectToHost(QHostAddress::LocalHost, port);
        // Connecting succeeds even over the cap, because the system completes the handshake before
        // the server sees the connection; the refusal shows only as the close that follows.
        QVERIFY(fourth.waitForConnected(2000));
        // waitForDisconnected() returns false on a socket that is already closed, so the state is
        // looked at first.
        QVERIFY(fourth.state() == QAbstractSocket::UnconnectedState || fourth.waitForDisconnected(2000));
        // The silent ones are closed after the idle time, and the server takes new pages again.
        for (auto& s : open)
            QVERIFY(s->state() == QAbstractSocket::UnconnectedState || s->waitForDisconnected(3000));
        QCOMPARE(status(get(port, "/")), 200);
    }

    // Bound to the chosen interface only: another address of the machine is not answered.
    void listensOnTheChosenAddressOnly()
    {
        server = std::make_unique<HttpLiveServer>();
        QString error;
        QVERIFY(server->start(QHostAddress(QStringLiteral("127.0.0.1")), 0, error));
        QTcpSocket other;
        other.connectToHost(QHostAddress(QStringLiteral("127.0.0.2")), server->port());
        QVERIFY(!other.waitForConnected(1000));
        // A port already taken is reported, not taken over.
        HttpLiveServer second;
        QVERIFY(!second.start(QHostAddress(QStringLiteral("127.0.0.1")), server->port(), error));
        QVERIFY(!error.isEmpty());
        // A failed start must not leave the server looking as if it ran.
        QVERIFY(!second.isRunning());
    }
};

QTEST_MAIN(TestHttpLiveServer)
#include "TestHttpLiveServer.moc"
