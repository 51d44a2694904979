/*
 * Declares a main window with no state of its own.
 */
#pragma once

#include <QMainWindow>

namespace kelvaro {

class TFormMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFormMain(QWidget* parent = nullptr);
};

}  // namespace kelvaro
