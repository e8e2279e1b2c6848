#include "Window.h"

#include <QApplication>

int runWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.exec();
    return 0;
}
