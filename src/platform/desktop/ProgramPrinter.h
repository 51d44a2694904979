#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QPrinter;

namespace kelvaro {

// The printer the program prints on, as the printer set-up chose it: a printer by name (none
// chosen: the system's default printer), its paper and the orientation. Nothing of the print
// system is loaded until the set-up is opened or a page is printed.
class ProgramPrinter {
public:
    QString printerName; // empty: the system's default printer
    std::optional<QPageSize> pageSize; // none: the printer's own default
    QPageLayout::Orientation orientation = QPageLayout::Portrait;

    // The printers present; the default printer's name, empty when there is none.
    static QStringList availablePrinters();
    static QString defaultPrinter();
    // The paper sizes the named printer offers (an empty list when it names none).
    static QList<QPageSize> paperSizes(const QString& printerName);

    // The chosen printer, or the default one, set up as chosen; none when no printer is there.
    std::unique_ptr<QPrinter> makePrinter() const;
    // Applies paper and orientation to a printer (also one that prints into a file).
    void applyTo(QPrinter& printer) const;
};

} // namespace kelvaro
