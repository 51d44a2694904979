#include "run/Penalties.h"

#include "main/MainContext.h"
#include "run/ClockDisplay.h"
#include "text/NumberText.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace kelvaro {

namespace {

// The message when a penalty field does not hold a whole number; the field stays as it is.
QString notWholeNumber(const QString& field, const QString& text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("Das Feld \"%1\" ist leer. Erwartet wird eine ganze Zahl.").arg(field);
    return QStringLiteral("\"%1\" im Feld \"%2\" ist keine ganze Zahl.").arg(text, field);
}

// The field's text is not a whole number; a number beyond the field's range says so.
QString notUsable(const QString& field, const QString& text)
{
    bool number = false;
    text.trimmed().toLongLong(&number);
    const QString digits = text.trimmed();
    const bool onlyDigits = !digits.isEmpty()
        && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c.isDigit(); });
    if (number || onlyDigits)
        return QStringLiteral("\"%1\" im Feld \"%2\" ist zu groß.").arg(text, field);
    return notWholeNumber(field, text);
}

// Keeps only what the penalty fields take (digits, the decimal comma or point), whether the text
// was typed, pasted or dropped.
class PenaltyTextFilter : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        QString kept;
        kept.reserve(input.size());
        int newPos = pos;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',')
                || c == QLatin1Char('.'))
                kept.append(c);
            else if (i < pos)
                --newPos;
        }
        input = kept;
        pos = newPos;
        return Acceptable;
    }
};

// The largest value a sum may reach: the next command must still read it as a whole number.
constexpr qint64 LargestPenalty = std::numeric_limits<qint32>::max();

} // namespace

Penalties::Penalties(MainContext& context, ClockDisplay& clock, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_clock(clock)
{
    MainControls& ui = m_context.ui;
    for (QAction* action : ui.obstacleFaults)
        connect(action, &QAction::triggered, this, [this, action] { HindernClick(action->data().toInt()); });
    for (QAction* action : ui.penaltySeconds)
        connect(
            action, &QAction::triggered, this, [this, action] { mStrafSekClick(action->data().toInt()); });
    for (QPushButton* button : { ui.bStrafsek6, ui.bStrafsek8, ui.bStrafsek10 })
        connect(button, &QPushButton::clicked, this,
            [this, button] { mStrafSekClick(button->property("amount").toInt()); });
    connect(ui.cbPlus, &QComboBox::activated, this, &Penalties::cbPlusChange);
    connect(ui.eHindPkt, &QLineEdit::textChanged, this, &Penalties::UpdatePenaltySum);
    connect(ui.ePktSek, &QLineEdit::textChanged, this, &Penalties::UpdatePenaltySum);
    ui.eHindPkt->installEventFilter(this);
    ui.eStrafPkt->installEventFilter(this);
    for (QLineEdit* field : { ui.eHindPkt, ui.eStrafPkt })
        field->setValidator(new PenaltyTextFilter(field));
    // The narrow time-points field shows the start of its value, not its end.
    connect(ui.ePktSek, &QLineEdit::textChanged, ui.ePktSek,
        [field = ui.ePktSek] { field->setCursorPosition(0); });
}

bool Penalties::addObstacleFaults(int amount)
{
    QLineEdit* field = m_context.ui.eHindPkt;
    const auto n = parseWholeNumber(field->text());
    if (!n) {
        m_context.platform.prompts.error(notUsable(QStringLiteral("Hind.:"), field->text()));
        return false;
    }
    if (qint64(*n) + amount > LargestPenalty) {
        m_context.platform.prompts.error(
            QStringLiteral("\"%1\" im Feld \"Hind.:\" plus %2 ist zu groß.").arg(field->text()).arg(amount));
        return false;
    }
    field->setText(QString::number(qint64(*n) + amount));
    return true;
}

void Penalties::HindernClick(int amount)
{
    if (!m_context.ui.eHindPkt->isEnabled())
        return;
    addObstacleFaults(amount);
}

void Penalties::cbPlusChange(int index)
{
    // The new text runs the penalty sum.
    addObstacleFaults(index + 1);
}

void Penalties::mStrafSekClick(int seconds)
{
    MainControls& ui = m_context.ui;
    // Only while halted; auto-repeated keys never reach here (the key's
    // command does not repeat), so a held key gives its penalty once.
    if (!ui.bStrafsek10->isEnabled())
        return;
    const auto n = parseWholeNumber(ui.eStrafPkt->text());
    if (!n) {
        m_context.platform.prompts.error(notUsable(QStringLiteral("Straf-sek.:"), ui.eStrafPkt->text()));
        return;
    }
    if (qint64(*n) + seconds > LargestPenalty / 1000) {
        m_context.platform.prompts.error(QStringLiteral("\"%1\" im Feld \"Straf-sek.:\" plus %2 ist zu groß.")
                                             .arg(ui.eStrafPkt->text())
                                             .arg(seconds));
        return;
    }
    ui.eStrafPkt->setText(QString::number(qint64(*n) + seconds));
    RunState& state = m_context.state;
    state.StartTick -= quint32(1000 * seconds);
    m_clock.ShowTime(tickDifference(state.HaltTick, state.StartTick));
    UpdatePenaltySum();
}

void Penalties::UpdatePenaltySum()
{
    const auto a = parseNumber(m_context.ui.eHindPkt->text());
    const auto b = parseNumber(m_context.ui.ePktSek->text());
    // A field without a number leaves the message as it was; the entry reports it.
    if (!a || !b)
        return;
    m_context.state.ResultMessage = QStringLiteral("Strafpunkte:") + formatGeneral(*a + *b);
}

void Penalties::resetFields()
{
    MainControls& ui = m_context.ui;
    for (QLineEdit* field : { ui.ePktSek, ui.eHindPkt, ui.eStrafPkt })
        field->setText(QStringLiteral("0"));
}

void Penalties::setInputsEnabled(bool enabled)
{
    MainControls& ui = m_context.ui;
    ui.eHindPkt->setEnabled(enabled);
    ui.cbPlus->setEnabled(enabled);
    ui.eStrafPkt->setEnabled(enabled);
}

bool Penalties::ePktKeyPress(const QKeyEvent& key)
{
    // Digits and the decimal comma or point; keys without a printable character
    // (Backspace, Delete, the arrows) edit as usual.
    // Ctrl and Alt combinations (paste, select all) type nothing themselves; what a paste brings
    // is filtered by the field's validator.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return true;
    const QString text = key.text();
    if (text.size() != 1 || !text[0].isPrint())
        return true;
    const QChar c = text[0];
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') || c == QLatin1Char('.');
}

bool Penalties::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && !ePktKeyPress(*static_cast<QKeyEvent*>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace kelvaro
