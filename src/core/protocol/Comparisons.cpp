/*
 * Puts two cell texts in order under one of three sort styles. A column number is turned into a
 * style, each text is reduced to a key holding what that style looks at, and the two keys are
 * compared. Number or length decides first where the style uses one; when it cannot, the ordinal
 * comparison ranks the texts character by character.
 */
#include "Comparisons.h"

#include "text/NumberText.h"
#include "text/TextCodec.h"

namespace kelvaro {

namespace {

// The rank of a character in the ordinal order, after folding ASCII letters.
char32_t ordinalRank(QChar c)
{
    char16_t unit = c.unicode();
    if (unit >= u'A' && unit <= u'Z')
        return unit + (u'a' - u'A');
    if (unit < 0x80)
        return unit;
    // "€" is U+20AC but byte 0x80, so it ranks below "Ä" at 0xC4. Adding 0x10000 lifts a character
    // without a byte above every byte rank.
    const int byte = windows1252Byte(unit);
    return byte >= 0 ? char32_t(byte) : char32_t(0x10000) + unit;
}

template <typename T> int threeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

SortStyle sortStyleForColumn(int column)
{
    if (column >= 1 && column <= 3)
        return SortStyle::Normal;
    if (column == 4)
        return SortStyle::Custom;
    return SortStyle::Numeric;
}

int compareNormal(const QString& a, const QString& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char32_t ra = ordinalRank(a[i]);
        const char32_t rb = ordinalRank(b[i]);
        if (ra != rb)
            return ra < rb ? -1 : 1;
    }
    return threeWay(a.size(), b.size());
}

std::optional<double> cellNumber(const QString& text)
{
    return parseNumber(text);
}

int compareNumeric(const QString& a, const QString& b)
{
    return compareSortKeys(
        SortStyle::Numeric, cellSortKey(SortStyle::Numeric, a), cellSortKey(SortStyle::Numeric, b));
}

qsizetype cellLengthForSort(QStringView text)
{
    // The whole text has to match: "EL" counts 20 and follows "100" with 3, while "ELF" keeps its
    // 3.
    if (text.compare(u"el", Qt::CaseInsensitive) == 0)
        return 20;
    return text.size();
}

int CompareByLength(const QString& a, const QString& b)
{
    return compareSortKeys(
        SortStyle::Custom, cellSortKey(SortStyle::Custom, a), cellSortKey(SortStyle::Custom, b));
}

int compareCells(int column, const QString& a, const QString& b)
{
    const SortStyle style = sortStyleForColumn(column);
    return compareSortKeys(style, cellSortKey(style, a), cellSortKey(style, b));
}

CellSortKey cellSortKey(SortStyle style, const QString& text)
{
    CellSortKey key;
    key.text = &text;
    if (style == SortStyle::Numeric)
        key.number = cellNumber(text);
    else if (style == SortStyle::Custom)
        key.length = cellLengthForSort(text);
    return key;
}

int compareSortKeys(SortStyle style, const CellSortKey& a, const CellSortKey& b)
{
    switch (style) {
    case SortStyle::Numeric:
        // One text that is not a number is enough to leave the decision to the ordinal comparison
        // below.
        if (a.number && b.number)
            return threeWay(*a.number, *b.number);
        break;
    case SortStyle::Custom:
        if (a.length != b.length)
            return threeWay(a.length, b.length);
        break;
    case SortStyle::Normal:
        break;
    }
    return compareNormal(*a.text, *b.text);
}

} // namespace kelvaro
