#include "office/UnavailableOfficePrograms.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using kelvaro::UnavailableOfficePrograms;

// Where the office cannot be reached yet, an export ends like a failed job: later, on the GUI
// thread, with words for the operator, and never for a receiver that is gone.
class TestUnavailableOfficePrograms : public QObject {
    Q_OBJECT

private slots:
    void exportsEndWithTheReason();
    void noAnswerForAReceiverThatIsGone();
};

void TestUnavailableOfficePrograms::exportsEndWithTheReason()
{
    UnavailableOfficePrograms office(QStringLiteral("Windows"));
    QObject receiver;
    QStringList failures;
    office.exportWord({}, &receiver, [&](const QString& failure) { failures << failure; });
    office.exportSheet({ { "1" } }, &receiver, [&](const QString& failure) { failures << failure; });
    QVERIFY(failures.isEmpty()); // not inside the command that asked
    QTRY_COMPARE(failures.size(), 2);
    QVERIFY(failures[0].startsWith(
        QStringLiteral("Der Export nach Word ist unter Windows noch nicht verfügbar.")));
    QVERIFY(failures[1].startsWith(
        QStringLiteral("Der Export nach Excel ist unter Windows noch nicht verfügbar.")));
}

void TestUnavailableOfficePrograms::noAnswerForAReceiverThatIsGone()
{
    UnavailableOfficePrograms office(QStringLiteral("Windows"));
    auto receiver = std::make_unique<QObject>();
    int answers = 0;
    office.exportSheet({}, receiver.get(), [&](const QString&) { ++answers; });
    receiver.reset();
    QTest::qWait(50);
    QCOMPARE(answers, 0);
}

QTEST_GUILESS_MAIN(TestUnavailableOfficePrograms)
#include "TestUnavailableOfficePrograms.moc"
