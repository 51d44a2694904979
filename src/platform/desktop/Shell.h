#pragma once

#include <QString>

namespace kelvaro {

// The desktop's handlers for files and web addresses.
class Shell {
public:
    virtual ~Shell() = default;
    // Opens a file or a web address with the system's handler; false when none could be started.
    virtual bool open(const QString& fileOrUrl) = 0;
    // Prints an HTML file on the chosen or the default printer without questions; the printer's
    // name, empty when there is no printer or the page could not be printed.
    virtual QString printHtml(const QString& path) = 0;
};

} // namespace kelvaro
