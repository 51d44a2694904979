#include "SortGridDelegate.h"

#include "SortGrid.h"
#include "table/TextTable.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace kelvaro {

SortGridDelegate::SortGridDelegate(SortGrid& grid)
    : QStyledItemDelegate(&grid)
    , m_grid(grid)
{
}

QWidget* SortGridDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setFont(option.font);
    editor->setAlignment(option.displayAlignment);
    m_editor = editor;
    m_editedIndex = index;
    m_textBeforeEditing = index.data(Qt::EditRole).toString();

    // Every change goes into the cell at once, so whoever reads the grid sees what is typed.
    TextTable* table = m_grid.table();
    const QPersistentModelIndex cell(index);
    connect(editor, &QLineEdit::textEdited, editor, [table, cell](const QString& text) {
        if (cell.isValid() && cell.model() == table)
            table->setText(cell.row(), cell.column(), text);
    });
    return editor;
}

QWidget* SortGridDelegate::editor() const
{
    return m_editor.data();
}

void SortGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* lineEdit = qobject_cast<QLineEdit*>(editor);
    if (!lineEdit)
        return;
    // The cell follows the editor while typing; rewriting an equal text would move the caret.
    const QString text = index.data(Qt::EditRole).toString();
    if (lineEdit->text() != text)
        lineEdit->setText(text);
}

void SortGridDelegate::setModelData(
    QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* lineEdit = qobject_cast<QLineEdit*>(editor))
        model->setData(index, lineEdit->text(), Qt::EditRole);
}

void SortGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const SortGrid::CellFormat format = m_grid.cellFormat(index.column(), index.row() + 1);
    option->displayAlignment = format.horizontal | format.vertical;
    if (format.pointSize)
        option->font.setPointSizeF(*format.pointSize);
    // In row mode the whole row is the mark; a focus frame on one cell of it would mislead.
    if (m_grid.rowSelect())
        option->state &= ~QStyle::State_HasFocus;
}

bool SortGridDelegate::eventFilter(QObject* object, QEvent* event)
{
    // The event type comes first: the filter also sees the events an editor sends while it is
    // destroyed, when it must not be compared as what it was.
    if (event->type() == QEvent::KeyPress && object == m_editor) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (keyEvent->key() == Qt::Key_Escape && m_editedIndex.isValid())
            m_grid.table()->setText(m_editedIndex.row(), m_editedIndex.column(), m_textBeforeEditing);
        const QString text = keyEvent->text();
        for (const QChar ch : text) {
            if (ch.isPrint() && !m_grid.acceptsKey(ch))
                return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace kelvaro
