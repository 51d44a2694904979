/*
 * Lets the operator choose printer, paper and orientation and writes them into the program's
 * ProgramPrinter when OK is pressed. The constructor preselects what that object holds, fillPaper
 * rebuilds the paper list for the printer chosen, and accept is the one place that writes back, so
 * leaving by Abbrechen has no effect.
 */
#include "dialogs/PrinterSetupDialog.h"

#include "desktop/ProgramPrinter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvaro {

namespace {

// Paper offered when the printer cannot tell its own (no printer there yet).
const QList<QPageSize> CommonPaper { QPageSize(QPageSize::A4), QPageSize(QPageSize::A5),
    QPageSize(QPageSize::A3), QPageSize(QPageSize::Letter), QPageSize(QPageSize::Legal) };

} // namespace

PrinterSetupDialog::PrinterSetupDialog(ProgramPrinter& printer, const QStringList& printers,
    const QString& defaultPrinter, PaperSizes paperSizes, QWidget* parent)
    : QDialog(parent)
    , m_printer(printer)
    , m_paperSizes(std::move(paperSizes))
    , m_printers(new QComboBox(this))
    , m_paper(new QComboBox(this))
    , m_portrait(new QRadioButton(QStringLiteral("&Hochformat"), this))
    , m_landscape(new QRadioButton(QStringLiteral("&Querformat"), this))
{
    setWindowTitle(QStringLiteral("Druckereinrichtung"));
    m_printers->setObjectName(QStringLiteral("cbPrinter"));
    m_paper->setObjectName(QStringLiteral("cbPaper"));
    m_portrait->setObjectName(QStringLiteral("rbPortrait"));
    m_landscape->setObjectName(QStringLiteral("rbLandscape"));

    // The real name is kept as item data, because the visible text of the default printer has an
    // addition.
    for (const QString& name : printers)
        m_printers->addItem(
            name == defaultPrinter ? name + QStringLiteral(" (Standarddrucker)") : name, name);
    if (printers.isEmpty()) {
        m_printers->addItem(QStringLiteral("Kein Drucker eingerichtet"), QString());
        m_printers->setEnabled(false);
    }
    // An empty printer name preselects the default printer. A stored printer that is no longer
    // listed gives -1 from findData, which max turns into the first entry.
    const QString current = m_printer.printerName.isEmpty() ? defaultPrinter : m_printer.printerName;
    m_printers->setCurrentIndex(std::max(0, m_printers->findData(current)));
    // Called by hand once, before the signal is connected, so that the first filling sees an empty
    // paper list and takes the stored paper.
    fillPaper();
    connect(m_printers, &QComboBox::currentIndexChanged, this, &PrinterSetupDialog::fillPaper);
    (m_printer.orientation == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Drucker:"), m_printers);
    form->addRow(QStringLiteral("&Papier:"), m_paper);
    auto* orientation = new QGroupBox(QStringLiteral("Ausrichtung"), this);
    auto* orientationLayout = new QHBoxLayout(orientation);
    // The layout moves both buttons into the group box; as siblings there they exclude each other.
    orientationLayout->addWidget(m_portrait);
    orientationLayout->addWidget(m_landscape);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(orientation);
    layout->addWidget(buttons);
    m_printers->setMinimumWidth(260);
}

// Keeps the paper across a change of printer if the new one offers the same key. If not, findData
// gives -1 and the choice falls back to the first entry, which leaves the paper to the printer.
void PrinterSetupDialog::fillPaper()
{
    const QString name = m_printers->currentData().toString();
    QList<QPageSize> sizes = m_paperSizes ? m_paperSizes(name) : QList<QPageSize>();
    if (sizes.isEmpty())
        sizes = CommonPaper;
    // An empty list marks the first run, when the stored page size is the one to look for; later
    // the current choice counts.
    const QString previous = m_paper->count() ? m_paper->currentData().toString()
                                              : (m_printer.pageSize ? m_printer.pageSize->key() : QString());
    m_paper->clear();
    m_paper->addItem(QStringLiteral("Wie der Drucker es einstellt"), QString());
    for (const QPageSize& size : sizes)
        m_paper->addItem(size.name(), size.key());
    m_paper->setCurrentIndex(std::max(0, m_paper->findData(previous)));
}

// The combo holds paper keys only, so the full QPageSize is looked up again in the printer's list.
void PrinterSetupDialog::accept()
{
    m_printer.printerName = m_printers->currentData().toString();
    const QString key = m_paper->currentData().toString();
    // Stays unset when the first entry with its empty key is chosen, or when the key is not found.
    m_printer.pageSize.reset();
    if (!key.isEmpty()) {
        const QList<QPageSize> sizes
            = m_paperSizes ? m_paperSizes(m_printer.printerName) : QList<QPageSize>();
        // The same fallback as in fillPaper; without it a paper picked from CommonPaper would not
        // be found here.
        for (const QPageSize& size : sizes.isEmpty() ? CommonPaper : sizes) {
            if (size.key() == key)
                m_printer.pageSize = size;
        }
    }
    m_printer.orientation = m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    QDialog::accept();
}

} // namespace kelvaro
