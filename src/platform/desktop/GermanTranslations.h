#pragma once

#include <QString>

namespace kelvaro {

// Loads Qt's own German texts (file dialogs, page set-up, the fields' context menus) into the
// application, whatever the system's locale: the program speaks German throughout. Looks in Qt's
// translations folder, then in a "translations" folder beside the executable (a Windows
// installation). Returns false when none was found; Qt's texts then stay English.
bool installGermanTranslations(const QString& programFolder);

} // namespace kelvaro
