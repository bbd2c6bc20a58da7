#pragma once
// The platform facilities of the running application, through Qt.
#include "common/Platform.h"
#include "ui/BusyInput.h"
#include "ui/X11Selection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLibrary>
#include <QMimeData>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>

class QDialog;
class QFileDialog;
class QObject;
class QPrinter;
class QWidget;
class SessionHandover;

// Where the note tones sound: the sound card, or a recorder in tests.
class ToneOutput {
public:
    virtual ~ToneOutput() = default;
    // Starts a tone at `frequency` Hz of peak `amplitude` (0 to 1), ending any
    // other; false when there is no sound output to play it on.
    virtual bool Start(double frequency, double amplitude) = 0;
    virtual void Stop() = 0;
};

class QtPlatform : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;

    void MsgBox(const std::string& text) override;
    MsgButton ShowMessageDialog(const MessageDialog& dialog) override;
    std::string OpenFileDialog(const std::string& title, const std::vector<FileType>& types) override;
    std::string SaveFileDialog(const std::string& title, const std::string& suggestedName,
                               const std::vector<FileType>& types) override;
    void FileUsed(const std::string& path) override;
    bool SelectColor(Color& color, const std::string& prompt) override;
    bool PageSetupDialog(std::string& setup) override;
    bool PrintDialog(std::string& setup) override;
    void Beep() override;
    void PlayNote(int note, int velocity) override;
    std::unique_ptr<PdfDocument> NewPdfDocument(double pageWidth, double pageHeight) override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;
    FormatRead ReadClipboardFormat(std::string_view format, const std::function<bool(std::string_view)>& more,
                                   ClipboardKind kind = ClipboardKind::Clipboard) override;
    bool ForeignOfferThere(ClipboardKind kind) override;
    ClipboardRead ReadClipboardText(const std::function<void(std::string_view)>& read,
                                    ClipboardKind kind = ClipboardKind::Clipboard,
                                    std::optional<char> through = std::nullopt) override;
    std::optional<ClipboardRead> ReadDropText(const std::function<void(std::string_view)>& read,
                                              std::optional<char> through = std::nullopt) override;
    FormatRead ReadDropFormat(std::string_view format, const std::function<bool(std::string_view)>& more) override;
    std::string PreferencesFolder() override;
    std::string ApplicationDataFolder() override;
    bool KnowsWindowPlaces() override;
    std::string ApplicationFolder() override;
    int64_t Ticks() override;
    void WaitTicks(int64_t ticks) override;
    LibraryHandle OpenLibrary(const std::string& nameOrPath) override;
    void* FindSymbol(LibraryHandle library, const std::string& symbol) override;
    void CloseLibrary(LibraryHandle library) override;
    std::vector<std::string> SerialPortNames() override;
    std::unique_ptr<SerialTransport> NewSerialPort() override;
    SessionStart JoinSession(const std::vector<std::string>& documents,
                             std::function<void(const std::vector<std::string>&)> handed, std::string& said) override;
    void LeaveSession() override;

    // The printer that the page setup and print dialogs configured; the
    // Qt layer paints on it after PrintDialog returned true.
    QPrinter& printer();

    // How many times faster than real time the tick clock runs: 1, or
    // VANTOREL_CLOCK_SCALE (end-to-end tests). Timers of the windows follow it.
    static int64_t ClockScale();
    // A window timer's period of `ms` milliseconds of that clock, in real
    // milliseconds (at least 1).
    static int TimerMs(int ms);

    // Where notes sound from now on; nullptr goes back to the sound card. The
    // caller keeps the output alive while it is in use.
    void SetToneOutput(ToneOutput* output) { toneOutput_ = output; }

    // A wait (or waits one after another) longer than this shows the busy cursor.
    static constexpr qint64 kBusyAfterMs = 500;
    // How often a wait puts the windows' last pictures back on the screen.
    static constexpr qint64 kRedrawEveryMs = 200;
    // How long an answered file dialog is kept, hidden, before it goes with
    // what it holds (its listing, widgets and picture), unless the next
    // dialog is asked for first. Timers wait for the caller to act on the
    // answer (a read's waits run none), and then for its window's first picture.
    static constexpr int kAnsweredKeptMs = 1000;
    // The busy cursor is up: waits have gone on since the event loop was last idle.
    bool BusyCursorShown() const { return busyCursor_; }
    // The event loop went idle: the waits are over, the busy cursor goes and
    // the input given while they kept the windows from answering is dropped.
    void EndWaiting();

    // The user's decimal separator: the second character of 1.1 written
    // with one decimal in the user's number format.
    static char localeDecimalSeparator();

    // "Name (*.ext *.ext2);;..." for a QFileDialog.
    static QString nameFilters(const std::vector<FileType>& types);
    // The name a save dialog returns: as typed when it ends in an extension of
    // one of the types, else with the extension of the suggested name when
    // the chosen type lists it, else with the chosen type's first extension.
    // A file dialog of the application's: Qt's own, whose listing types
    // each file by its name alone (reading a file to choose its icon can
    // block for good, as /proc/kmsg does).
    static std::unique_ptr<QFileDialog> NewFileDialog(QWidget* parent, const QString& title, const QString& folder,
                                                      const QString& filters);
    // The folder the next file dialog opens in.
    QString DialogFolder() const { return lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_; }

    static QString pathWithExtension(const QString& path, const std::vector<FileType>& types, int chosen,
                                     const QString& suggestedName = QString());

private:
    std::map<QString, std::unique_ptr<QLibrary>> libraries_;
    static QWidget* dialogParent();
    // Every modal dialog of the platform's is shown through here.
    static int execDialog(QDialog& dialog);
    // A file dialog of ours, made after the one answered before is gone, so
    // that it starts from all the last one remembered.
    std::unique_ptr<QFileDialog> nextFileDialog(const QString& title, const QString& filters);
    // Keeps an answered dialog, hidden, for kAnsweredKeptMs, or until the next
    // one is asked for or the application quits: its going (its state written
    // to disk, its listing thread ended, its widgets destroyed) waits while the
    // caller acts on the answer.
    void setAside(std::unique_ptr<QFileDialog> dialog);
    void dropAnswered();
    void applySetup(const std::string& setup);
    std::string currentSetup() const;

    QElapsedTimer clock_;
    void RedrawWindows();
    // The first of waits one after another: the busy cursor is due half a
    // second from now, and the input given meanwhile is dropped at their end.
    void BeginWaiting();
    void ShowBusyCursorWhenDue();
    // While another program's text comes in: the windows painted and the
    // window system answered.
    void AnswerMeanwhile();
    // Another program's selection read over a connection of our own into
    // `text` (its text, or the one `form` named): X11's, or Wayland's
    // clipboard; Unavailable elsewhere, and where the connection cannot read
    // it (the platform's own read is left).
    SelectionRead ReadForeign(ClipboardKind kind, SpecimenMemory::IncomingText& text, const char* form = nullptr);
    // Whether ReadForeign can read `kind` on this window system.
    static bool ReadsForeign(ClipboardKind kind);
    // Another program's drop over X11 (XDND) read the same way, the drop's
    // selection asked at the server time `time`.
    SelectionRead ReadForeignDrop(uint32_t time, SpecimenMemory::IncomingText& text, const char* form);
    // A read of another program's text with the windows kept answering
    // meanwhile, Esc to give it up and every other input dropped: Qt's loop
    // hands out the window system's events alone (over X11, and on Wayland
    // Qt's client its own posted calls), elsewhere only the deferred deletes
    // wait.
    SelectionRead ReadForeignWaiting(const std::function<SelectionRead(const SelectionWait&)>& reading);
    // Another program's drop over X11 (XDND) that Qt is handing over: its
    // server time, or nullopt where there is none to read ourselves.
    std::optional<uint32_t> XdndDropTime() const;
    std::unique_ptr<QObject> xdndDrops_;
    // The X11 display Qt was started on ("" elsewhere).
    static std::string DisplayName();
    void WatchInputTimes();
    uint32_t LastInputTime() const;
    std::unique_ptr<QObject> inputTimes_;
    // On Wayland, the objects of Qt's client that its posted calls go to.
    std::unique_ptr<QObject> waylandObjects_;
    bool reading_ = false; // another program's text is coming in
    bool quiet_ = false;   // and the loop hands out only the window system's events
    // The selection whose owner left a read unanswered, and the time of the
    // input that asked for it.
    std::optional<std::pair<ClipboardKind, uint32_t>> unanswered_;
    // Sends the window system the requests Qt has queued (a cursor change), handling no event.
    static void flushWindowSystem();
    qint64 lastRedraw_ = 0;
    qint64 waitingSince_ = -1; // real ms of the first wait since the loop was idle; -1: none
    bool busyCursor_ = false;
    std::optional<BusyScope> busy_; // the input given meanwhile is dropped when the waits end
    std::unique_ptr<QObject> idleWatch_; // ends the waits when the event loop goes idle
    // VANTOREL_CLOCK_SCALE makes ticks pass that many times faster (end-to-end tests).
    int64_t clockScale_ = 1;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<ToneOutput> soundCard_; // made on the first note
    ToneOutput* toneOutput_ = nullptr;
    ToneOutput& tones();
    QString lastFolder_;
    QPointer<QFileDialog> answered_; // goes with its parent window, if that goes first
    std::unique_ptr<QObject> quitWatch_;
    // What this process put on the clipboard, while the clipboard still holds it.
    QPointer<QMimeData> ownClipboard_;
    std::unique_ptr<SessionHandover> session_;
};
