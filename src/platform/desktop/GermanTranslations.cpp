/*
 * Installs the first Qt base translation that loads and stops there; the application object must
 * exist before the call.
 */
#include "desktop/GermanTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kelvaro {

bool installGermanTranslations(const QString& programFolder)
{
    // installTranslator does not take ownership, so the application as parent keeps the translator
    // alive after this function returns.
    auto* translator = new QTranslator(QCoreApplication::instance());
    for (const QString& folder : { QLibraryInfo::path(QLibraryInfo::TranslationsPath),
             programFolder + QStringLiteral("/translations") }) {
        if (translator->load(QStringLiteral("qtbase_de"), folder))
            return QCoreApplication::installTranslator(translator);
    }
    delete translator;
    return false;
}

} // namespace kelvaro
