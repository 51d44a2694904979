#pragma once

#include <QString>

namespace kelvaro {

// Modal questions, messages and file pickers: the real dialogs in the program,
// scripted answers in tests.
class Prompts {
public:
    virtual ~Prompts() = default;
    // True only for "Ja".
    virtual bool askYesNo(const QString& question) = 0;
    virtual void error(const QString& text) = 0;
    virtual void information(const QString& title, const QString& text) = 0;
    // An empty text when the operator cancels.
    virtual QString openFileName(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString saveFileName(
        const QString& title, const QString& folder, const QString& filter, int& filterIndex)
        = 0;
    virtual void printerSetup() = 0;
};

} // namespace kelvaro
