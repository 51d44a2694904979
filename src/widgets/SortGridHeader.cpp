/*
 * Draws the grid's header cells and turns mouse input on them into either a column resize or a
 * click signal. A press decides which: it stores the column whose edge was grabbed, or else the
 * cell pressed, and the later move and release events act on what was stored. Nothing sorts here;
 * the click is only emitted with its column and button. Painting asks the grid for text, format
 * and sort state each time, so no copy of them is kept.
 */
#include "SortGridHeader.h"

#include "SortGrid.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include <cstdlib>

namespace kelvaro {

namespace {

constexpr int arrowWidth = 8; // pixels
constexpr int arrowHeight = 4; // pixels
constexpr int textMargin = 3; // pixels between a cell's edge and its text

} // namespace

SortGridHeader::SortGridHeader(SortGrid& grid)
    : QHeaderView(Qt::Horizontal, &grid)
    , m_grid(grid)
{
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setStretchLastSection(false);
    setSortIndicatorShown(false);
    // A section is one pixel wider than its column because of the grid line, so size 1 is a column
    // of width 0 that still has an edge to grab.
    setMinimumSectionSize(1);
    setDefaultSectionSize(SortGrid::defaultColumnWidth + 1);
    setSectionResizeMode(QHeaderView::Fixed); // resizing is done by the mouse handling below
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Without tracking, moves arrive only while a button is held, and the resize cursor would not
    // appear on hovering.
    viewport()->setMouseTracking(true);
}

QSize SortGridHeader::sizeHint() const
{
    return { QHeaderView::sizeHint().width(), SortGrid::defaultRowHeight + 1 };
}

int SortGridHeader::borderAt(int x) const
{
    int found = -1;
    int foundDistance = SortGrid::borderGrip + 1;
    for (int visual = 0; visual < count(); ++visual) {
        const int col = logicalIndex(visual);
        if (isSectionHidden(col))
            continue;
        const int edge = sectionViewportPosition(col) + sectionSize(col);
        const int distance = std::abs(x - edge);
        // Equality lets a later column replace an earlier one: with edges at 100 and 104, x = 102
        // is 2 from both and the right one wins.
        if (distance <= foundDistance && distance <= SortGrid::borderGrip) {
            found = col;
            foundDistance = distance;
        }
    }
    return found;
}

void SortGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    option.state |= QStyle::State_Raised;
    if (isEnabled())
        option.state |= QStyle::State_Enabled;
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);

    const SortGrid::CellFormat format = m_grid.cellFormat(logicalIndex, 0);
    // The extra pixel at the right and bottom leaves out the grid lines. A 61 pixel section
    // starting at 0 gives text from 3 to 56; on the sort column the arrow takes 49 to 56 and the
    // text then ends at 46.
    QRect textRect = rect.adjusted(textMargin, 0, -textMargin - 1, -1);
    const bool sortColumn = logicalIndex == m_grid.sortColumn();
    if (sortColumn) {
        const QRect arrowArea(
            textRect.right() - arrowWidth + 1, textRect.top(), arrowWidth, textRect.height());
        paintArrow(painter, arrowArea, m_grid.sortDirection() == SortGrid::SortDirection::Ascending);
        textRect.setRight(arrowArea.left() - textMargin);
    }

    QFont font = m_grid.font();
    if (format.pointSize)
        font.setPointSizeF(*format.pointSize);
    painter->save();
    painter->setClipRect(rect);
    painter->setFont(font);
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->drawText(textRect, int(format.horizontal | format.vertical) | Qt::TextSingleLine,
        m_grid.cell(logicalIndex, 0));
    painter->restore();
}

void SortGridHeader::paintArrow(QPainter* painter, const QRect& area, bool ascending) const
{
    const int top = area.center().y() - arrowHeight / 2;
    const int bottom = top + arrowHeight;
    const QPointF tip(area.left() + arrowWidth / 2.0, ascending ? top : bottom);
    const QPointF left(area.left(), ascending ? bottom : top);
    const QPointF right(area.left() + arrowWidth, ascending ? bottom : top);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::ButtonText));
    painter->drawPolygon(QPolygonF({ tip, left, right }));
    painter->restore();
}

void SortGridHeader::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // Clearing both first means at most one is set after a press, and pressing another button
    // during a drag ends the drag.
    m_pressedCol = -1;
    m_resizingCol = -1;
    const int x = qRound(event->position().x());
    const int border = borderAt(x);
    if (border >= 0) {
        // Near an edge a press never sorts; the left button drags the edge.
        if (event->button() == Qt::LeftButton) {
            m_resizingCol = border;
            // Keeps the edge from jumping to the pointer: with the edge at 61 and a press at 58
            // the offset is 3, so moving to 70 puts the edge at 73.
            m_resizeOffset = sectionViewportPosition(border) + sectionSize(border) - x;
        }
        return;
    }
    m_pressedCol = logicalIndexAt(x);
    m_pressedButton = event->button();
}

void SortGridHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click counts as a press of its own.
    mousePressEvent(event);
}

void SortGridHeader::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const int x = qRound(event->position().x());
    if (m_resizingCol >= 0) {
        const int size = x + m_resizeOffset - sectionViewportPosition(m_resizingCol);
        // Dragging left past the column's start gives a zero or negative size, which is held at
        // the minimum.
        resizeSection(m_resizingCol, std::max(size, minimumSectionSize()));
        return;
    }
    if (event->buttons() == Qt::NoButton) {
        if (borderAt(x) >= 0)
            viewport()->setCursor(Qt::SplitHCursor);
        else
            viewport()->unsetCursor();
    }
}

void SortGridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (m_resizingCol >= 0) {
        m_resizingCol = -1;
        return;
    }
    const int col = m_pressedCol;
    // Forgotten before the button is compared, so releasing a different button also cancels the
    // pending click.
    m_pressedCol = -1;
    if (col < 0 || event->button() != m_pressedButton)
        return;
    if (logicalIndexAt(qRound(event->position().x())) == col)
        emit cellClicked(col, event->button());
}

} // namespace kelvaro
