// The reference for bench_startup: the least a Qt Widgets program does to show
// one window of the main window's size.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.resize(792, 471);
    window.show();
    return app.exec();
}
