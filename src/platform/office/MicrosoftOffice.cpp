#include "office/MicrosoftOffice.h"

#include "office/Automation.h"

#include <QDir>

namespace kelvaro {

QString MicrosoftOffice::exportWord(const OfficePrograms::WordJob& job, const QString& progId)
{
    Automation word(QStringLiteral("Word"));
    const ComVariant basic = word.create(progId);
    word.call(basic, job.keepOpen ? QStringLiteral("AppMaximize") : QStringLiteral("AppMinimize"));
    word.call(basic, QStringLiteral("FileOpen"), { QDir::toNativeSeparators(job.templatePath) });
    // The text at the start of the fresh document, then selected from its end back to the start
    // and made into a table split at the TABs.
    word.call(basic, QStringLiteral("Insert"), { job.text });
    word.call(basic, QStringLiteral("LineUp"), { 32700, 1 });
    word.call(basic, QStringLiteral("TextToTable"), {},
        { { QStringLiteral("ConvertFrom"), 1 }, { QStringLiteral("NumColumns"), job.columns } });
    // Saved under the new name: the template itself stays as it was.
    word.call(basic, QStringLiteral("FileSaveAs"), { QDir::toNativeSeparators(job.fileName) });
    if (!job.keepOpen)
        word.call(basic, QStringLiteral("AppClose"));
    return word.failure();
}

QString MicrosoftOffice::exportSheet(
    const QVector<QStringList>& cells, const QString& progId, bool newInstance)
{
    Automation excel(QStringLiteral("Excel"));
    ComVariant application;
    if (!newInstance)
        application = excel.attach(progId);
    if (!application.isObject())
        application = excel.create(progId);
    excel.put(application, QStringLiteral("Visible"), {}, true);
    excel.call(excel.get(application, QStringLiteral("Workbooks")), QStringLiteral("Add"));
    // Row by row, each text in a cell of its own; rows and columns count from 1.
    for (qsizetype row = 0; row < cells.size() && !excel.failed(); ++row) {
        const QStringList& texts = cells[row];
        for (qsizetype column = 0; column < texts.size() && !excel.failed(); ++column)
            excel.put(application, QStringLiteral("Cells"), { int(row + 1), int(column + 1) }, texts[column]);
    }
    excel.call(excel.get(application, QStringLiteral("Cells")), QStringLiteral("Select"));
    const ComVariant columns
        = excel.get(excel.get(application, QStringLiteral("Selection")), QStringLiteral("Columns"));
    excel.call(columns, QStringLiteral("AutoFit"));
    // Releasing the object leaves the spreadsheet program running with the new workbook.
    return excel.failure();
}

} // namespace kelvaro
