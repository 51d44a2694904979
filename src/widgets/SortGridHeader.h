#pragma once

#include <QHeaderView>

namespace kelvaro {

class SortGrid;

// The fixed header row of a SortGrid. A press within SortGrid::borderGrip pixels of a column's
// right edge drags that edge; any other press and release in the same header cell is a click.
// Each cell is drawn with the grid's cell format for row 0 and, on the sort column, a small arrow
// for the sort direction.
class SortGridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit SortGridHeader(SortGrid& grid);

    QSize sizeHint() const override;
    // The column whose right edge lies within the grip of x (viewport pixels), or -1. When edges
    // crowd, the nearest wins, and on a tie the right one, so a column dragged to width 0 can be
    // pulled open again.
    int borderAt(int x) const;

signals:
    // Pressed and released in the same header cell, away from its borders.
    void cellClicked(int col, Qt::MouseButton button);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintArrow(QPainter* painter, const QRect& area, bool ascending) const;

    SortGrid& m_grid;
    int m_pressedCol = -1;
    Qt::MouseButton m_pressedButton = Qt::NoButton;
    int m_resizingCol = -1;
    int m_resizeOffset = 0; // pixels from the press to the dragged edge
};

} // namespace kelvaro
