// The live results through the real main window on fake services and the real server on the
// loopback: what the pages get pushed after the operator's commands, the setting in the settings
// dialog, the address dialog, and the settings group.
#include "../MainWindowFixture.h"

#include "dialogs/TCfgDialog.h"
#include "web/HttpLiveServer.h"
#include "web/LiveAddressDialog.h"
#include "web/LiveResults.h"
#include <QSpinBox>

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QToolButton>
#include <QWebSocket>

using namespace kelvaro;

namespace {

// Port 0 lets the system pick an unused port, and the probe closes on return, so the number is
// free for the server but not reserved for it.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A page's side of the connection: a WebSocket client that parses each text message and keeps it
// in order of arrival. The slot runs while the event loop turns, so the list grows during the
// waits of a test. A test can therefore note the size of the list and later look at just what came
// after.
struct Page {
    explicit Page(quint16 port)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
            [this](const QString& text) { messages << QJsonDocument::fromJson(text.toUtf8()).object(); });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(port)));
    }
    // The latest message of the kind from the `from`th on once `test` holds for it.
    QJsonObject waitFor(
        const QString& kind, const std::function<bool(const QJsonObject&)>& test, qsizetype from = 0)
    {
        // Each poll goes through the list again from `from` on. The loop does not stop at a hit,
        // so the last match wins.
        QJsonObject found;
        (void)QTest::qWaitFor(
            [&] {
                for (const QJsonObject& m : messages.mid(from)) {
                    if (m[QStringLiteral("t")].toString() == kind && test(m))
                        found = m;
                }
                return !found.isEmpty();
            },
            5000);
        // Still empty after five seconds without a match, which is why callers test it with
        // isEmpty() or compare its fields.
        return found;
    }
    QWebSocket socket;
    QList<QJsonObject> messages;
};

} // namespace

class TestLiveResults : public QObject {
    Q_OBJECT

    struct Program {
        HttpLiveServer server; // outlives the window, which stops it
        MainWindowFixture f;
        // Picked once for each Program, so the settings, the page and the expected address share
        // one number.
        quint16 port = freePort();
        Program()
        {
            // The server has to be in the fake platform before open() brings up the window that
            // uses it.
            f.fake.platform.live = &server;
            f.open();
        }
        LiveResults& live() { return f.window->live(); }
        void switchOn()
        {
            // The server listens on the loopback alone; the error text becomes the failure message
            // if it cannot.
            QString error;
            QVERIFY2(live().apply({ true, port, QStringLiteral("127.0.0.1") }, error), qPrintable(error));
        }
    };

private slots:
    // The pages follow the run: START runs their clock, STOPP stands it at the operator's time,
    // EINTRAGEN brings the ranked row and the outcome in the bottom band.
    void pushesTheRunAndItsResult()
    {
        Program p;
        p.switchOn();
        MainControls& ui = p.f.window->controls();
        ui.cbStartN->setEditText(QStringLiteral("12"));
        // The umlaut, the ampersand and the angle brackets must arrive in the JSON as typed, not
        // as HTML entities; the live message and the results row are both compared with this same
        // text.
        ui.ePferd->setText(QStringLiteral("Müller & <Söhne>"));
        ui.editStartN->setText(QStringLiteral("Oberdorf"));
        ui.eVerein->setText(QStringLiteral("Anna \"Ann\" Berg"));
        Page page(p.port);
        // Any results message will do here. Its arrival proves that the page is connected before
        // the run starts, so the messages about the start cannot be missed.
        QVERIFY(!page.waitFor(QStringLiteral("results"), [](const QJsonObject&) { return true; }).isEmpty());

        p.f.key(Qt::Key_F5);
        // A field that is missing reads as false in Qt's JSON, so a message without a clock does
        // not match.
        const QJsonObject running = page.waitFor(QStringLiteral("live"),
            [](const QJsonObject& m) { return m[QStringLiteral("clock")][QStringLiteral("run")].toBool(); });
        QVERIFY(!running.isEmpty());
        QCOMPARE(running[QStringLiteral("team")].toString(), QStringLiteral("Müller & <Söhne>"));
        QCOMPARE(running[QStringLiteral("nr")].toString(), QStringLiteral("12"));
        QCOMPARE(running[QStringLiteral("clock")][QStringLiteral("cd")].toBool(), false);
        // The ticks of the clock are not sent.
        QTest::qWait(200);
        // Taken after a real wait, so stragglers from the start are already counted. The number
        // serves twice: as the size that must not change while the clock runs, and as the place
        // from which the stop is searched.
        const qsizetype afterStart = page.messages.size();
        // Fifty ticks of 10 ms make 500 ms and the jump below adds 11840 ms, so the fake time
        // stands at 12340 ms when the run is stopped.
        for (int i = 0; i < 50; ++i)
            p.f.advance(10);
        p.f.advance(12340 - 500);
        QTest::qWait(100);
        QCOMPARE(page.messages.size(), afterStart);

        p.f.key(Qt::Key_F9);
        // The search begins at afterStart because a message from before the start may show a
        // standing clock as well and would match at once.
        const QJsonObject stopped = page.waitFor(
            QStringLiteral("live"),
            [](const QJsonObject& m) { return !m[QStringLiteral("clock")][QStringLiteral("run")].toBool(); },
            afterStart);
        // 12340 ms are 12 whole seconds in `s` and 34 hundredths in `f`; the last digit is zero,
        // so rounding plays no part.
        QCOMPARE(stopped[QStringLiteral("clock")][QStringLiteral("s")].toInt(), 12);
        QCOMPARE(stopped[QStringLiteral("clock")][QStringLiteral("f")].toInt(), 34);

        p.f.key(Qt::Key_F12);
        QCOMPARE(p.f.phase(), RunPhase::Entered);
        // Waits for a table with at least one row, which passes over an empty one sent earlier.
        const QJsonObject results = page.waitFor(QStringLiteral("results"),
            [](const QJsonObject& m) { return !m[QStringLiteral("rows")].toArray().isEmpty(); });
        // A row is a plain array read by position: 1 is the team, 8 the time with a decimal comma,
        // 9 the place. The sole run takes place 1. Moving a column in the message breaks these
        // indexes.
        const QJsonArray row = results[QStringLiteral("rows")].toArray().at(0).toArray();
        QCOMPARE(row.at(1).toString(), QStringLiteral("Müller & <Söhne>"));
        QCOMPARE(row.at(8).toString(), QStringLiteral("12,34"));
        QCOMPARE(row.at(9).toString(), QStringLiteral("1"));
        const QJsonObject band = page.waitFor(QStringLiteral("live"), [](const QJsonObject& m) {
            return m[QStringLiteral("msg")].toString().contains(QStringLiteral("Rang"));
        });
        QVERIFY(!band.isEmpty());

        // A deleted row leaves the pages as well.
        const qsizetype beforeDelete = page.messages.size();
        // The search starts at beforeDelete, since an empty table sent before the run was entered
        // would otherwise pass for the result of the deletion.
        QVERIFY(p.f.window->table().deleteRun(0));
        QVERIFY(!page.waitFor(
                         QStringLiteral("results"),
                         [](const QJsonObject& m) { return m[QStringLiteral("rows")].toArray().isEmpty(); },
                         beforeDelete)
                     .isEmpty());
    }

    void settingsDialogSwitchesItOnAndOff()
    {
        Program p;
        // A child of the window, which the end of the program below deletes.
        TCfgDialog& dialog = *new TCfgDialog(*p.f.window);
        // Works the dialog once from opening to OK. The timer is set before bCFGClick(), so it
        // fires in the event loop that runs while the dialog is open: `inside` makes its checks
        // and changes there, then the click on OK ends the dialog. If that loop did not run before
        // bCFGClick() returned, `ran` would still be false.
        const auto run = [&](const std::function<void()>& inside) {
            bool ran = false;
            QTimer::singleShot(0, &dialog, [&] {
                inside();
                ran = true;
                QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
            });
            dialog.bCFGClick();
            QVERIFY(ran);
        };
        run([&] {
            // The first visit also pins the defaults: switched off, port 8080 and the interface
            // entry "Alle".
            QCOMPARE(dialog.findChild<QCheckBox*>(QStringLiteral("cbWeb"))->isChecked(), false);
            QCOMPARE(dialog.findChild<QSpinBox*>(QStringLiteral("seWebPort"))->value(), 8080);
            auto* interfaces = dialog.findChild<QComboBox*>(QStringLiteral("cbWebInterface"));
            QCOMPARE(interfaces->currentText(), QStringLiteral("Alle"));
            dialog.findChild<QCheckBox*>(QStringLiteral("cbWeb"))->setChecked(true);
            dialog.findChild<QSpinBox*>(QStringLiteral("seWebPort"))->setValue(p.port);
            // findData() gives -1 for an address that is not listed and 0 for the first entry, so
            // the check asks for the loopback further down the list.
            const int loopback = interfaces->findData(QStringLiteral("127.0.0.1"));
            QVERIFY(loopback > 0);
            interfaces->setCurrentIndex(loopback);
        });
        QCOMPARE(p.live().settings().Enabled, true);
        // QCOMPARE wants the same type on both sides, hence the casts of the quint16 port here and
        // below.
        QCOMPARE(p.live().settings().Port, qint32(p.port));
        QCOMPARE(p.live().settings().Interface, QStringLiteral("127.0.0.1"));
        QVERIFY(p.live().isServing());
        QCOMPARE(p.server.port(), p.port);
        QVERIFY(p.f.fake.prompts.errors.isEmpty());

        // Only the check box changes on this second visit. Port and interface keep the values of
        // the first, and the saved group below shows them beside Enabled as 0.
        run([&] { dialog.findChild<QCheckBox*>(QStringLiteral("cbWeb"))->setChecked(false); });
        QVERIFY(!p.live().isServing());

        // The choices are kept in their own group when the program ends.
        p.f.close();
        QCOMPARE(p.f.fake.settings.values.value(QStringLiteral("Web/Enabled")), QVariant(0));
        QCOMPARE(p.f.fake.settings.values.value(QStringLiteral("Web/Port")), QVariant(int(p.port)));
        QCOMPARE(p.f.fake.settings.values.value(QStringLiteral("Web/Interface")),
            QVariant(QStringLiteral("127.0.0.1")));
    }

    void unchangedSettingsAddNothingToTheFile()
    {
        Program p;
        p.f.close();
        // The names written are looked at, not the values, so writing a default value would fail
        // as well.
        for (const QString& name : p.f.fake.settings.writeOrder)
            QVERIFY2(!name.startsWith(QStringLiteral("Web/")), qPrintable(name));
    }

    // A port another program holds is told to the operator at the start; nothing else stops.
    void takenPortIsReported()
    {
        // Listens until the end of the test, so the port stays taken while the window tries to use
        // it.
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
        HttpLiveServer server;
        MainWindowFixture f;
        f.fake.platform.live = &server;
        // The settings must be in the fake store before open(), which is why this test builds its
        // parts itself: Program opens the window in its constructor.
        f.fake.settings.writeInt(QStringLiteral("Web/Enabled"), 1);
        f.fake.settings.writeInt(QStringLiteral("Web/Port"), holder.serverPort());
        f.fake.settings.writeString(QStringLiteral("Web/Interface"), QStringLiteral("127.0.0.1"));
        f.open();
        f.window->live().begin();
        // Exactly one message, and it has to name the port so the operator knows which one to
        // change.
        QCOMPARE(f.fake.prompts.errors.size(), 1);
        QVERIFY(f.fake.prompts.errors.first().contains(QString::number(holder.serverPort())));
        QVERIFY(!f.window->live().isServing());
    }

    void addressDialogShowsTheAddressAndItsCode()
    {
        Program p;
        // Switched off, the dialog says where to switch it on.
        QTest::mouseClick(p.f.find<QToolButton>("sbLive"), Qt::LeftButton);
        // The pointer is kept for the second half: after switching on, the shortcut must bring
        // back this same dialog with its label changed.
        LiveAddressDialog* dialog = p.live().addressDialog();
        QVERIFY(dialog && dialog->isVisible());
        auto* address = dialog->findChild<QLabel*>(QStringLiteral("LabAddress"));
        QVERIFY(address->text().contains(QStringLiteral("ausgeschaltet")));
        QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("bPrintAddress"))->isEnabled());
        dialog->hide();

        p.switchOn();
        // Qt delivers a window's shortcuts while that window is active, so the key below would go
        // nowhere without this wait.
        QApplication::setActiveWindow(p.f.window.get());
        QVERIFY(QTest::qWaitForWindowActive(p.f.window.get()));
        p.f.key(Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(dialog->isVisible());
        const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(p.port);
        QCOMPARE(address->text(), url);
        const QPixmap qr = dialog->findChild<QLabel*>(QStringLiteral("ImageQr"))->pixmap();
        QVERIFY(!qr.isNull());
        // The smallest QR code is 21 modules wide; with eight pixels for each, the picture has at
        // least 168.
        QVERIFY(qr.width() >= 21 * 8);
        // printAddress() gives back the name of the printer, and the fake shell must have recorded
        // one print.
        QCOMPARE(dialog->printAddress(), QStringLiteral("Testdrucker"));
        QCOMPARE(p.f.fake.shell.printed.size(), 1);
    }
};

QTEST_MAIN(TestLiveResults)
#include "TestLiveResults.moc"
