#pragma once

#include "office/ComApartment.h"
#include "office/LibreOfficeBridge.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>
#include <mutex>

namespace kelvaro {

// The office programs on Windows: Word and Excel through their automation objects when they are
// installed, each on its own; else LibreOffice Writer or Calc through our helper, run by
// LibreOffice's own Python. With neither, the export ends with a message that says what to
// install, and nothing is written. Word's and Excel's calls run on a thread of their own, one job
// after the other; the answers come on the GUI thread.
class WindowsOfficePrograms : public QObject, public OfficePrograms {
    Q_OBJECT
public:
    struct Setup {
        QString wordProgId = QStringLiteral("Word.Basic");
        QString excelProgId = QStringLiteral("Excel.Application");
        LibreOfficeBridge::Setup libreOffice;
    };

    // Word, Excel and LibreOffice as installed on this system.
    static Setup systemSetup(const QString& programFolder);

    explicit WindowsOfficePrograms(Setup setup, QObject* parent = nullptr);
    // Drops the Word and Excel jobs still waiting and gives the one under way a few seconds; one
    // that hangs in Word or Excel is left to the end of the process. Ends the LibreOffice that the
    // program started.
    ~WindowsOfficePrograms() override;

    void exportWord(const WordJob& job, QObject* receiver, Done done) override;
    void exportSheet(const QVector<QStringList>& cells, QObject* receiver, Done done) override;

    // Ends the LibreOffice that a copy of the program which no longer runs left behind.
    QList<qint64> endLeftovers() const { return m_libreOffice.endLeftovers(); }

    // "Für den Export nach Word wird Microsoft Word oder LibreOffice gebraucht…"
    static QString nothingInstalled(const QString& what, const QString& office, const QString& libreOffice);

private:
    // Runs the job on the automation thread; the answer comes back here.
    void automate(std::function<QString()> job, QObject* receiver, Done done);
    void finish(quint64 id, const QString& failure);
    void refuse(const QString& text, QObject* receiver, Done done);

    Setup m_setup;
    LibreOfficeBridge m_libreOffice;
    struct Waiting {
        QPointer<QObject> receiver;
        Done done;
    };
    QHash<quint64, Waiting> m_waiting;
    quint64 m_nextId = 1;
    // Where the automation thread sends its answers; emptied when this object goes.
    struct Answers {
        std::mutex mutex;
        WindowsOfficePrograms* owner = nullptr;
    };
    std::shared_ptr<Answers> m_answers;
    ComApartment* m_apartment; // deleted at the end unless a call in it hangs
};

} // namespace kelvaro
