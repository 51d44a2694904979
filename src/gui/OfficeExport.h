#pragma once

#include <QObject>
#include <QStringList>
#include <QVector>

namespace kelvaro {

struct MainContext;

// The results table handed to other programs: as a Word document filled from the
// program's template (`sbWord`, and the save dialog's Word type), as a new sheet of
// the spreadsheet program (`sbExcel`), and as text on the clipboard ("Alles
// kopieren"). The office programs work while the clock and the barriers go on;
// the mouse shows it is busy meanwhile.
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
    // WordExport in mode 0 under the current stamp with ".doc".
    void sbWordClick();
    void sbExcelClick();
    void Copy1Click();

    // The table as shown, the header row first.
    QVector<QStringList> tableRows() const;
    // Office jobs handed on and not yet done.
    int running() const { return m_running; }

private:
    void begin();
    void end();

    MainContext& m_context;
    int m_running = 0;
};

} // namespace kelvaro
