#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kelvaro {

// The yes/no confirmation dialog, created once and reused for every question.
class TFDlgYesNo : public QDialog {
    Q_OBJECT
public:
    TFDlgYesNo(const QString& programTitle, QWidget* parent = nullptr);

    // Shows the question modally; true only for "Ja". Esc and the window's
    // close button answer no.
    bool AskYesNo(const QString& question);

    QLabel* label() const { return m_label; }

private:
    QLabel* m_label;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace kelvaro
