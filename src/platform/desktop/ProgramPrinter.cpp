/*
 * Turns the stored choice into a ready QPrinter. The name is looked up again on each makePrinter
 * call, so a printer removed since the set-up is noticed then, and paper and orientation are
 * applied last.
 */
#include "desktop/ProgramPrinter.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace kelvaro {

QStringList ProgramPrinter::availablePrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

QString ProgramPrinter::defaultPrinter()
{
    return QPrinterInfo::defaultPrinterName();
}

QList<QPageSize> ProgramPrinter::paperSizes(const QString& printerName)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    return info.isNull() ? QList<QPageSize>() : info.supportedPageSizes();
}

std::unique_ptr<QPrinter> ProgramPrinter::makePrinter() const
{
    QPrinterInfo info;
    if (!printerName.isEmpty())
        info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) // the chosen printer is gone: the default one prints
        info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    applyTo(*printer);
    return printer;
}

void ProgramPrinter::applyTo(QPrinter& printer) const
{
    // Without a chosen size the printer keeps its present paper, while the orientation is set in
    // either case.
    if (pageSize)
        printer.setPageSize(*pageSize);
    printer.setPageOrientation(orientation);
}

} // namespace kelvaro
