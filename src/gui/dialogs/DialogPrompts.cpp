/*
 * Puts the program's questions, messages, file pickers and printer set-up on screen as modal
 * dialogs over one window. attach must come before the first yes/no question, and usePrinter
 * before the printer set-up can open.
 */
#include "dialogs/DialogPrompts.h"

#include "desktop/ProgramPrinter.h"
#include "dialogs/PrinterSetupDialog.h"
#include "dialogs/TFDlgYesNo.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace kelvaro {

void DialogPrompts::attach(QWidget* window, const QString& programTitle)
{
    m_window = window;
    m_programTitle = programTitle;
}

bool DialogPrompts::askYesNo(const QString& question)
{
    // Without a window the answer is no, so a caller must treat false as the harmless choice.
    if (!m_window)
        return false;
    // The QPointer turns null when the window deletes the dialog, so a later question makes a new
    // one instead of using a dead pointer.
    if (!m_yesNo)
        m_yesNo = new TFDlgYesNo(m_programTitle, m_window);
    return m_yesNo->AskYesNo(question);
}

namespace {

// Messages carry the operator's texts and file names: shown as plain text, never as markup.
void showMessage(QWidget* window, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, window);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void DialogPrompts::error(const QString& text)
{
    showMessage(m_window, QMessageBox::Critical, QApplication::applicationName(), text);
}

void DialogPrompts::information(const QString& title, const QString& text)
{
    showMessage(m_window, QMessageBox::Information, title, text);
}

QString DialogPrompts::openFileName(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(m_window, title, folder, filter);
}

QString DialogPrompts::saveFileName(
    const QString& title, const QString& folder, const QString& filter, int& filterIndex)
{
    const QStringList filters = filter.split(QStringLiteral(";;"));
    // filterIndex counts from 1: with two filters, 2 preselects the second. An index out of range
    // gives an empty string, so nothing is preselected.
    QString selected = filters.value(filterIndex - 1);
    const QString name = QFileDialog::getSaveFileName(m_window, title, folder, filter, &selected);
    const int index = int(filters.indexOf(selected));
    // On cancel the caller's index stays as it was.
    if (!name.isEmpty() && index >= 0)
        filterIndex = index + 1;
    return name;
}

void DialogPrompts::printerSetup()
{
    if (!m_printer)
        return;
    PrinterSetupDialog dialog(*m_printer, ProgramPrinter::availablePrinters(),
        ProgramPrinter::defaultPrinter(), &ProgramPrinter::paperSizes, m_window);
    dialog.exec();
}

} // namespace kelvaro
