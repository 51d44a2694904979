#pragma once

#include "Platform.h"

#include <QPrinter>

class QWidget;

namespace kelvaro {

class TFDlgYesNo;

// The real dialogs behind the program's questions, messages and file pickers.
class DialogPrompts : public Prompts {
public:
    DialogPrompts() = default;
    // The window the dialogs belong to and the yes/no dialog; set once both exist.
    void attach(QWidget* window, TFDlgYesNo* yesNo);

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
    QPrinter m_printer; // the program's printer for the set-up dialog
};

} // namespace kelvaro
