#pragma once
// The one application object: owns the application state, starts and ends the
// application, answers the application-level menu commands and finds the
// current collection.
//
// Window kinds (see WindowRegistry): only document-kind windows can be the
// current collection or the copy window.
#include "settings/AppSettings.h"
#include "settings/AppState.h"
#include "settings/WindowPositionsFile.h"
#include "common/Array2D.h"
#include "specimen/SpecModule.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class Specimen;
class WinCollection;

// A document named on the command line whose name is not UTF-8 text: Qt's
// names would change it.
inline constexpr const char* kArgumentNameNotUtf8 = "** Error ** The file cannot be opened: its name is not valid UTF-8.";

class App : public QObject, public AppState {
    Q_OBJECT
public:
    App();
    ~App() override;

    // How long after the start the idle warm-up of the collection window's
    // fonts and pictures begins.
    static constexpr int kWarmUpDelayMs = 1000;

    // Start-up: prepares the About window, then runs InitProgram.
    virtual void Event_Open();
    // Tables, defaults, settings files, then the start window and the Tools palette.
    virtual void InitProgram();
    // Quit: resets the i1Pro library's options and writes the window positions.
    virtual void Event_Close();

    // The operating system asks to open a document; the window it opened in,
    // or null.
    virtual WinCollection* Event_OpenDocument(const QString& path);
    // The documents named on the command line, as their bytes came: each
    // opens or says why it cannot, in turn. The last window opened, or null.
    WinCollection* OpenArgumentDocuments(const std::vector<std::string>& arguments);
    // The start-up with the command line's documents: the start window shows
    // only when none of them opened, as a window that opened would close it
    // at once.
    void StartWith(const std::vector<std::string>& documents);
    // A later start of the application, or the desktop, hands over its
    // documents (absolute paths' bytes, or a desktop's address of no file):
    // each opens as the command line's do, then the window opened last, or
    // else the window in front, comes to the front.
    void Event_DocumentsHandedOver(const std::vector<std::string>& documents);

    // Menu handlers (see MenuBar1 for how commands reach them).
    Q_INVOKABLE virtual bool _FileNew_Action();
    Q_INVOKABLE virtual bool _FileOpen_Action();
    Q_INVOKABLE virtual bool _FileClose_Action();
    Q_INVOKABLE virtual bool _FileQuit_Action();
    Q_INVOKABLE virtual bool _ImportPRxxx_Action();
    // File > Import > File...: asks for a text file and imports it.
    Q_INVOKABLE virtual bool _ImportFile_Action();
    Q_INVOKABLE virtual bool _HelpHelp_Action();
    Q_INVOKABLE virtual bool _HelpPreferences_Action();
    Q_INVOKABLE virtual bool _HelpAboutVantorel_Action();
    // The Tools menu: each runs its palette button's own handler.
    Q_INVOKABLE bool _ToolsMeasSpec_Action();
    Q_INVOKABLE bool _ToolsMeasChart_Action();
    Q_INVOKABLE bool _ToolsDefChart_Action();
    Q_INVOKABLE bool _ToolsGraph2D_Action();
    Q_INVOKABLE bool _ToolsLight_Action();
    Q_INVOKABLE bool _ToolsCalculate_Action();
    Q_INVOKABLE bool _ToolsDifference_Action();
    Q_INVOKABLE bool _ToolsSearch_Action();
    Q_INVOKABLE bool _ToolsMakeLightSource_Action();
    Q_INVOKABLE virtual void Event_EnableMenuItems();

    // The current collection: the front-most visible collection window, or null.
    // The window registry answers these, so they need no application object.
    static WinCollection* GetFrontDocWindow();
    // The window Edit Copy and Paste serve: the front-most visible document-kind window.
    static QWidget* GetFrontCopyWindow();
    // Index of that window in the front-to-back window list; 0 when there is none.
    static int64_t GetFrontDocWindowNum();
    // Closes a collection window and, once it has really closed, removes its
    // Window-menu entry. A window without an entry is left alone.
    void CloseThisWindow(QWidget* w);
    // The document's name for window titles.
    static QString RemoveExtension(const QString& file);

    // The window-positions file in the application-data folder.
    void Open_WindowPositions();
    void SaveWindowPositions();
    // The recent-collections files in the preferences folder.
    void Open_Recents();
    void Save_Recents();
    // The preferences file (filled in by the settings store).
    void Open_Preferences();
    void Save_Preferences();

    // A new collection window placed by the window counter, with its
    // Window-menu entry; the counter is advanced. `title` empty gives
    // "Untitled " and the counter.
    WinCollection* NewCollectionWindow(const QString& title = QString());
    // File Open and the desktop path: the title for a document, its name with
    // " copy" added once when any window already bears that name.
    static QString DocumentWindowTitle(const QString& path);
    // A new collection window with that title for the document, then read;
    // null when the document yields no specimen (the window is closed again).
    WinCollection* OpenDocumentInNewWindow(const QString& path, const QString& title);
    // A new collection window titled after the file, filled from a version-3
    // text exchange file; null, with the window closed again, when the file
    // gave no specimen.
    WinCollection* ImportVantorel3InNewWindow(const QString& path);
    // The import command after its dialog: refuses a file whose name titles an
    // open collection window, recognises the file's kind by its first line and
    // lets the kind's importer read it into a new collection window titled
    // after the file. Null, after a message, when nothing was imported: no
    // window is left.
    WinCollection* ImportFileInNewWindow(const QString& path);

    // True while File Quit closes the windows (a window's close can tell a quit
    // from a plain close).
    bool AppQuitting() const { return quitting_; }

    // True when a window is of the document kind.
    static bool IsDocumentKind(const QWidget* w);
    // Every window the application has, front-most first, hidden ones included.
    static std::vector<QWidget*> AllWindows();

private:
    std::filesystem::path StateFile(const std::string& folder, const char* name) const;

    bool closed_ = false;
    bool startWindowDeferred_ = false;  // while the command line's documents open
    bool handedOver_ = false;  // while a later start's or the desktop's documents open
    bool quitting_ = false;
    // What the window-positions file held at the start (the pairs' defaults
    // where it held none), written back where the platform cannot tell
    // where the windows are.
    WindowPositionsFile::Positions readPositions_{};
    std::optional<WindowPositionsFile::WindowPos> readTools_;
};

// The running application object (null before it is created).
App* app();
