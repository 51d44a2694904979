/*
 * Passes the parent to QMainWindow and adds no set-up.
 */
#include "TFormMain.h"

namespace kelvaro {

TFormMain::TFormMain(QWidget* parent)
    : QMainWindow(parent)
{
}

}  // namespace kelvaro
