#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kelvaro {

class Shell;

// "Ergebnisse im Netz": the page's address as large text and as a QR code for the announcer to
// show or print, or why there is none. Not modal: the operator's window goes on working.
class LiveAddressDialog : public QDialog {
    Q_OBJECT
public:
    LiveAddressDialog(Shell& shell, QWidget* parent);

    // The addresses (the first one in the QR code); none with the reason in `note`.
    void showAddresses(const QStringList& addresses, const QString& note);
    // Prints the address and its QR code on the program's printer; the printer's name, empty when
    // nothing was printed.
    QString printAddress();

private:
    Shell& m_shell;
    QStringList m_addresses;
    QLabel* m_address = nullptr; // LabAddress
    QLabel* m_qr = nullptr; // ImageQr
    QLabel* m_more = nullptr; // LabMoreAddresses
    QPushButton* m_print = nullptr; // bPrintAddress
};

} // namespace kelvaro
