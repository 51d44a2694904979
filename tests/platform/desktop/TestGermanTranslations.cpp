// Qt's own texts in German, whatever the locale the program was started in.
#include "desktop/GermanTranslations.h"

#include <QApplication>
#include <QLocale>
#include <QTest>

using namespace kelvaro;

class TestGermanTranslations : public QObject {
    Q_OBJECT
private slots:
    void qtTextsAreGerman()
    {
        QLocale::setDefault(QLocale::c());
        // The system's Qt texts on Linux, the program folder's on Windows.
        QVERIFY(installGermanTranslations(QStringLiteral(KELVARO_BUILD_PROGRAM_DIR)));
        // The buttons of the file dialogs and the page set-up, and the fields' context menu.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("Einf&ügen"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("Datei&name:"));
    }
};

QTEST_MAIN(TestGermanTranslations)
#include "TestGermanTranslations.moc"
