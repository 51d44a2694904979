#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QVector>

class QLabel;

namespace kelvaro {

struct MainContext;

// The results table handed to other programs: as a Word document filled from the
// program's template (`sbWord`, and the save dialog's Word type), as a new sheet of
// the spreadsheet program (`sbExcel`), and as text on the clipboard ("Alles
// kopieren"). The office programs work while the clock and the barriers go on;
// the mouse shows it is busy meanwhile. The keyboard stays with the operator's
// window: when an office window takes it while an export runs or just after, the
// window takes it back. Quitting while an export runs asks whether to wait.
class OfficeExport : public QObject {
    Q_OBJECT
public:
    explicit OfficeExport(MainContext& context, QObject* parent = nullptr);
    ~OfficeExport() override;

    // Mode 0: saves under fileName (a name without a folder lands in the working
    // folder) and leaves the document open in the word processor. Mode 1: saves
    // quietly under fileName and closes the document; a document that could not
    // be saved is reported. After a failure `sbWord` stays off until the buttons
    // are next updated.
    void WordExport(int mode, const QString& fileName);
    // WordExport in mode 0 under the current stamp with ".doc"; when that file exists or an
    // export is writing it, the first free name "-2", "-3", ... after the stamp.
    void sbWordClick();
    void sbExcelClick();
    void Copy1Click();

    // The table as shown, the header row first.
    QVector<QStringList> tableRows() const;
    // Office jobs handed on and not yet done.
    int running() const { return m_running; }
    // Whether the program may end now. While an export runs the operator is asked "Der
    // Export läuft noch. Warten?": yes keeps the window with a note and closes it through
    // readyToClose once the exports are done; no ends the program and says which
    // document was not written.
    bool mayClose();

    // Why the Word template cannot be used (missing, unreadable, not a Word document);
    // empty when it can.
    static QString templateProblem(const QString& path);

signals:
    void readyToClose();

private:
    void begin(const QString& file = {});
    void end(const QString& file = {});
    void closeIfWaiting();
    void keepFocus(Qt::ApplicationState state);
    QString freeName(const QString& stamp) const;

    MainContext& m_context;
    int m_running = 0;
    QStringList m_writing; // the Word documents being written
    bool m_closeWhenDone = false;
    QLabel* m_waitNote = nullptr;
    QElapsedTimer m_sinceDone; // since the last export ended: the office window may still come
};

} // namespace kelvaro
