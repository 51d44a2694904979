#pragma once

#include <QDialog>
#include <QPageSize>

#include <functional>

class QComboBox;
class QRadioButton;

namespace kelvaro {

class ProgramPrinter;

// "Druckereinrichtung": chooses the printer the program prints on, its paper and the
// orientation. OK keeps the choice in the program's printer; Abbrechen changes nothing.
class PrinterSetupDialog : public QDialog {
    Q_OBJECT
public:
    using PaperSizes = std::function<QList<QPageSize>(const QString& printerName)>;

    PrinterSetupDialog(ProgramPrinter& printer, const QStringList& printers, const QString& defaultPrinter,
        PaperSizes paperSizes, QWidget* parent = nullptr);

    void accept() override;

private:
    void fillPaper();

    ProgramPrinter& m_printer;
    PaperSizes m_paperSizes;
    QComboBox* m_printers;
    QComboBox* m_paper;
    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
};

} // namespace kelvaro
