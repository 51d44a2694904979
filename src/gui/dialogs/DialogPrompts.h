#pragma once

#include "Platform.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace kelvaro {

class TFDlgYesNo;
class ProgramPrinter;

// The real dialogs behind the program's questions, messages and file pickers.
class DialogPrompts : public Prompts {
public:
    DialogPrompts() = default;
    DialogPrompts(const DialogPrompts&) = delete;
    DialogPrompts& operator=(const DialogPrompts&) = delete;
    // The window the dialogs belong to; the yes/no dialog, titled with the program's title, is
    // made at its first question (it is not needed on the way to the first window).
    void attach(QWidget* window, const QString& programTitle);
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
    QString m_programTitle;
    QPointer<TFDlgYesNo> m_yesNo; // a child of the window, which ends it
    ProgramPrinter* m_printer = nullptr;
};

} // namespace kelvaro
