/*
 * Loads a starter list from a text file and fills the entry fields from its current line.
 * loadFile() puts the lines into the DataBase list and a matching choice for each into the
 * start-number box, in the same order, so one index serves both. The step buttons and the box move
 * the current row, then update the buttons, the position label and the fields. The separator found
 * while loading is kept, because each later line is split with it. Return in the text fields moves
 * the focus towards the start of a run.
 */
#include "StarterListPanel.h"

#include "ColorButton.h"
#include "MainContext.h"
#include "starters/StarterFile.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

namespace kelvaro {

namespace {

// Before a list is loaded the start-number field shows only its edit line.
const char SimpleComboStyle[] = "QComboBox::drop-down { width: 0px; border: none; }"
                                "QComboBox::down-arrow { image: none; }";

} // namespace

StarterListPanel::StarterListPanel(MainContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
    MainControls& ui = m_context.ui;
    // Hides the drop-down part until loadFile() clears this style sheet.
    ui.cbStartN->setStyleSheet(QLatin1String(SimpleComboStyle));
    connect(ui.bDB, &QToolButton::clicked, this, &StarterListPanel::bDBClick);
    connect(ui.sb1m, &QToolButton::clicked, this, [this] { sb1mClick(-1); });
    connect(ui.sb1p, &QToolButton::clicked, this, [this] { sb1mClick(+1); });
    connect(ui.cbStartN, &QComboBox::activated, this, &StarterListPanel::cbStartNCloseUp);
    for (QLineEdit* field : { ui.ePferd, ui.editStartN, ui.eVerein, ui.eFText1, ui.eFText2 })
        field->installEventFilter(this);
}

void StarterListPanel::bDBClick()
{
    const QString path = m_context.platform.prompts.openFileName(QStringLiteral("Starterliste öffnen"),
        m_context.paths.programFolder, QStringLiteral("Text file (*.txt *.csv)"));
    if (!path.isEmpty())
        loadFile(path);
}

// Returns false only if the file cannot be opened; the list loaded before then stays. An empty
// list counts as loaded.
bool StarterListPanel::loadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_context.platform.prompts.error(QStringLiteral("Cannot open file \"%1\". %2")
                                             .arg(QFileInfo(path).absoluteFilePath(), file.errorString()));
        return false;
    }
    const QStringList lines = starterLines(file.readAll());
    m_separator = starterSeparator(lines);
    MainControls& ui = m_context.ui;
    ui.DataBase->clear();
    ui.DataBase->addItems(lines);
    // The first line becomes current, so there is no step back, and a step forward needs at least
    // two lines.
    ui.sb1m->setEnabled(false);
    ui.sb1p->setEnabled(lines.size() >= 2);
    // Clearing and refilling an editable box changes its text, so the typed text is saved here and
    // put back below. It lasts only if the list is empty; otherwise FillStarterFields() replaces
    // it with the first starter's.
    const QString typed = ui.cbStartN->currentText();
    ui.cbStartN->clear();
    for (const QString& line : lines)
        ui.cbStartN->addItem(starterChoice(line, m_separator));
    ui.cbStartN->setCurrentIndex(-1);
    ui.cbStartN->setEditText(typed);
    // The label and the style of the box stay as they were, and both step buttons are off.
    if (lines.isEmpty())
        return true;
    ui.DataBase->setCurrentRow(0);
    showPosition();
    ui.cbStartN->setStyleSheet(QString()); // from now on a drop-down list
    FillStarterFields();
    return true;
}

void StarterListPanel::showPosition()
{
    MainControls& ui = m_context.ui;
    const int count = ui.DataBase->count();
    // Rows count from 0 and the label from 1: row 0 of 12 shows "1 von 12".
    ui.LabelBase->setText(QStringLiteral("%1 von %2").arg(ui.DataBase->currentRow() + 1).arg(count));
}

void StarterListPanel::sb1mClick(int step)
{
    MainControls& ui = m_context.ui;
    const int position = ui.DataBase->currentRow() + step;
    ui.DataBase->setCurrentRow(position);
    // These limits keep the next step in range: in a list of 3, a step from row 1 to row 2 turns
    // sb1p off and leaves sb1m on.
    ui.sb1m->setEnabled(position > 0);
    ui.sb1p->setEnabled(position < ui.DataBase->count() - 1);
    showPosition();
    FillStarterFields();
}

// Runs when the user picks an entry; text set by the program does not emit activated, so filling
// the fields does not lead back here.
void StarterListPanel::cbStartNCloseUp(int index)
{
    MainControls& ui = m_context.ui;
    ui.DataBase->setCurrentRow(index);
    const int position = ui.DataBase->currentRow();
    ui.sb1m->setEnabled(position > 0);
    ui.sb1p->setEnabled(position < ui.DataBase->count() - 1);
    showPosition();
    FillStarterFields();
}

void StarterListPanel::FillStarterFields()
{
    MainControls& ui = m_context.ui;
    const QListWidgetItem* current = ui.DataBase->currentItem();
    // Without a current line the fields keep what they hold.
    if (!current || ui.DataBase->currentRow() < 0)
        return;
    const QStringList fields = starterFields(current->text(), m_separator);
    // value() gives an empty string for a missing field, so a line with two fields clears the last
    // two entries instead of leaving the previous starter's.
    ui.cbStartN->setEditText(fields.value(0));
    ui.ePferd->setText(fields.value(1));
    ui.editStartN->setText(fields.value(2));
    ui.eVerein->setText(fields.value(3));
}

bool StarterListPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key, Key_Enter the one on the keypad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            MainControls& ui = m_context.ui;
            // While bTimer is disabled the focus stays where it is, but the key is still consumed.
            if (ui.bTimer->isEnabled()) {
                if (!ui.bTimer->isHidden())
                    ui.bTimer->setFocus();
                else
                    ui.bSTART->setFocus();
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kelvaro
