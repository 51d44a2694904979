#pragma once

#include "Platform.h"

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
// An office that the program started is ended as soon as it shows no window (after
// a quiet save, and when the program ends), so no hidden office is left behind; an
// office showing a document stays for the operator.
class LibreOfficeBridge : public QObject, public OfficePrograms {
    Q_OBJECT
public:
    struct Setup {
        QString python; // an interpreter with LibreOffice's uno module; empty: none found
        QString helper; // kelvaro-office.py
        QString soffice; // LibreOffice's start program; empty: LibreOffice not found
        QString pipe = QStringLiteral("kelvaro");
        QString profileUrl; // empty: the user's own LibreOffice profile
        bool headless = false; // an office started without any window (tests)
        int timeoutMs = 180000; // one job, a start of the office included
    };
    using Reply = std::function<void(const QJsonObject& reply)>;

    // Where LibreOffice and the interpreter are on this system, the helper in the program's folder.
    static Setup systemSetup(const QString& programFolder);

    explicit LibreOfficeBridge(Setup setup, QObject* parent = nullptr);
    // Waits for a running job, then ends an office of ours that shows no window.
    ~LibreOfficeBridge() override;

    void exportWord(const WordJob& job, QObject* receiver, Done done) override;
    void exportSheet(const QVector<QStringList>& cells, QObject* receiver, Done done) override;

    // Queues one request for the helper ("job" names it; the connection fields are added).
    // The reply holds "ok", and "step" and "error" when it failed.
    void run(QJsonObject request, QObject* receiver, Reply reply);
    // Ends an office of ours that shows no window; waits for it.
    void release();

    bool ownsOffice() const { return m_ownsOffice; }
    qint64 officePid() const { return m_officePid; }
    // The operator's words for a failed reply; empty for a success.
    static QString failureText(const QJsonObject& reply);

private:
    struct Job {
        QJsonObject request;
        QPointer<QObject> receiver;
        Reply reply;
    };
    // Why no job can run at all (LibreOffice, the interpreter or the helper missing); empty if one can.
    QString unavailable() const;
    QJsonObject withConnection(QJsonObject request) const;
    void startNext();
    void finishCurrent(const QJsonObject& reply);
    void takeOver(const QJsonObject& reply);
    void runDone(QObject* receiver, Done done, QJsonObject request);

    Setup m_setup;
    std::deque<Job> m_queue;
    QProcess* m_process = nullptr;
    QTimer* m_timeout = nullptr;
    bool m_running = false; // a job is under way (its helper runs or its failure is on its way)
    bool m_ownsOffice = false;
    qint64 m_officePid = 0;
};

} // namespace kelvaro
