/*
 * Checks what the live view sends to a browser: the HTML page and the JSON messages for the live
 * state and the results. The helpers build a view and a result row, livePage, liveMessage and
 * resultsMessage turn them into bytes, and the tests search the page or parse the JSON again. The
 * last argument of livePage and liveMessage is the age of the view in milliseconds, which moves a
 * running clock on.
 */
#include "web/LiveJson.h"
#include "web/LivePage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace kelvaro;

namespace {

// Ten cells, as many as the results message has columns; the team is cell 1 and the place cell 9.
QStringList row(const QString& team, const QString& place)
{
    return { QStringLiteral("7"), team, QStringLiteral("Ort"), QStringLiteral("Teamer"), QStringLiteral("0"),
        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("12,34"), place };
}

// Title and team contain markup characters on purpose, so pages built from this view show whether
// they are escaped.
LiveView view()
{
    LiveView v;
    v.title1 = QStringLiteral("Pokal <2026>");
    v.team = QStringLiteral("Team \"A\" & 'B'");
    v.message = QStringLiteral("Strafpunkte:3");
    v.clock.activeColour = QStringLiteral("#00ff00");
    v.clock.passiveColour = QStringLiteral("#404040");
    v.clock.displayColour = QStringLiteral("#000000");
    return v;
}

// Reads the clock back from the page, one character from each of the spans c0 to c4. The last two
// are hundredths: 04256 means 42.56 seconds.
QString clockDigits(const QByteArray& page)
{
    QString digits;
    const QString text = QString::fromUtf8(page);
    for (int i = 0; i < 5; ++i) {
        const QString open = QStringLiteral("<span id=\"c%1\"").arg(i);
        const qsizetype at = text.indexOf(open);
        // Looks for the end of the tag instead of a fixed text, so further attributes behind the
        // id do no harm.
        const qsizetype close = text.indexOf(QLatin1Char('>'), at);
        digits += text.mid(close + 1, 1);
    }
    return digits;
}

} // namespace

class TestLivePage : public QObject {
    Q_OBJECT
private slots:
    void escapesEveryMarkupCharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain umlauts") << QStringLiteral("Müller Straße") << QStringLiteral("Müller Straße");
        QTest::newRow("tag") << QStringLiteral("<script>x</script>")
                             << QStringLiteral("&lt;script&gt;x&lt;/script&gt;");
        // Text that already looks escaped is escaped again, because the reader has to see exactly
        // what was typed.
        QTest::newRow("ampersand entity") << QStringLiteral("A &amp; B") << QStringLiteral("A &amp;amp; B");
        // Both kinds of quote are replaced, so the text cannot end an attribute value either.
        QTest::newRow("quotes") << QStringLiteral("\"a\" 'b'") << QStringLiteral("&quot;a&quot; &#39;b&#39;");
    }
    void escapesEveryMarkupCharacter()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(htmlEscaped(text), escaped);
    }

    // Every text the program hands over reaches the page as text, never as markup.
    void pageCarriesTextsEscaped()
    {
        LiveView v = view();
        v.leader = QStringLiteral("<img src=x onerror=alert(1)>");
        const QString page = QString::fromUtf8(
            livePage(v, { row(QStringLiteral("<b>Fett</b> & Co"), QStringLiteral("1")) }, 0));
        QVERIFY(page.contains(QStringLiteral("<h1 id=\"t1\">Pokal &lt;2026&gt;</h1>")));
        QVERIFY(
            page.contains(QStringLiteral("<span id=\"team\">Team &quot;A&quot; &amp; &#39;B&#39;</span>")));
        QVERIFY(page.contains(QStringLiteral("&lt;img src=x onerror=alert(1)&gt;")));
        QVERIFY(page.contains(QStringLiteral("<td>&lt;b&gt;Fett&lt;/b&gt; &amp; Co</td>")));
        // The checks above would pass with one escaped copy; these two also fail if a raw copy
        // stands elsewhere on the page.
        QVERIFY(!page.contains(QStringLiteral("<b>Fett")));
        QVERIFY(!page.contains(QStringLiteral("<img src=x")));
        QVERIFY(page.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        // Nothing from outside: the page works without internet.
        QVERIFY(!page.contains(QStringLiteral("http://")));
        QVERIFY(!page.contains(QStringLiteral("https://")));
    }

    // The clock as the page shows it at once: the reading, or a running clock carried on by the
    // time since the view was taken, up or down.
    void pageShowsTheClock_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("countdown");
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<int>("sinceTaken");
        QTest::addColumn<QString>("digits");
        // A stopped clock shows seconds and fraction as they are, and the age of 5000 ms changes
        // nothing.
        QTest::newRow("stopped reading") << false << false << 0 << 5000 << QStringLiteral("04256");
        // 61000 + 2340 = 63340 ms, shown as 63.34 seconds.
        QTest::newRow("running up") << true << false << 61000 << 2340 << QStringLiteral("06334");
        // 60 seconds less 15.5 leaves 44.50.
        QTest::newRow("counting down") << true << true << 15500 << 0 << QStringLiteral("04450");
    }
    void pageShowsTheClock()
    {
        QFETCH(bool, running);
        QFETCH(bool, countdown);
        QFETCH(int, elapsedMs);
        QFETCH(int, sinceTaken);
        QFETCH(QString, digits);
        LiveView v = view();
        v.clock.running = running;
        v.clock.countdown = countdown;
        v.clock.elapsedMs = elapsedMs;
        v.clock.timer = 60;
        // This reading is set for the running rows too, which must ignore it and work from
        // elapsedMs.
        v.clock.seconds = 42;
        v.clock.fraction = 56;
        QCOMPARE(clockDigits(livePage(v, {}, sinceTaken)), digits);
    }

    void liveMessageCarriesTheViewAndTheRunningTime()
    {
        LiveView v = view();
        v.clock.running = true;
        v.clock.elapsedMs = 1000;
        v.clock.acc = 1;
        const QJsonObject m = QJsonDocument::fromJson(liveMessage(v, 250)).object();
        QCOMPARE(m.value(QStringLiteral("t")).toString(), QStringLiteral("live"));
        // Compared with the unescaped name: the JSON carries the plain text, and its quotes
        // survive the parsing.
        QCOMPARE(m.value(QStringLiteral("team")).toString(), v.team);
        QCOMPARE(m.value(QStringLiteral("msg")).toString(), v.message);
        const QJsonObject clock = m.value(QStringLiteral("clock")).toObject();
        // 1000 ms on the clock plus the age of 250.
        QCOMPARE(clock.value(QStringLiteral("ms")).toDouble(), 1250.0);
        QCOMPARE(clock.value(QStringLiteral("run")).toBool(), true);
        QCOMPARE(clock.value(QStringLiteral("acc")).toInt(), 1);
        // A clock that stands does not move with the message's age.
        v.clock.running = false;
        // The time sent is 0, although elapsedMs still holds 1000.
        QCOMPARE(QJsonDocument::fromJson(liveMessage(v, 250))
                     .object()[QStringLiteral("clock")][QStringLiteral("ms")]
                     .toDouble(),
            0.0);
    }

    void resultsMessageLeavesOutEmptyRows()
    {
        const QVector<QStringList> rows
            = liveRows({ QStringList(10, QString()), row(QStringLiteral("Erste"), QStringLiteral("1")),
                row(QStringLiteral("EL-Team"), QStringLiteral("EL")) });
        // The row of ten empty cells is gone; the two with a team remain in their order.
        QCOMPARE(rows.size(), 2);
        const QJsonObject m = QJsonDocument::fromJson(resultsMessage(rows)).object();
        QCOMPARE(m.value(QStringLiteral("t")).toString(), QStringLiteral("results"));
        QCOMPARE(m.value(QStringLiteral("cols")).toArray().size(), 10);
        const QJsonArray list = m.value(QStringLiteral("rows")).toArray();
        QCOMPARE(list.size(), 2);
        // Places travel as text, so EL fits in the same column as a number.
        QCOMPARE(list.at(1).toArray().at(9).toString(), QStringLiteral("EL"));
    }
};

QTEST_GUILESS_MAIN(TestLivePage)
#include "TestLivePage.moc"
