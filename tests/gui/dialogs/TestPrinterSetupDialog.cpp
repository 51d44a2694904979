// The printer set-up: it chooses the printer, the paper and the orientation the program prints with.
#include "desktop/ProgramPrinter.h"
#include "dialogs/PrinterSetupDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>

using namespace kelvaro;

namespace {

// Paper lookup handed to the dialog as its last argument. The lists differ in length, so the
// number of entries in cbPaper shows which printer was looked up: Halle gives two sizes, Büro one.
QList<QPageSize> paperOf(const QString& printer)
{
    if (printer == QStringLiteral("Halle"))
        return { QPageSize(QPageSize::A4), QPageSize(QPageSize::A5) };
    if (printer == QStringLiteral("Büro"))
        return { QPageSize(QPageSize::A4) };
    return {}; // no such printer
}

// Finds a control by its object name. A missing one ends the run with qFatal, because the QTest
// macros return without a value and cannot be used in a function that returns a pointer. Callers
// can therefore use the result unchecked.
template <typename T> T* child(QDialog& dialog, const char* name)
{
    T* found = dialog.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

} // namespace

class TestPrinterSetupDialog : public QObject {
    Q_OBJECT
private slots:
    void choosesPrinterPaperAndOrientation()
    {
        ProgramPrinter printer;
        const QStringList printers { "Büro", "Halle" };
        {
            // The dialog lives only in this block, so the checks after it read what accept() left
            // in the ProgramPrinter and not the state of a widget.
            PrinterSetupDialog dialog(printer, printers, QStringLiteral("Büro"), paperOf);
            auto* names = child<QComboBox>(dialog, "cbPrinter");
            QCOMPARE(names->currentData().toString(), QStringLiteral("Büro")); // the default printer first
            // The change of printer has to refill the paper list at once, since the next lines
            // count and pick from it. Büro's list would have two entries.
            names->setCurrentIndex(names->findData(QStringLiteral("Halle")));
            auto* paper = child<QComboBox>(dialog, "cbPaper");
            QCOMPARE(paper->count(), 3); // the printer's own setting, A4, A5
            // Entries are found by the page size key in their data, so the visible caption does
            // not matter. A missing size gives index -1, which clears the choice and makes the A5
            // check below fail.
            paper->setCurrentIndex(paper->findData(QPageSize(QPageSize::A5).key()));
            child<QRadioButton>(dialog, "rbLandscape")->setChecked(true);
            dialog.accept();
        }
        QCOMPARE(printer.printerName, QStringLiteral("Halle"));
        QVERIFY(printer.pageSize && printer.pageSize->id() == QPageSize::A5);
        QCOMPARE(printer.orientation, QPageLayout::Landscape);

        // Opened again it shows the choice; Abbrechen keeps it whatever was changed.
        PrinterSetupDialog again(printer, printers, QStringLiteral("Büro"), paperOf);
        QCOMPARE(child<QComboBox>(again, "cbPrinter")->currentData().toString(), QStringLiteral("Halle"));
        QCOMPARE(
            child<QComboBox>(again, "cbPaper")->currentData().toString(), QPageSize(QPageSize::A5).key());
        QVERIFY(child<QRadioButton>(again, "rbLandscape")->isChecked());
        // Both fields are really changed before reject(), otherwise the last two checks would hold
        // even if the dialog wrote its fields back.
        child<QComboBox>(again, "cbPrinter")->setCurrentIndex(0);
        child<QRadioButton>(again, "rbPortrait")->setChecked(true);
        again.reject();
        QCOMPARE(printer.printerName, QStringLiteral("Halle"));
        QCOMPARE(printer.orientation, QPageLayout::Landscape);
    }

    // Without any printer the paper and orientation can still be set; the default printer prints.
    void withoutPrinters()
    {
        ProgramPrinter printer;
        PrinterSetupDialog dialog(printer, {}, QString(), paperOf);
        QVERIFY(!child<QComboBox>(dialog, "cbPrinter")->isEnabled());
        auto* paper = child<QComboBox>(dialog, "cbPaper");
        // paperOf knows no printer here and offers nothing, so Letter must come from sizes the
        // dialog lists by itself.
        paper->setCurrentIndex(paper->findData(QPageSize(QPageSize::Letter).key()));
        dialog.accept();
        QCOMPARE(printer.printerName, QString());
        QVERIFY(printer.pageSize && printer.pageSize->id() == QPageSize::Letter);
    }
};

QTEST_MAIN(TestPrinterSetupDialog)
#include "TestPrinterSetupDialog.moc"
