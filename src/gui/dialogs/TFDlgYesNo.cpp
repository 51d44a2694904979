/*
 * Builds a small modal question box with fixed geometry once and reuses it: AskYesNo swaps the
 * label text, then blocks in exec() until the user answers. Both buttons end in QDialog's accept
 * or reject, so the result code alone carries the answer back.
 */
#include "dialogs/TFDlgYesNo.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace kelvaro {

TFDlgYesNo::TFDlgYesNo(const QString& programTitle, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FDlgYesNo"));
    setWindowTitle(programTitle);
    setModal(true);
    setFixedSize(222, 94);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Icon"));
    icon->setGeometry(8, 10, 32, 32);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));

    // A long question wraps inside the label; the dialog keeps its size.
    m_label = new QLabel(QStringLiteral("?"), this);
    // QLabel would otherwise guess the format and could render markup-like characters in a
    // question as rich text.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setGeometry(46, 4, 169, 49);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);

    m_ok = new QPushButton(QStringLiteral("Ja"), this);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    // The row is centred: 30 + 75 + 12 + 75 + 30 = 222, the dialog's fixed width.
    m_ok->setGeometry(30, 62, 75, 25);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Nein"), this);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    m_cancel->setGeometry(117, 62, 75, 25);
    setTabOrder(m_ok, m_cancel);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFDlgYesNo::AskYesNo(const QString& question)
{
    m_label->setText(question);
    // Focus may still be on "Nein" from the previous question, and Enter would then press that
    // button.
    m_ok->setFocus();
    return exec() == QDialog::Accepted;
}

} // namespace kelvaro
