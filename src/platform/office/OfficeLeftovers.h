#pragma once

#include <QString>

namespace kelvaro {

// The offices that running copies of the program started, one record per copy (named by its
// pipe) in a folder
// of the user's: which copy (process and its start), which office (process group and its
// start), its pipe and its profile slot. A copy that ends removes its record; a record whose
// copy no longer runs is what a crash left behind, and its office is ended by the next start.
// Each copy's office works in a profile slot of its own, so two copies never share one office.
class OfficeLeftovers {
public:
    struct Record {
        qint64 programPid = 0;
        qint64 programStart = 0;
        qint64 officePid = 0;
        qint64 officeStart = 0;
        QString pipe;
        int slot = 0;
    };

    explicit OfficeLeftovers(QString folder);

    // Ends the offices of copies that no longer run and removes their records; the ended
    // offices' process ids.
    QList<qint64> endLeftovers() const;
    // The lowest profile slot that no running copy uses.
    int freeSlot() const;
    // The profile folder of a slot, made ready for a first start without questions.
    QString profileUrl(int slot) const;
    void write(const Record& record) const;
    void remove(const QString& pipe) const;

    // When the process started (Linux: in clock ticks since boot; Windows: its creation time in ms); 0
    // when it does not run.
    static qint64 processStart(qint64 pid);
    // Asks a process group to end, and forces it after a few seconds; with wait the call
    // returns when the group is gone, else a timer of the application forces it. On Windows the
    // process and those it started are ended at once.
    static void endProcessGroup(qint64 pid, qint64 start, bool wait);

private:
    QList<Record> records() const;
    QString m_folder;
};

} // namespace kelvaro
