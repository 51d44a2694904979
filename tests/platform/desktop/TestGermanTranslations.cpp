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
        QVERIFY(installGermanTranslations(QString()));
        // The buttons of the file dialogs and the page set-up, and the fields' context menu.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("Einf&ügen"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("Datei&name:"));
    }
};

QTEST_MAIN(TestGermanTranslations)
#include "TestGermanTranslations.moc"
