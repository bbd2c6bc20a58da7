#include "app/App.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("Vantorel 6");
    App application;
    application.InitProgram();
    return QApplication::exec();
}
