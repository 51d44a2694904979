#pragma once

#include "office/OfficePrograms.h"

namespace kelvaro {

// The exports through Word's and Excel's own automation objects, as the program has always
// driven them. Called on a thread with an open apartment (ComApartment); each returns what went
// wrong in words for the operator, empty on success.
class MicrosoftOffice {
public:
    static inline const QString WordProgId = QStringLiteral("Word.Basic");
    static inline const QString ExcelProgId = QStringLiteral("Excel.Application");

    // A copy of the template filled with the text made into a table, saved as the job's file;
    // shown maximised and left open, or saved from the minimised word processor that then closes.
    static QString exportWord(const OfficePrograms::WordJob& job, const QString& progId = WordProgId);
    // A new, visible, unsaved workbook in the running spreadsheet program (one is started when none
    // runs, or always with newInstance), the cells written one by one, the columns fitted.
    static QString exportSheet(
        const QVector<QStringList>& cells, const QString& progId = ExcelProgId, bool newInstance = false);
};

} // namespace kelvaro
