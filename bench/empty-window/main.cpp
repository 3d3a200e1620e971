// The yardstick of bench/whole-program.sh: an empty Qt window of a given size
// (the viewer's main window by default), shown the way the viewer shows its
// own. Start-up to the first frame of this window is what any Qt program of
// that size pays; the script compares the viewer's start-up with it.

#include <QApplication>
#include <QStringList>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int width = arguments.size() > 1 ? arguments.at(1).toInt() : 1210;
    const int height = arguments.size() > 2 ? arguments.at(2).toInt() : 815;

    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty window"));
    window.resize(width > 0 ? width : 1210, height > 0 ? height : 815);
    window.show();
    return app.exec();
}
