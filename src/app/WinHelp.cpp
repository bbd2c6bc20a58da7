/*
 * Shows the manual in a viewer that comes from a library loaded at run time. The constructor asks
 * ViewerEntry for the module's entry function, places the viewer it makes in the content, then has
 * Event_Open load the PDF. When the module cannot be had, a label with the reason takes the
 * viewer's place and the window still opens.
 */
#include "app/WinHelp.h"

#include "app/HelpModule.h"
#include "common/InstalledPaths.h"
#include "common/Platform.h"
#include "ui/SingleWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include <dlfcn.h>

#include <filesystem>

namespace {
SingleWindow<WinHelp> gWinHelp;

class ClipboardHost final : public HelpHost {
public:
    void SetClipboardText(const std::string& text) override { platform().SetClipboardText(text); }
};
// The viewer keeps a pointer to its host, so the host is a static object that outlasts the
// windows.
ClipboardHost gHost;

// The build names the module; a build that does not say has it by this name.
#ifndef VANTOREL_HELP_MODULE
#define VANTOREL_HELP_MODULE "vantorel-help.so"
#endif

// The viewer module's entry, from the private libraries' folder; loaded
// once and kept (dlopen gives the loaded one again). None, and why in
// `why`, where it cannot be loaded: each new window tries again.
HelpViewerEntry ViewerEntry(QString& why)
{
    const std::string folder = InstalledLibraryFolder();
    if (folder.empty()) {
        why = QStringLiteral("The program's folder is not known.");
        return nullptr;
    }
    const std::string path = (std::filesystem::path(folder) / VANTOREL_HELP_MODULE).string();
    // RTLD_NOW makes an unresolved function fail here, where it can be explained, and not at a
    // later call; RTLD_LOCAL keeps the module's symbols from resolving those of libraries loaded
    // afterwards.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* error = ::dlerror();
        // dlerror may return null, and the path then stands in as the reason.
        why = error ? QString::fromLocal8Bit(error) : QString::fromStdString(path);
        return nullptr;
    }
    // The cast is unchecked: the exported function must match HelpViewerEntry exactly, as the
    // compiler cannot compare the two.
    auto entry = reinterpret_cast<HelpViewerEntry>(::dlsym(module, VANTOREL_HELP_VIEWER_ENTRY));
    if (!entry) {
        why = QStringLiteral("%1 is not this program's viewer.").arg(QString::fromStdString(path));
        ::dlclose(module);
    }
    return entry;
}
} // namespace

WinHelp* WinHelp::Instance()
{
    return gWinHelp.Instance([] { return new WinHelp; }, [](WinHelp& w) { w.show(); });
}

WinHelp::WinHelp()
    : AppWindow(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("WinHelp"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Vantorel Manual"));
    Content()->setAutoFillBackground(true);
    QPalette pal = Content()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Content()->setPalette(pal);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    SetContentSize(500, 300, true);

    // Anchored to all four edges: 20 at the left, right and bottom, 14 at the top.
    auto* layout = new QVBoxLayout(Content());
    // At the opening size of 500 by 300 the margins leave the viewer 460 by 266; the layout keeps
    // them as the window is resized.
    layout->setContentsMargins(20, 14, 20, 20);
    QString why;
    if (const HelpViewerEntry entry = ViewerEntry(why)) {
        // The viewer becomes a child of the content widget, which deletes it with the window;
        // pages_ and HTMLViewer1 are not owning pointers.
        pages_ = entry(Content(), &gHost);
        HTMLViewer1 = pages_->Viewer();
        // HelpViewer is an incomplete type here, so the compiler cannot turn HTMLViewer1 into a
        // QWidget; the interface supplies the widget instead.
        QWidget* viewer = pages_->Widget();
        layout->addWidget(viewer);
        viewer->setObjectName(QStringLiteral("HTMLViewer1"));
    } else {
        Unavailable = new QLabel(QStringLiteral("The manual cannot be shown: its viewer could not be loaded.\n\n%1").arg(why),
                                 Content());
        Unavailable->setObjectName(QStringLiteral("Unavailable"));
        Unavailable->setWordWrap(true);
        Unavailable->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(Unavailable);
    }
    // Runs last because it needs pages_; it stays null when the viewer could not be loaded.
    Event_Open();
}

// Gives a cleaned path only for an existing file; an unknown data folder or a missing manual gives
// an empty string.
QString WinHelp::ManualPath()
{
    const QString folder = QString::fromStdString(InstalledDataFolder());
    if (folder.isEmpty())
        return {};
    const QString place = QDir(folder).filePath(QString::fromLatin1(ManualName));
    return QFileInfo(place).isFile() ? QDir::cleanPath(place) : QString();
}

void WinHelp::Event_Open()
{
    const QString path = ManualPath();
    // The result is not needed: a PDF that cannot be read leaves the viewer empty, as a missing
    // one does.
    if (pages_ && !path.isEmpty())
        pages_->Load(path);
}
