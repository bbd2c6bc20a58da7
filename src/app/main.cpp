#include "app/App.h"
#include "common/AtomicFile.h"
#include "app/ReportingApplication.h"
#include "ui/QtPlatform.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringList>

int main(int argc, char** argv)
{
    // Every file written fails cleanly at a file-size limit, saves and exports alike.
    IgnoreFileSizeSignal();
    ReportingApplication qapp(argc, argv);
    QApplication::setApplicationName("Vantorel 6");
    static QtPlatform qtPlatform;
    setPlatform(&qtPlatform);

    App application;
    QObject::connect(&qapp, &QCoreApplication::aboutToQuit, &application, &App::Event_Close);
    application.Event_Open();

    // Documents handed over by the desktop arrive as arguments.
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (QFileInfo(arguments[i]).isFile())
            application.Event_OpenDocument(QFileInfo(arguments[i]).absoluteFilePath());

    // The platform stays installed while the windows and the application
    // object are torn down after the event loop.
    return QApplication::exec();
}
