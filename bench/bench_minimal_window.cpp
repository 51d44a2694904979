// The reference for bench_startup: the least a Qt Widgets program does to show
// one window of the main window's size with a line of text in it. The text makes
// it load the system's fonts as every program with a caption or a label must.

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Kelvaro"));
    window.setWindowTitle(QStringLiteral("minimal"));
    window.resize(792, 471);
    window.show();
    return app.exec();
}
