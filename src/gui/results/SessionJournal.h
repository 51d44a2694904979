#pragma once

#include "journal/JournalFormat.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLockFile;

namespace kelvaro {

struct MainContext;
class ResultsJournal;
class ResultsProtocol;

// Keeps the results table safe from a crash, a killed process or a power cut:
// every change of the rows or the title lines is written to the journal in the
// user's data folder and flushed to the disk before the program goes on. At
// the start after an unclean end the operator may restore the last session's
// table; a journal not restored is kept aside under a dated name.
class SessionJournal : public QObject {
    Q_OBJECT
public:
    SessionJournal(MainContext& context, ResultsProtocol& results, std::function<void()> formResize,
        QObject* parent = nullptr);
    // Marks the journal closed: a clean end.
    ~SessionJournal() override;

    // The journal of a program title: <user data folder>/<title>/<title>.journal.
    static QString journalPath(const QString& programTitle);

    // Offers to restore what an unclean end left, then journals this session.
    void begin();
    // Writes the table as it is now; called on every change once begun.
    void tableChanged();
    // The file a journal was kept aside under, empty when none was.
    const QString& keptAside() const { return m_keptAside; }
    bool isJournaling() const;

private:
    JournalTable currentTable() const;
    void restore(const JournalTable& table);
    void offerRestore();
    // Keeps the old journal aside under a dated name when that is pending.
    bool keepAside();
    QString keptAsideText() const;
    // False, with the reason, while the journal may not be written yet.
    bool writable(QString& reason);
    void reportFailure(const QString& reason);

    MainContext& m_context;
    ResultsProtocol& m_results;
    std::function<void()> m_formResize;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<ResultsJournal> m_journal;
    QString m_keptAside;
    bool m_keepAsidePending = false;
    QString m_keepAsideReason;
    bool m_failureShown = false;
};

} // namespace kelvaro
