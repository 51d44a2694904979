/*
 * Shows where the live results can be reached, as text and as a QR code, and prints the same
 * address on a page. The constructor only builds empty labels and buttons; showAddresses() fills
 * them and keeps the list that printAddress() works from. The first address is the one shown
 * large, encoded and printed, so the order of the list matters. Printing goes through a temporary
 * HTML file handed to the Shell.
 */
#include "web/LiveAddressDialog.h"

#include "desktop/Shell.h"
#include "main/Look.h"
#include "web/LivePage.h"
#include "web/QrImage.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace kelvaro {

namespace {
constexpr int QrScale = 8; // pixels a module on screen: about 300 pixels for an address
} // namespace

LiveAddressDialog::LiveAddressDialog(Shell& shell, QWidget* parent)
    : QDialog(parent)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("LiveAddressDialog"));
    setWindowTitle(QStringLiteral("Ergebnisse im Netz"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("Rangliste und laufende Uhr im Browser jedes Telefons im selben Netz:"), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    m_address = new QLabel(this);
    m_address->setObjectName(QStringLiteral("LabAddress"));
    m_address->setFont(sansSerifFont(26));
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_address->setAlignment(Qt::AlignCenter);
    m_address->setWordWrap(true);
    layout->addWidget(m_address);
    m_qr = new QLabel(this);
    m_qr->setObjectName(QStringLiteral("ImageQr"));
    m_qr->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_qr);
    m_more = new QLabel(this);
    m_more->setObjectName(QStringLiteral("LabMoreAddresses"));
    m_more->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_more->setWordWrap(true);
    layout->addWidget(m_more);
    auto* buttons = new QHBoxLayout;
    m_print = new QPushButton(QStringLiteral("Drucken"), this);
    m_print->setObjectName(QStringLiteral("bPrintAddress"));
    // Push buttons in a QDialog are auto-default, so without this Enter would print whenever this
    // button has the focus.
    m_print->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("bCloseAddress"));
    close->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(m_print, &QPushButton::clicked, this, &LiveAddressDialog::printAddress);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// May be called again with another list; each branch therefore sets the font and contents that the
// other one changes.
void LiveAddressDialog::showAddresses(const QStringList& addresses, const QString& note)
{
    m_addresses = addresses;
    m_print->setEnabled(!addresses.isEmpty());
    if (addresses.isEmpty()) {
        // Without an address the note takes its place, in smaller type because it is running text.
        m_address->setText(note);
        m_address->setFont(sansSerifFont(14));
        m_qr->clear();
        m_more->clear();
        return;
    }
    m_address->setFont(sansSerifFont(26));
    m_address->setText(addresses.first());
    // A null image means there is no code to show; the label then carries a text, which replaces
    // an earlier picture.
    const QImage qr = qrImage(addresses.first(), QrScale);
    if (qr.isNull())
        m_qr->setText(QStringLiteral("(QR-Code nicht verfügbar)"));
    else
        m_qr->setPixmap(QPixmap::fromImage(qr));
    QString more = note;
    // With addresses A, B, C and a note, the label reads the note, then on a new line "Auch
    // erreichbar unter: B, C". With A alone it holds just the note.
    if (addresses.size() > 1) {
        if (!more.isEmpty())
            more += QLatin1Char('\n');
        more += QStringLiteral("Auch erreichbar unter: ") + addresses.mid(1).join(QStringLiteral(", "));
    }
    m_more->setText(more);
}

// Returns an empty string when there is no address or the temporary files cannot be made,
// otherwise what printHtml() returns. The button's connection ignores the result.
QString LiveAddressDialog::printAddress()
{
    if (m_addresses.isEmpty())
        return {};
    // The folder and both files are deleted when this method returns, so printHtml() has to be
    // done with them by then.
    QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QString address = m_addresses.first();
    const QString image = folder.filePath(QStringLiteral("qr.png"));
    // Twelve pixels a module instead of the eight on screen. Saving a null image returns false, so
    // this covers a missing code as well as a failed write.
    const bool haveImage = qrImage(address, 12).save(image, "PNG");
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>"
                                  "<h1 align=\"center\">Ergebnisse live</h1>"
                                  "<p align=\"center\">Rangliste und laufende Uhr im Browser – "
                                  "nichts zu installieren.</p>");
    // Without the picture the page is still printed, with the address as text.
    if (haveImage)
        html += QStringLiteral("<p align=\"center\"><img src=\"%1\"></p>").arg(htmlEscaped(image));
    html += QStringLiteral("<h2 align=\"center\">%1</h2></body></html>").arg(htmlEscaped(address));
    const QString path = folder.filePath(QStringLiteral("adresse.html"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The bytes have to match the charset named in the page's head, as the text contains a dash
    // outside ASCII.
    file.write(html.toUtf8());
    // Closing flushes the buffer, so the complete page is on disk before it is read by path.
    file.close();
    return m_shell.printHtml(path);
}

} // namespace kelvaro
