#include "results/StarterListPanel.h"

#include "main/ProgramPaths.h"

#include "ColorButton.h"
#include "main/MainContext.h"
#include "starters/StarterFile.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardItemModel>
#include <QToolButton>
#include <QWheelEvent>

namespace kelvaro {

namespace {

// Before a list is loaded the start-number field shows only its edit line.
// The box is drawn whole by the style sheet, so no room is kept for a drop-down button.
const char SimpleComboStyle[] = "QComboBox { border: 1px solid palette(mid); border-radius: 2px;"
                                " background: palette(base); padding: 0px 2px; }"
                                "QComboBox::drop-down { width: 0px; border: none; }"
                                "QComboBox::down-arrow { image: none; width: 0px; }";

// The choices of the start-number field. Typed text never matches a choice: the editable box would
// otherwise pick the first entry with the typed number when the field loses the focus or gets Enter,
// and with duplicate start numbers (a rider with two horses) credit the wrong line.
class StarterChoiceModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    QModelIndexList match(const QModelIndex&, int, const QVariant&, int, Qt::MatchFlags) const override
    {
        return {};
    }
};

// The position label's own font size, when its text fits.
constexpr int LabelPixelSize = 16;

} // namespace

StarterListPanel::StarterListPanel(MainContext& context, QObject* parent)
    : QObject(parent)
    , m_context(context)
{
    MainControls& ui = m_context.ui;
    ui.cbStartN->setStyleSheet(QLatin1String(SimpleComboStyle));
    // A starter is chosen only from the open list: no completion of typed numbers, no stepping by
    // the arrow keys or the wheel in the closed field.
    ui.cbStartN->setModel(new StarterChoiceModel(ui.cbStartN));
    ui.cbStartN->setCompleter(nullptr);
    ui.cbStartN->installEventFilter(this);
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
        dialogStartFolder(m_lastFolder), QStringLiteral("Text file (*.txt *.csv)"));
    if (path.isEmpty())
        return;
    m_lastFolder = QFileInfo(path).absolutePath();
    loadFile(path);
}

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
    ui.sb1m->setEnabled(false);
    ui.sb1p->setEnabled(lines.size() >= 2);
    const QString typed = ui.cbStartN->currentText();
    ui.cbStartN->clear();
    for (const QString& line : lines)
        ui.cbStartN->addItem(starterChoice(line, m_separator));
    ui.cbStartN->setCurrentIndex(-1);
    ui.cbStartN->setEditText(typed);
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
    // The open list shows the current starter; the field's text is set by FillStarterFields.
    ui.cbStartN->setCurrentIndex(ui.DataBase->currentRow());
    const QString text = QStringLiteral("%1 von %2").arg(ui.DataBase->currentRow() + 1).arg(count);
    // Long lists ("9999 von 9999") get a smaller font rather than a clipped position.
    QFont font = ui.LabelBase->font();
    font.setPixelSize(LabelPixelSize);
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(text) > ui.LabelBase->width())
        font.setPixelSize(font.pixelSize() - 1);
    ui.LabelBase->setFont(font);
    ui.LabelBase->setText(text);
}

void StarterListPanel::sb1mClick(int step)
{
    MainControls& ui = m_context.ui;
    const int position = ui.DataBase->currentRow() + step;
    ui.DataBase->setCurrentRow(position);
    ui.sb1m->setEnabled(position > 0);
    ui.sb1p->setEnabled(position < ui.DataBase->count() - 1);
    showPosition();
    FillStarterFields();
}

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
    if (!current || ui.DataBase->currentRow() < 0)
        return;
    const QStringList fields = starterFields(current->text(), m_separator);
    ui.cbStartN->setEditText(fields.value(0));
    ui.ePferd->setText(fields.value(1));
    ui.editStartN->setText(fields.value(2));
    ui.eVerein->setText(fields.value(3));
}

bool StarterListPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_context.ui.cbStartN) {
        if (event->type() == QEvent::Wheel)
            return true;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool opensList = key->modifiers() & Qt::AltModifier;
            switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
                return !opensList;
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                return true;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            MainControls& ui = m_context.ui;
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
