/*
 * Answers each call with an error message that names the file not written; the mode makes no
 * difference and no file is touched.
 */
#include "WordExport.h"

#include "MainContext.h"

namespace kelvaro {

void WordExport(MainContext& context, int mode, const QString& fileName)
{
    Q_UNUSED(mode);
    context.platform.prompts.error(
        QStringLiteral("Die Ausgabe nach MS Word ist in dieser Version nicht verfügbar.\n"
                       "%1 wurde nicht geschrieben. Speichern Sie das Protokoll als Textdatei, "
                       "MS Excel (*.csv) oder Webseite.")
            .arg(fileName));
}

} // namespace kelvaro
