#include "app/App.h"
#include "common/AtomicFile.h"
#include "app/ReportingApplication.h"
#include "ui/QtPlatform.h"

#include <QApplication>
#include <QIcon>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Every file written fails cleanly at a file-size limit, saves and exports alike.
    IgnoreFileSizeSignal();
    ReportingApplication qapp(argc, argv);
    QApplication::setApplicationName("Vantorel 6");
    // The desktop entry's name: Wayland's app id, and how a desktop ties the
    // windows to the entry and its icon, which the installed theme holds.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vantorel.Vantorel6"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.vantorel.Vantorel6")));
    static QtPlatform qtPlatform;
    setPlatform(&qtPlatform);

    App application;
    QObject::connect(&qapp, &QCoreApplication::aboutToQuit, &application, &App::Event_Close);
    application.Event_Open();

    // Documents handed over by the desktop arrive as arguments, Qt's own
    // options taken out; their bytes as they came, as no QString may keep them.
    application.OpenArgumentDocuments(std::vector<std::string>(argv + 1, argv + argc));

    // The platform stays installed while the windows and the application
    // object are torn down after the event loop.
    return QApplication::exec();
}
