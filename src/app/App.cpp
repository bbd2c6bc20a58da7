#include "app/App.h"

#include "ui/MenuBar1.h"
#include "settings/RecentsFile.h"
#include "collection/ToolkitSetup.h"
#include "app/WinAbout.h"
#include "app/WinHelp.h"
#include "app/WinStart.h"
#include "app/WinTools.h"
#include "settings/WindowPositionsFile.h"
#include "collection/CollectionDocument.h"
#include "collection/CollectionWindows.h"
#include "collection/FileFormats.h"
#include "collection/WinCollection.h"
#include "colour/ColorModule.h"
#include "colour/RgbSpaces.h"
#include "common/FreedMemory.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "common/ScopedFlag.h"
#include "common/SessionRequest.h"
#include "dialogs/WinImportPRxxx.h"
#include "instruments/I1ProModule.h"
#include "preferences/WinPreferences.h"
#include "specimen/Specimen.h"
#include "ui/FileTypes.h"
#include "ui/IdleWarmUp.h"
#include "ui/WinProgress.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

App* gApp = nullptr;

const char* const ApplicationVersion = "6.2.13";

void BringToFront(QWidget* w) { ShowInFront(w); }

// New collection windows cascade from the palette's right edge.
int PaletteWidth() { return WinTools::Existing() ? WinTools::Existing()->ContentWidth() : 0; }

} // namespace

App* app() { return gApp; }

App::App()
{
    gApp = this;
    SetRunningSettings(this, this, [this] { Save_Preferences(); });
    SetCollectionWindowFactory({[this](const QString& title) { return NewCollectionWindow(title); },
                                [this](const QString& path, const QString& title) {
                                    return OpenDocumentInNewWindow(path, title);
                                },
                                [this](QWidget* w) { CloseThisWindow(w); }});
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ApplicationVersion));
    InitializeFileTypes();
    windowRegistry().install();
    ConnectToolkit();
    MenuBar1::Instance();
    MenuBar1::SetApplicationTarget(this);
}

App::~App()
{
    if (gApp == this) {
        gApp = nullptr;
        SetRunningSettings(nullptr, nullptr, nullptr);
        MenuBar1::SetApplicationTarget(nullptr);
        SetCollectionWindowFactory({});
    }
}

// --- Start-up and quit ---

void App::Event_Open()
{
    // Shown and hidden at once, it would flash past the window manager.
    WinAbout* about = WinAbout::Prepared();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->geometry();
        about->move(static_cast<int>((area.width() - about->width()) / 2.0),
                    static_cast<int>((area.height() - about->height()) / 2.0));
    }
    InitProgram();
}

void App::InitProgram()
{
    KeepFreedHeapsForReuse();
    ColorModule::FillStandardTables();

    // The user's decimal separator: the second character of 1.1 as "0.0".
    const QString oneDotOne = QLocale().toString(1.1, 'f', 1);
    DecimalChar = oneDotOne.size() > 1 ? oneDotOne.mid(1, 1).toStdString() : std::string(".");
    SetDecimalSeparator(DecimalChar == "," ? ',' : '.');

    SetStartUpValues();

    Open_Preferences();
    Open_WindowPositions();

    if (!startWindowDeferred_)
        WinStart::Instance()->show();

    WinTools* tools = WinTools::Instance();
    tools->move(0, 50);
    tools->SetContentSize(tools->ContentWidth() > 0 ? tools->ContentWidth() : 110, 243, false);
    // Asked for where it is the window in front: a window manager that saw
    // the user click or type in another program a moment before (a terminal,
    // a file manager) refuses the keys to a window that merely appears. The
    // command line's documents come to the front themselves once opened.
    if (startWindowDeferred_)
        tools->show();
    else
        BringToFront(tools);

    // Once the start has settled (its windows drawn, a document named on the
    // command line opened), ahead of a user's first File > Open.
    StartIdleWarmUp(CollectionWindowWarmUp(), kWarmUpDelayMs, this);
}

void App::Event_Close()
{
    if (closed_)
        return;
    closed_ = true;
    // The library is often absent; that must not cost the user the window positions.
    if (const std::string error = I1ProModule::ResetOptions(); !error.empty())
        platform().MsgBox(error);
    try {
        SaveWindowPositions();
    } catch (const std::exception&) {
        platform().MsgBox("** Error ** Unable to save the window positions.");
    }
    // A start from now on is an application of its own, and reads the
    // positions just written.
    platform().LeaveSession();
}

// --- State files ---

std::filesystem::path App::StateFile(const std::string& folder, const char* name) const
{
    if (folder.empty())
        return {};
    return std::filesystem::path(std::u8string(folder.begin(), folder.end())) / name;
}

namespace {

struct PositionPair {
    int64_t* Left;
    int64_t* Top;
};

std::array<PositionPair, 8> PositionPairs(WindowPositions& a)
{
    // In the order of WindowPositionsFile::WindowNames.
    return {{{&a.WInstrumentLeft, &a.WInstrumentTop},
             {&a.WMeasChartEmisMonLeft, &a.WMeasChartEmisMonTop},
             {&a.WMeasChartReflLeft, &a.WMeasChartReflTop},
             {&a.WMeasChartTransLeft, &a.WMeasChartTransTop},
             {&a.WMeasSpecEmisLeft, &a.WMeasSpecEmisTop},
             {&a.WMeasSpecEmisMonLeft, &a.WMeasSpecEmisMonTop},
             {&a.WMeasSpecReflLeft, &a.WMeasSpecReflTop},
             {&a.WMeasSpecTransLeft, &a.WMeasSpecTransTop}}};
}

} // namespace

void App::Open_WindowPositions()
{
    const auto file = StateFile(platform().ApplicationDataFolder(), WindowPositionsFile::FileName);
    if (file.empty())
        return;
    auto pairs = PositionPairs(*this);
    WindowPositionsFile::Positions positions;
    for (std::size_t i = 0; i < pairs.size(); ++i)
        positions[i] = {*pairs[i].Left, *pairs[i].Top};
    readPositions_ = positions;
    try {
        if (!WindowPositionsFile::Read(file, positions, &readTools_))
            return;
    } catch (const std::exception&) {
        // An unreadable file must not stop the start: the defaults stay.
        platform().MsgBox("** Error ** Unable to read the window positions file.");
        return;
    }
    readPositions_ = positions;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        *pairs[i].Left = positions[i].Left;
        *pairs[i].Top = positions[i].Top;
    }
}

void App::SaveWindowPositions()
{
    const auto file = StateFile(platform().ApplicationDataFolder(), WindowPositionsFile::FileName);
    if (file.empty())
        return;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    auto pairs = PositionPairs(*this);
    WindowPositionsFile::Positions positions;
    for (std::size_t i = 0; i < pairs.size(); ++i)
        positions[i] = {*pairs[i].Left, *pairs[i].Top};
    WindowPositionsFile::WindowPos tools{0, 0};
    if (WinTools* palette = WinTools::Existing())
        tools = {palette->x(), palette->y()};
    // Where the windows' places are not known, those of this session are
    // not theirs: the file keeps what it held.
    if (!platform().KnowsWindowPlaces()) {
        positions = readPositions_;
        tools = readTools_.value_or(WindowPositionsFile::WindowPos{0, 0});
    }
    WindowPositionsFile::Write(file, positions, tools);
}

void App::Open_Recents()
{
    const auto file = StateFile(platform().PreferencesFolder(), RecentsFile::ReadName);
    if (!file.empty())
        RecentsFile::Read(file, RecentCollections);
}

void App::Save_Recents()
{
    const auto file = StateFile(platform().PreferencesFolder(), RecentsFile::WriteName);
    if (file.empty())
        return;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    RecentsFile::Write(file, RecentCollections);
}

// --- Windows ---

bool App::IsDocumentKind(const QWidget* w) { return ::IsDocumentKind(w); }

std::vector<QWidget*> App::AllWindows() { return AllApplicationWindows(); }

WinCollection* App::GetFrontDocWindow() { return FrontCollection(); }

QWidget* App::GetFrontCopyWindow() { return FrontCopyWindow(); }

int64_t App::GetFrontDocWindowNum()
{
    std::vector<QWidget*> all = windowRegistry().windows(true);
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i]->isVisible() && IsDocumentKind(all[i]))
            return static_cast<int64_t>(i);
    return 0;
}

void App::CloseThisWindow(QWidget* w) { CloseWithWindowMenuEntry(w); }

QString App::RemoveExtension(const QString& file)
{
    const QString display = QFileInfo(file).fileName();
    return QString::fromStdString(RemoveDocumentExtensions(display.toStdString()));
}

WinCollection* App::NewCollectionWindow(const QString& title)
{
    return MakeCollectionWindow(mWinID, PaletteWidth(), title);
}

QString App::DocumentWindowTitle(const QString& path)
{
    QString name = RemoveExtension(path);
    for (QWidget* w : AllWindows())
        if (WindowName(w).compare(name, Qt::CaseInsensitive) == 0)
            return name + QStringLiteral(" copy");
    return name;
}

WinCollection* App::OpenDocumentInNewWindow(const QString& path, const QString& title)
{
    return MakeDocumentWindow(mWinID, PaletteWidth(), path, title);
}

WinCollection* App::ImportVantorel3InNewWindow(const QString& path)
{
    const CollectionOpenedHeld held;
    WinCollection* w = NewCollectionWindow(DocumentWindowTitle(path));
    if (FillNewWindow(w, [&] { return w->ImportVantorel3(path); }))
        return w;
    CloseThisWindow(w);
    return nullptr;
}

WinCollection* App::Event_OpenDocument(const QString& path)
{
    return OpenDocumentInNewWindow(path, DocumentWindowTitle(path));
}

WinCollection* App::OpenArgumentDocuments(const std::vector<std::string>& arguments)
{
    // A request of too many documents is refused whole, before anything is made.
    if (arguments.size() > session::kMostDocuments) {
        MessageDialog box;
        box.Icon = MsgIcon::None;
        box.Message = session::TooManyDocumentsMessage(arguments.size());
        platform().ShowMessageDialog(box);
        return nullptr;
    }
    UnopenedDocuments unopened;
    WinCollection* last = nullptr;
    for (const std::string& argument : arguments) {
        UnopenedDocuments::Gathering()->Next();
        // No file's name holds a NUL: the name up to it would be opened
        // under the title of what follows it.
        if (argument.find('\0') != std::string::npos) {
            std::string shown = argument;
            for (std::size_t at = shown.find('\0'); at != std::string::npos; at = shown.find('\0', at + 2))
                shown.replace(at, 1, "\\0");
            MsgBoxAboutUnopenedFile(kCollectionMissingFile, shown);
            continue;
        }
        // A desktop's address of something that is no local file.
        if (handedOver_ && (argument.empty() || argument.front() != '/')) {
            MsgBoxAboutUnopenedFile(kCollectionMissingFile, argument);
            continue;
        }
        const QByteArray raw = QByteArray::fromStdString(argument);
        const QString path = QFile::decodeName(raw);
        // A name Qt cannot carry would be read, and later saved, under another name.
        if (QFile::encodeName(path) != raw) {
            const std::string problem = CollectionFileProblem(argument);
            MsgBoxAboutUnopenedFile(problem == kCollectionMissingFile ? problem : std::string(kArgumentNameNotUtf8),
                                    QFileInfo(path).absoluteFilePath().toStdString());
            continue;
        }
        if (WinCollection* opened = Event_OpenDocument(QFileInfo(path).absoluteFilePath()))
            last = opened;
    }
    unopened.Say();
    // The window opened has made the fonts the warm-up was to make ahead of
    // a first one; what it does not show makes its own when first shown.
    if (last)
        DropIdleWarmUp(this);
    return last;
}

void App::StartWith(const std::vector<std::string>& documents)
{
    startWindowDeferred_ = !documents.empty();
    Event_Open();
    if (!startWindowDeferred_)
        return;
    startWindowDeferred_ = false;
    if (!OpenArgumentDocuments(documents))
        WinStart::Instance()->show();
}

void App::Event_DocumentsHandedOver(const std::vector<std::string>& documents)
{
    const ScopedFlag handedOver(handedOver_);
    WinCollection* last = documents.empty() ? nullptr : OpenArgumentDocuments(documents);
    QWidget* front = last;
    if (!front)
        front = windowRegistry().frontWindow(
            [](QWidget* w) { return isApplicationWindow(w) && !qobject_cast<WinProgress*>(w); });
    if (front)
        BringToFront(front);
}

// --- Menu commands ---

bool App::_FileNew_Action()
{
    NewCollectionWindow();
    return false;
}

bool App::_FileOpen_Action()
{
    const std::string chosen =
        platform().OpenFileDialog(std::string(), FileTypeRegistry::DialogTypes(DocumentOpenFilter));
    if (chosen.empty())
        return false;
    const QString path = QString::fromStdString(chosen);
    if (OpenDocumentInNewWindow(path, DocumentWindowTitle(path)))
        platform().FileUsed(chosen);
    return false;
}

bool App::_FileClose_Action()
{
    // The window in front, whatever its kind; the progress window is passed
    // over. The palette cannot be closed, and a window behind it is not the
    // one in front.
    QWidget* front = windowRegistry().frontWindow(
        [](QWidget* w) { return isApplicationWindow(w) && !qobject_cast<WinProgress*>(w); });
    if (qobject_cast<WinTools*>(front))
        return false;
    if (qobject_cast<WinCollection*>(front))
        CloseThisWindow(front);
    else if (front)
        front->close();
    return false;
}

bool App::_FileQuit_Action()
{
    // Every collection window gets its chance to save; a cancel stops the quit.
    quitting_ = true;
    // One close per window: a second one would show a cancelled save prompt again.
    for (WinCollection* w : windowRegistry().windowsOf<WinCollection>()) {
        if (!w->close()) {
            quitting_ = false;
            return true;
        }
    }
    // Only its own close stores what was typed into it and writes the
    // preferences file; the exit below would drop both.
    if (WinPreferences* preferences = WinPreferences::Existing())
        preferences->close();
    // exit() rather than quit(): quit() would ask every window to close,
    // and the palette, which has no close button, refuses.
    QCoreApplication::exit(0);
    return true;
}

bool App::_ImportPRxxx_Action()
{
    BringToFront(WinImportPRxxx::Instance());
    return false;
}

bool App::_HelpHelp_Action()
{
    BringToFront(WinHelp::Instance());
    return true;
}

bool App::_HelpPreferences_Action()
{
    BringToFront(WinPreferences::Instance());
    return false;
}

bool App::_HelpAboutVantorel_Action()
{
    BringToFront(WinAbout::Instance());
    return false;
}

namespace {

bool RunTool(void (WinTools::*button)())
{
    (WinTools::Instance()->*button)();
    return true;
}

} // namespace

bool App::_ToolsMeasSpec_Action() { return RunTool(&WinTools::BvlMeasSpec_Action); }
bool App::_ToolsMeasChart_Action() { return RunTool(&WinTools::BvlMeasChart_Action); }
bool App::_ToolsDefChart_Action() { return RunTool(&WinTools::BvlDefChart_Action); }
bool App::_ToolsGraph2D_Action() { return RunTool(&WinTools::BvlGraph2D_Action); }
bool App::_ToolsLight_Action() { return RunTool(&WinTools::BvlLight_Action); }
bool App::_ToolsCalculate_Action() { return RunTool(&WinTools::BvlCalculate_Action); }
bool App::_ToolsDifference_Action() { return RunTool(&WinTools::BvlDifference_Action); }
bool App::_ToolsSearch_Action() { return RunTool(&WinTools::BvlSearch_Action); }
bool App::_ToolsMakeLightSource_Action() { return RunTool(&WinTools::BvlMakeLightSource_Action); }

void App::Event_EnableMenuItems()
{
    MenuModel& model = MenuBar1::Instance().Model();
    for (const char* name : {"HelpAboutVantorel", "HelpPreferences", "FileOpen", "FileOpenRecent", "ImportFile",
                             "ImportPRxxx"})
        model.SetEnabled(name, true);
    const auto windows = AllWindows();
    const bool anyOpen = std::any_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); });
    model.SetEnabled("FileClose", anyOpen);
}
