#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

class QLineEdit;

namespace kelvaro {

class SortGrid;

// Draws the data cells of a SortGrid in the program's cell format and provides the in-place
// editor: a line edit whose text goes into the cell as it is typed, which drops the characters the
// grid refuses, and whose Escape puts back the text the cell had when editing began.
class SortGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit SortGridDelegate(SortGrid& grid);

    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // The open editor, or nullptr.
    QWidget* editor() const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    SortGrid& m_grid;
    // createEditor is const by Qt's contract; these describe the one editor it has open.
    // The editor is held as a QWidget: while it is being destroyed it is no QLineEdit any more,
    // and the pointer still answers until the QObject part goes.
    mutable QPointer<QWidget> m_editor;
    mutable QPersistentModelIndex m_editedIndex;
    mutable QString m_textBeforeEditing;
};

} // namespace kelvaro
