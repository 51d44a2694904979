#pragma once

class QWidget;

namespace kelvaro {

// Gives the keyboard back to a window of ours that another program's window took it from a moment
// ago. Qt asks the X server for the focus with the time of the last event it saw, which the server
// refuses once another client's focus change came later; the request here carries the server's
// current time. Elsewhere the window is activated as usual.
void takeKeyboardFocus(QWidget* window);

} // namespace kelvaro
