#pragma once

#include "Platform.h"

#include <QByteArray>
#include <QString>

class QPrinter;

namespace kelvaro {

class ProgramPrinter;

// The desktop's handlers through QDesktopServices, and printing of HTML pages
// with QTextDocument, without any dialog.
class DesktopShell : public Shell {
public:
    // A web address ("http://...", any "scheme://") opens in the browser, anything
    // else is a local file, relative to the current folder.
    bool open(const QString& fileOrUrl) override;
    // The printer as the printer set-up chose it; without it the default printer prints.
    void usePrinter(const ProgramPrinter* printer) { m_printer = printer; }
    // Prints on the chosen printer, else the default printer, and names it; without one,
    // or when the file cannot be read, nothing is printed and the name is empty.
    QString printHtml(const QString& path) override;

    // Prints the page on the given printer; false when the file cannot be read.
    bool printHtmlTo(const QString& path, QPrinter& printer);

    // The text of a page file as a browser reads it: a byte-order mark decides; else
    // a declared UTF-8 is UTF-8 and any other declared charset Windows-1252 (what
    // browsers use for iso-8859-1); an undeclared page is UTF-8 when it is valid
    // UTF-8, else Windows-1252. Numeric character references are resolved as
    // browsers do, 128 to 159 as Windows-1252; those of markup characters stay for
    // the HTML parser.
    static QString decodeHtml(const QByteArray& bytes);

private:
    const ProgramPrinter* m_printer = nullptr;
};

} // namespace kelvaro
