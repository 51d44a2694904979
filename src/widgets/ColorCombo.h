#pragma once

#include <QColor>
#include <QComboBox>

namespace kelvaro {

// A colour picker: the 16 pure colours as swatches without names, then one
// user-defined entry (black at first). Setting a colour that is not among the
// 16 makes it the user entry and selects that. Every change of the selection,
// also one the program makes, raises currentIndexChanged.
class ColorCombo : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
public:
    static constexpr int UserEntry = 16;

    explicit ColorCombo(QWidget* parent = nullptr);

    QColor color() const;
    void setColor(const QColor& color);
    QColor userColor() const;
    // Puts the colour into the user entry and selects it.
    void setUserColor(const QColor& color);
    bool isUserEntrySelected() const { return currentIndex() == UserEntry; }

    // The 16 pure colours, in their list order (Black ... White).
    static const QList<QColor>& pureColours();

private:
    void setEntryColour(int index, const QColor& color);
};

} // namespace kelvaro
