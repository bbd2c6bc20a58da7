#pragma once
// The one seam between the application and the desktop platform: message
// boxes, file dialogs, the colour picker, print dialogs, PDF documents,
// sound, the clipboard, special folders, the tick clock, serial ports,
// loading functions from libraries and the session's one application.
//
// Core code reaches the folders, the clock, serial ports and libraries
// through platform() and never includes Qt; it hands its messages back as
// text, and the windows say them with platform().MsgBox. The Qt application
// installs the real implementation once at start-up (ui/QtPlatform.h):
//     static QtPlatform qtPlatform; setPlatform(&qtPlatform);
// and the application object sets the number masks' decimal separator from
// the user's locale (SetDecimalSeparator). Tests install a RecordingPlatform (testing/RecordingPlatform.h), which
// answers from scripted replies and never blocks; the test programs also get
// one as the default, used while nothing else is installed. The product has
// no default: platform() throws std::logic_error until one is installed.
#include "common/Color.h"
#include "common/Pdf.h"
#include "common/SerialTransport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class MsgIcon { None, Note, Caution, Stop };

// The buttons of a message dialog; the caller sets their captions.
enum class MsgButton { Action, Cancel, Alternate };

// A modal message dialog with up to three buttons. The action button is
// always shown; the cancel and alternate buttons only when made visible.
struct MessageDialog {
    MsgIcon Icon = MsgIcon::Note;
    std::string Title;
    std::string Message;
    std::string Explanation;
    std::string ActionCaption = "OK";
    std::string CancelCaption = "Cancel";
    std::string AlternateCaption = "Don't Save";
    bool CancelVisible = false;
    bool AlternateVisible = false;
};

// A file type offered by an open or save dialog. Extensions carry their dot
// (".vantorel"); an empty list accepts every file.
struct FileType {
    std::string Name;
    std::vector<std::string> Extensions;
    // Further extensions a typed name keeps as they are, though the dialog's
    // filter does not list them.
    std::vector<std::string> AlsoKept = {};
};

// Opaque handle of a loaded library; nullptr when loading failed.
using LibraryHandle = void*;

class Platform {
public:
    virtual ~Platform() = default;

    // A modal message with one OK button.
    virtual void MsgBox(const std::string& text) = 0;
    // A modal message dialog; returns the button that closed it.
    virtual MsgButton ShowMessageDialog(const MessageDialog& dialog) = 0;

    // File dialogs return the chosen path, or an empty text when cancelled.
    virtual std::string OpenFileDialog(const std::string& title, const std::vector<FileType>& types) = 0;
    virtual std::string SaveFileDialog(const std::string& title, const std::string& suggestedName,
                                       const std::vector<FileType>& types) = 0;
    // The file a dialog chose has been read or written whole: the next file
    // dialog opens in its folder. A dialog alone remembers no folder, so a
    // save that failed never takes the next dialog where it failed.
    virtual void FileUsed(const std::string& path) = 0;

    // The colour picker: true and the chosen colour in `color` when confirmed;
    // `color` is the starting colour and stays unchanged on cancel.
    virtual bool SelectColor(Color& color, const std::string& prompt) = 0;

    // Page setup and print dialogs over a printer setup kept as text (empty
    // for the defaults). True when the user confirmed; `setup` then holds
    // the chosen settings. Printing itself happens in the Qt layer.
    virtual bool PageSetupDialog(std::string& setup) = 0;
    virtual bool PrintDialog(std::string& setup) = 0;

    virtual void Beep() = 0;
    // Starts a note (0 to 127) at a velocity (0 to 127); velocity 0 ends it.
    virtual void PlayNote(int note, int velocity) = 0;

    // A new, empty PDF document of that paper size (points) with its first
    // page open and no margins.
    virtual std::unique_ptr<PdfDocument> NewPdfDocument(double pageWidth, double pageHeight) = 0;

    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    // Which text a paste reads: the clipboard's, or X11's selection (PRIMARY),
    // which a middle click pastes.
    enum class ClipboardKind { Clipboard, Selection };
    enum class ClipboardRead {
        Empty,    // no text: `read` was not called
        Read,     // `read` was handed the text
        TooLarge, // the text could not be held in the memory left: nothing read
        Abandoned, // the user gave the read up (Esc): nothing read, nothing to say
    };
    // Hands `read` the clipboard's text as UTF-8, where it lies when the
    // platform can, so a paste of many megabytes holds it once; the view
    // lasts for the call. `through`: only the text up to and with the first
    // such character is wanted (a paste that reads one record), so another
    // program's may be cut there; the rest is never held.
    virtual ClipboardRead ReadClipboardText(const std::function<void(std::string_view)>& read,
                                            ClipboardKind kind = ClipboardKind::Clipboard,
                                            std::optional<char> through = std::nullopt);

    // Per-user folders, without a trailing separator; empty when the
    // platform has none. The preferences folder holds the preferences file;
    // the application-data folder holds the window positions.
    virtual std::string PreferencesFolder() = 0;
    virtual std::string ApplicationDataFolder() = 0;
    // The folder of the running program (manual, bundled libraries).
    virtual std::string ApplicationFolder() = 0;
    // Whether a window's place on the screen, as the window reads it, is
    // where it stands: a Wayland compositor never tells a client.
    virtual bool KnowsWindowPlaces() { return true; }

    // Of the clipboard's offer beside its text: whether the clipboard's (or the selection's) offer is another
    // program's, where the platform tells it itself; nullopt where the
    // toolkit's clipboard tells it (whether this process owns it).
    virtual std::optional<bool> ClipboardIsForeign(ClipboardKind) { return std::nullopt; }
    // Whether another program's offer is there at all, told without asking
    // that program (the context menus' Paste); true where it cannot be told.
    virtual bool ForeignOfferThere(ClipboardKind) { return true; }
    // Another program's offer of a form other than plain text (`format`, a
    // MIME type: "text/html"), handed to `more` piece by piece as it comes,
    // so that it is counted before it is held; `more` answers whether it
    // wants the rest. Unavailable where the platform cannot read the form so
    // (nothing of it is read: the caller takes the plain text instead).
    enum class FormatRead {
        Unavailable,
        Empty,   // the form is not offered
        Read,    // `more` was handed all of it
        Stopped, // `more` wanted no more: the rest was not read
        Abandoned, // the user gave the read up (Esc): nothing to paste, nothing to say
    };
    virtual FormatRead ReadClipboardFormat(std::string_view format, const std::function<bool(std::string_view)>& more,
                                           ClipboardKind kind = ClipboardKind::Clipboard);

    // Another program's text dropped on a control, while the drop is handed
    // over: read once and counted as it comes, as ReadClipboardText reads
    // the clipboard's. nullopt where the platform cannot read the drop so
    // (nothing of it is read): the toolkit's read of it is the caller's.
    virtual std::optional<ClipboardRead> ReadDropText(const std::function<void(std::string_view)>& read,
                                                      std::optional<char> through = std::nullopt);
    // The same of another form of the drop, as ReadClipboardFormat's.
    virtual FormatRead ReadDropFormat(std::string_view format, const std::function<bool(std::string_view)>& more);

    // Ticks of 1/60 s since an arbitrary start; never goes back.
    virtual int64_t Ticks() = 0;
    // Lets `ticks` ticks pass, keeping windows painted but handling no
    // input and no timers. Every wait and every polling loop with a time
    // limit goes through here, so tests with a manual clock never spin.
    // WaitTicks(0) yields once: pending repaints run, no time passes.
    virtual void WaitTicks(int64_t ticks) = 0;

    // Loads a library by file name or path; nullptr when it cannot be loaded.
    virtual LibraryHandle OpenLibrary(const std::string& nameOrPath) = 0;
    // The address of an exported symbol; nullptr when absent.
    virtual void* FindSymbol(LibraryHandle library, const std::string& symbol) = 0;
    virtual void CloseLibrary(LibraryHandle library) = 0;

    // The names of the system's serial ports, in the order that the
    // instrument drivers index them.
    virtual std::vector<std::string> SerialPortNames() = 0;
    // A new, closed serial link over that list.
    virtual std::unique_ptr<SerialTransport> NewSerialPort() = 0;

    // One application per session: documents opened from the desktop, or a
    // second start, reach the application that runs.
    enum class SessionStart {
        First,      // this start is the session's application
        HandedOver, // the running application took this start's documents
        Unanswered, // one runs but did not take them; `said` tells why
    };
    // Asked once, before the application is made. `documents` are this
    // start's, their bytes as they came, relative ones from this start's
    // folder; none brings the running application's windows to the front.
    // After First, `handed` runs from the event loop (never inside a modal
    // dialog) with each later start's documents as absolute paths, or as
    // the address a desktop gave where it is no file's. Without a platform
    // of sessions every start is First.
    virtual SessionStart JoinSession(const std::vector<std::string>& documents,
                                     std::function<void(const std::vector<std::string>&)> handed, std::string& said);
    // At quit: later starts become the session's application themselves.
    virtual void LeaveSession() {}
};

// The installed platform, else the default one. Throws std::logic_error when
// there is neither.
Platform& platform();
// Installs a platform; nullptr goes back to the default. The caller keeps
// ownership and keeps the object alive while installed.
void setPlatform(Platform* p);
// What platform() gives while none is installed (the test programs' stand-in).
void setDefaultPlatform(Platform* p);

// A typed function from a loaded library; nullptr when absent.
template <typename Fn>
Fn FindFunction(LibraryHandle library, const std::string& symbol)
{
    return reinterpret_cast<Fn>(platform().FindSymbol(library, symbol));
}

// A message with one OK button about one file: `message` as it stands, the
// file under it as the box's informative text, so that the messages of
// several files opened at once each tell which file they are about.
inline void MsgBoxAboutFile(const std::string& message, const std::string& file)
{
    MessageDialog box;
    box.Icon = MsgIcon::None;
    box.Message = message;
    box.Explanation = file;
    platform().ShowMessageDialog(box);
}

// While one lives, the messages of the documents of one request (a later
// start's, the desktop's, a command line) that cannot open are gathered
// rather than shown one after another: Say() then shows those of a few each
// as it would have been shown, and of more one message that tells how many
// and names the first. Only the outermost one gathers; one made inside it
// passes its documents on to it.
class UnopenedDocuments {
public:
    // Shown each as they come up to this many documents.
    static constexpr std::size_t kFew = 3;
    // The paths the one message names.
    static constexpr std::size_t kNamed = 5;

    UnopenedDocuments();
    ~UnopenedDocuments();
    UnopenedDocuments(const UnopenedDocuments&) = delete;
    UnopenedDocuments& operator=(const UnopenedDocuments&) = delete;

    // The one gathering, or null.
    static UnopenedDocuments* Gathering();
    // The next document of the request begins.
    void Next() { started_ = false; }
    // A message about the document under way, which does not open.
    void Add(const std::string& message, const std::string& file);
    // The documents that did not open, so far.
    std::size_t Count() const { return count_; }
    // Shows what was gathered, and forgets it.
    void Say();

private:
    struct Said {
        std::string message, file;
    };
    std::vector<Said> few_;
    std::vector<std::string> named_;
    std::size_t count_ = 0;
    bool started_ = false;
    bool installed_ = false;
};

// The message of a document that does not open: gathered while a request's
// documents open (UnopenedDocuments), else shown as MsgBoxAboutFile shows it.
inline void MsgBoxAboutUnopenedFile(const std::string& message, const std::string& file)
{
    if (UnopenedDocuments* gathering = UnopenedDocuments::Gathering())
        gathering->Add(message, file);
    else
        MsgBoxAboutFile(message, file);
}

// The prompt before a deletion that cannot be undone: caution icon,
// `message`, "Delete" and "Cancel". True when the user chose "Delete".
inline bool ConfirmDeletion(const std::string& message)
{
    MessageDialog prompt;
    prompt.Icon = MsgIcon::Caution;
    prompt.Message = message;
    prompt.Explanation = "This operation cannot be undone.";
    prompt.ActionCaption = "Delete";
    prompt.CancelCaption = "Cancel";
    prompt.CancelVisible = true;
    return platform().ShowMessageDialog(prompt) == MsgButton::Action;
}

// The prompt before unsaved changes are lost: caution icon, `message`,
// "Save..." (default), "Cancel" and "Do Not Save". Returns the button pressed.
inline MsgButton AskToSaveChanges(const std::string& message)
{
    MessageDialog prompt;
    prompt.Icon = MsgIcon::Caution;
    prompt.Message = message;
    prompt.Explanation = "Your changes will be lost if you do not save them.";
    prompt.ActionCaption = "Save...";
    prompt.CancelCaption = "Cancel";
    prompt.AlternateCaption = "Do Not Save";
    prompt.CancelVisible = true;
    prompt.AlternateVisible = true;
    return platform().ShowMessageDialog(prompt);
}
