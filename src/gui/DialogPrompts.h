#pragma once

#include "Platform.h"

class QWidget;

namespace kelvaro {

class TFDlgYesNo;
class ProgramPrinter;

// The real dialogs behind the program's questions, messages and file pickers.
class DialogPrompts : public Prompts {
public:
    DialogPrompts() = default;
    // The window the dialogs belong to and the yes/no dialog; set once both exist.
    void attach(QWidget* window, TFDlgYesNo* yesNo);
    // The program's printer, which the printer set-up chooses.
    void usePrinter(ProgramPrinter* printer) { m_printer = printer; }

    bool askYesNo(const QString& question) override;
    void error(const QString& text) override;
    void information(const QString& title, const QString& text) override;
    QString openFileName(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFileName(
        const QString& title, const QString& folder, const QString& filter, int& filterIndex) override;
    void printerSetup() override;

private:
    QWidget* m_window = nullptr;
    TFDlgYesNo* m_yesNo = nullptr;
    ProgramPrinter* m_printer = nullptr;
};

} // namespace kelvaro
