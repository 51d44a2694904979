#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>

namespace kelvaro {

// An integer spin field: digits and a sign, at most 4 characters. Leaving it
// puts a value outside its range onto the nearer bound; text that is no integer
// reads as 0.
class IntSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit IntSpinEdit(QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    int valueFromText(const QString& text) const override;
    void fixup(QString& input) const override;
};

// A decimal spin field that always reads within its range: a value beyond a
// bound reads as that bound, text that is no number as 0. Shows the comma and
// reads the comma and the point. More places than it shows are rounded as
// typed, to nearest with halves to even, and the field then shows that value.
class FloatSpinEdit : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit FloatSpinEdit(QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;
    void fixup(QString& input) const override;
};

} // namespace kelvaro
