#pragma once

#include "Platform.h"
#include "office/OfficeLeftovers.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <deque>

class QProcess;
class QTimer;

namespace kelvaro {

// The office programs through LibreOffice. Each job runs our small Python helper
// (kelvaro-office.py, beside the program), which speaks UNO with an office that
// listens on the program's pipe and starts one that listens there when none does.
// The helper runs as a separate process, so the program's clock and barriers keep
// going while LibreOffice works.
//
// Each running copy has an office of its own: its pipe names the display and the
// process, and it works in a profile slot of its own (OfficeLeftovers), so a job never
// reaches an office that another copy started. An office that the program started is
// ended as soon as it shows no window (after a quiet save), after a job that timed out,
// and always when the program ends; its process is recorded, so the next start ends an
// office that a crashed copy left behind.
class LibreOfficeBridge : public QObject, public OfficePrograms {
    Q_OBJECT
public:
    struct Setup {
        QString python; // an interpreter with LibreOffice's uno module; empty: none found
        QString helper; // kelvaro-office.py
        QString soffice; // LibreOffice's start program; empty: LibreOffice not found
        QString pipe = QStringLiteral("kelvaro");
        QString profileUrl; // empty: a profile slot in stateFolder, else the user's own profile
        QString stateFolder; // the records of the offices (OfficeLeftovers); empty: none kept
        bool headless = false; // an office started without any window (tests)
        int timeoutMs = 120000; // one job, a start of the office included, ...
        int timeoutMsPerRow = 40; // ... and this much more for every row of its table
    };
    using Reply = std::function<void(const QJsonObject& reply)>;

    // Where LibreOffice and the interpreter are on this system, the helper in the program's
    // folder, the pipe of this running copy and the records in the user's cache folder.
    static Setup systemSetup(const QString& programFolder);
    // The pipe of this running copy: its display and its process.
    static QString pipeName();

    explicit LibreOfficeBridge(Setup setup, QObject* parent = nullptr);
    // Abandons a running job (the window asked the operator before) and ends the office of ours.
    ~LibreOfficeBridge() override;

    void exportWord(const WordJob& job, QObject* receiver, Done done) override;
    void exportSheet(const QVector<QStringList>& cells, QObject* receiver, Done done) override;

    // Queues one request for the helper ("job" names it; the connection fields are added).
    // The reply holds "ok", and "step" and "error" when it failed.
    void run(QJsonObject request, QObject* receiver, Reply reply, int rows = 0);
    // Ends an office of ours that shows no window; waits for it.
    void release();
    // Ends the office of ours, whatever it shows; waits for it. A document the operator
    // changed is left to the office, which asks about it before it ends.
    void endOffice();
    // Ends the offices that copies of the program which no longer run left behind.
    QList<qint64> endLeftovers() const;

    bool ownsOffice() const { return m_ownsOffice; }
    qint64 officePid() const { return m_officePid; }
    // The operator's words for a failed reply; empty for a success.
    static QString failureText(const QJsonObject& reply);

private:
    struct Job {
        QJsonObject request;
        QPointer<QObject> receiver;
        Reply reply;
        int rows = 0; // the table's rows: the job's time limit grows with them
    };
    // Why no job can run at all (LibreOffice, the interpreter or the helper missing); empty if one can.
    QString unavailable() const;
    QJsonObject withConnection(QJsonObject request) const;
    void startNext();
    void finishCurrent(const QJsonObject& reply);
    void takeOver(const QJsonObject& reply);
    void takeNews(QProcess& process, QByteArray& buffer, QJsonObject& reply);
    void runDone(QObject* receiver, Done done, QJsonObject request, int rows);
    void timedOut();
    // Runs a helper job about the office of ours outside the queue and waits for it.
    bool runNow(const QString& job, int waitMs);
    void forgetOffice();
    void killOffice(bool wait);

    Setup m_setup;
    std::deque<Job> m_queue;
    OfficeLeftovers m_records;
    QProcess* m_process = nullptr;
    QTimer* m_timeout = nullptr;
    QByteArray m_output; // the running helper's output not yet read as lines
    QJsonObject m_reply; // its reply, once read
    bool m_timedOut = false;
    bool m_asking = false; // the office asks the operator about a changed document
    bool m_running = false; // a job is under way (its helper runs or its failure is on its way)
    bool m_ownsOffice = false;
    qint64 m_officePid = 0;
    qint64 m_officeStart = 0;
    int m_slot = 0;
};

} // namespace kelvaro
