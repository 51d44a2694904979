/*
 * Turns table rows into text or cells for office programs. Both text forms run through joinRows
 * and differ just in the cell function they pass in, while the spreadsheet form returns an altered
 * copy of the rows.
 */
#include "OfficeTexts.h"

namespace kelvaro {

namespace {

const QString RowEnd = QStringLiteral("\r\n");

bool needsWordQuotes(const QString& cell)
{
    for (const QChar c : cell) {
        // TAB, CR and LF lie below 0x20, so a cell containing one is enclosed and its break is not
        // taken for the end of a cell or row.
        if (c.unicode() <= 0x20 || c == QLatin1Char('"'))
            return true;
    }
    return false;
}

QString wordCell(const QString& cell)
{
    if (!needsWordQuotes(cell))
        return cell;
    QString quoted = cell;
    // Doubling comes before the outer quotes are added, or those would be doubled too.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString clipboardCell(const QString& cell)
{
    if (!cell.contains(QLatin1Char(';')))
        return cell;
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

template <typename CellText> QString joinRows(const QVector<QStringList>& rows, CellText cellText)
{
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype col = 0; col < row.size(); ++col) {
            if (col > 0)
                text += QLatin1Char('\t');
            text += cellText(row[col]);
        }
        text += RowEnd;
    }
    return text;
}

} // namespace

QString wordText(const QVector<QStringList>& rows)
{
    return joinRows(rows, wordCell);
}

QString clipboardText(const QVector<QStringList>& rows)
{
    return joinRows(rows, clipboardCell);
}

QVector<QStringList> sheetCells(const QVector<QStringList>& rows)
{
    QVector<QStringList> cells = rows;
    for (QStringList& row : cells) {
        for (QString& cell : row) {
            // "1,2,3" becomes "1.2,3".
            const qsizetype comma = cell.indexOf(QLatin1Char(','));
            if (comma >= 0)
                cell[comma] = QLatin1Char('.');
        }
    }
    return cells;
}

} // namespace kelvaro
