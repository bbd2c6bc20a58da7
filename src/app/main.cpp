#include "app/App.h"
#include "common/AtomicFile.h"
#include "app/ReportingApplication.h"
#include "common/InstalledPaths.h"
#include "ui/QtPlatform.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// How the session bus starts the application for a desktop that asks for it
// by name (its D-Bus service file): as a start without documents, whose
// Activate or Open call follows.
constexpr const char* kBusServiceOption = "--dbus-service";

// The windows' icon, from the files the install put in the icon theme
// beside the program's data: asking the theme for it reads every index of
// the desktop's icon themes at each start. None where the program runs
// uninstalled.
QIcon InstalledIcon(const char* id)
{
    namespace fs = std::filesystem;
    QIcon icon;
    const std::string data = InstalledDataFolder();
    if (data.empty())
        return icon;
    const fs::path theme = fs::path(data).parent_path() / "icons" / "hicolor";
    std::error_code ec;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string side = std::to_string(size);
        const fs::path file = theme / (side + "x" + side) / "apps" / (std::string(id) + ".png");
        if (fs::is_regular_file(file, ec))
            icon.addFile(QString::fromStdString(file.string()), QSize(size, size));
    }
    return icon;
}

} // namespace

int main(int argc, char** argv)
{
    // Every file written fails cleanly at a file-size limit, saves and exports alike.
    IgnoreFileSizeSignal();
    ReportingApplication qapp(argc, argv);
    QApplication::setApplicationName("Vantorel 6");
    // The desktop entry's name: Wayland's app id, and how a desktop ties the
    // windows to the entry and its icon, which the installed theme holds.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vantorel.Vantorel6"));
    static QtPlatform qtPlatform;
    setPlatform(&qtPlatform);
    QApplication::setWindowIcon(InstalledIcon("org.vantorel.Vantorel6"));

    // Documents handed over by the desktop arrive as arguments, Qt's own
    // options taken out; their bytes as they came, as no QString may keep them.
    std::vector<std::string> documents(argv + 1, argv + argc);
    if (!documents.empty() && documents.front() == kBusServiceOption)
        documents.erase(documents.begin());

    // Where the session's application runs, it takes the documents: this
    // start shows nothing and writes neither preferences nor window positions.
    std::string said;
    switch (platform().JoinSession(
        documents, [](const std::vector<std::string>& handed) {
            if (App* running = app())
                running->Event_DocumentsHandedOver(handed);
        },
        said)) {
    case Platform::SessionStart::HandedOver:
        return 0;
    case Platform::SessionStart::Unanswered:
        std::fprintf(stderr, "vantorel: %s\n", said.c_str());
        return 1;
    case Platform::SessionStart::First:
        break;
    }

    App application;
    QObject::connect(&qapp, &QCoreApplication::aboutToQuit, &application, &App::Event_Close);
    application.StartWith(documents);

    // The platform stays installed while the windows and the application
    // object are torn down after the event loop.
    return QApplication::exec();
}
