#include "fontsubstitutes.h"
#include "mainwindow.h"
#include "resourceinit.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    initResources();
    installFontSubstitutes();
    MainWindow window;
    window.setWindowIcon(QIcon(QStringLiteral(":/wave-icon.ico")));
    window.show();
    return app.exec();
}
