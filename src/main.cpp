#include "TFormMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    kelvaro::TFormMain window;
    window.show();
    return app.exec();
}
