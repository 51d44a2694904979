#include "office/WindowsOfficePrograms.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using kelvaro::OfficePrograms;
using kelvaro::WindowsOfficePrograms;

// Which program takes an export on Windows: Word or Excel when registered, else LibreOffice, else
// a message that says what to install. Every answer comes once, later, on the GUI thread.
class TestWindowsOfficePrograms : public QObject {
    Q_OBJECT

private slots:
    void theChoiceEndsInItsOwnWords_data();
    void theChoiceEndsInItsOwnWords();
    void automationJobsRunInOrderOffTheGuiThread();
    void noAnswerForAReceiverThatIsGone();

private:
    static inline const QString Missing = QStringLiteral("Kelvaro.NoSuchProgram");
    static WindowsOfficePrograms::Setup nothing()
    {
        WindowsOfficePrograms::Setup setup;
        setup.wordProgId = Missing;
        setup.excelProgId = Missing;
        return setup;
    }
};

struct Answer {
    QString failure;
    bool onGuiThread = false;
};

void TestWindowsOfficePrograms::theChoiceEndsInItsOwnWords_data()
{
    QTest::addColumn<QString>("progId");
    QTest::addColumn<bool>("libreOffice");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("neither") << Missing << false
                             << WindowsOfficePrograms::nothingInstalled(
                                    QStringLiteral("Word"), QStringLiteral("Word"), QStringLiteral("Writer"))
                             << WindowsOfficePrograms::nothingInstalled(
                                    QStringLiteral("Excel"), QStringLiteral("Excel"), QStringLiteral("Calc"));
    // LibreOffice without its Python: the bridge was asked, and names what is missing.
    const QString noPython = QStringLiteral("Das Python von LibreOffice (python.exe im Programmordner");
    QTest::newRow("LibreOffice") << Missing << true << noPython << noPython;
    // Registered, but no word processor behind it: the automation's own failure.
    QTest::newRow("automation") << QStringLiteral("Scripting.Dictionary") << true
                                << QStringLiteral("Word kennt den Aufruf \u201EAppMaximize\u201C nicht.")
                                << QStringLiteral("Excel kennt den Aufruf \u201EVisible\u201C nicht.");
}

void TestWindowsOfficePrograms::theChoiceEndsInItsOwnWords()
{
    QFETCH(QString, progId);
    QFETCH(bool, libreOffice);
    QFETCH(QString, word);
    QFETCH(QString, sheet);
    QTemporaryDir folder;
    WindowsOfficePrograms::Setup setup = nothing();
    setup.wordProgId = progId;
    setup.excelProgId = progId;
    if (libreOffice)
        setup.libreOffice.soffice = folder.filePath(QStringLiteral("soffice.exe"));
    setup.libreOffice.stateFolder = folder.path();
    WindowsOfficePrograms office(setup);
    QObject receiver;
    QList<Answer> answers;
    auto done = [&](const QString& failure) {
        answers.append({ failure, QThread::currentThread() == QCoreApplication::instance()->thread() });
    };
    OfficePrograms::WordJob job;
    job.keepOpen = true;
    office.exportWord(job, &receiver, done);
    office.exportSheet({ { QStringLiteral("Nr.") } }, &receiver, done);
    QVERIFY(answers.isEmpty()); // not inside the command that asked
    // The first automation on a fresh system may take its time (Wine starts its services).
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 2, 60000);
    QVERIFY2(answers[0].failure.startsWith(word), qPrintable(answers[0].failure));
    QVERIFY2(answers[1].failure.startsWith(sheet), qPrintable(answers[1].failure));
    QVERIFY(answers[0].onGuiThread && answers[1].onGuiThread);
    QTest::qWait(100);
    QCOMPARE(answers.size(), 2); // once each
}

void TestWindowsOfficePrograms::automationJobsRunInOrderOffTheGuiThread()
{
    // The dictionary stands in for Word: each job fails at its first call, in the order given.
    WindowsOfficePrograms::Setup setup = nothing();
    setup.wordProgId = QStringLiteral("Scripting.Dictionary");
    WindowsOfficePrograms office(setup);
    QObject receiver;
    QStringList order;
    for (const bool keepOpen : { false, true, false }) {
        OfficePrograms::WordJob job;
        job.keepOpen = keepOpen;
        office.exportWord(
            job, &receiver, [&order](const QString& failure) { order << failure.section('\n', 0, 0); });
    }
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 3, 60000);
    const QString minimize = QStringLiteral("Word kennt den Aufruf \u201EAppMinimize\u201C nicht.");
    QCOMPARE(order,
        QStringList(
            { minimize, QStringLiteral("Word kennt den Aufruf \u201EAppMaximize\u201C nicht."), minimize }));
}

void TestWindowsOfficePrograms::noAnswerForAReceiverThatIsGone()
{
    for (const QString& progId : { Missing, QStringLiteral("Scripting.Dictionary") }) {
        WindowsOfficePrograms::Setup setup = nothing();
        setup.excelProgId = progId;
        WindowsOfficePrograms office(setup);
        auto receiver = std::make_unique<QObject>();
        int answers = 0;
        office.exportSheet({}, receiver.get(), [&](const QString&) { ++answers; });
        receiver.reset();
        QTest::qWait(300);
        QCOMPARE(answers, 0);
    }
}

QTEST_GUILESS_MAIN(TestWindowsOfficePrograms)
#include "TestWindowsOfficePrograms.moc"
