#pragma once

#include <QIcon>

namespace kelvaro {

// The pictures of the program's picture buttons, drawn as shapes at whatever size a button asks
// for: no icon theme to search and no image files to decode on the way to the first window, and
// the same look on every desktop.
enum class ProgramIcon {
    Info,
    OpenFolder,
    Previous,
    Next,
    Save,
    OpenFile,
    Word,
    Spreadsheet,
    WebPage,
    Print,
    Clear,
    Monitor
};

QIcon programIcon(ProgramIcon which);

} // namespace kelvaro
