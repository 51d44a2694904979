#include "Penalties.h"

#include "ClockDisplay.h"
#include "MainContext.h"
#include "text/NumberText.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace kelvaro {

namespace {

// The message when a penalty field does not hold a whole number; the field stays as it is.
QString notWholeNumber(const QString& field, const QString& text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("Das Feld \"%1\" ist leer. Erwartet wird eine ganze Zahl.").arg(field);
    return QStringLiteral("\"%1\" im Feld \"%2\" ist keine ganze Zahl.").arg(text, field);
}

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
}

bool Penalties::addObstacleFaults(int amount)
{
    QLineEdit* field = m_context.ui.eHindPkt;
    const auto n = parseWholeNumber(field->text());
    if (!n) {
        m_context.platform.prompts.error(notWholeNumber(QStringLiteral("Hind.:"), field->text()));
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
        m_context.platform.prompts.error(notWholeNumber(QStringLiteral("Straf-sek.:"), ui.eStrafPkt->text()));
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
