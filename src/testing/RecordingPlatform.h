#pragma once
// A platform for tests: records what would have been shown or sounded,
// answers dialogs from queued replies and never blocks.
//
//   RecordingPlatform rec; setPlatform(&rec);
//   rec.DialogAnswers.push_back(MsgButton::Action);   // next dialog: action button
//   rec.FileAnswers.push_back("/tmp/x.vantorel");     // next file dialog
//   ... run the code ...
//   EXPECT_EQ(rec.Messages.back().Text, "** Error ** ...");
//   setPlatform(nullptr);
#include "common/Platform.h"
#include "testing/RecordingPdf.h"
#include "common/SerialTransport.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class RecordingPlatform : public Platform {
public:
    // One message shown: a MsgBox (Kind "MsgBox", Text the message) or a
    // message dialog (Kind "Dialog", Text its Message, Dialog all of it).
    struct Message {
        std::string Kind;
        std::string Text;
        MessageDialog Dialog;
        MsgButton Answer = MsgButton::Action;
    };
    // One file dialog asked: Kind "Open" or "Save".
    struct FileRequest {
        std::string Kind;
        std::string Title;
        std::string SuggestedName;
        std::vector<FileType> Types;
    };

    RecordingPlatform();
    ~RecordingPlatform() override;
    RecordingPlatform(const RecordingPlatform&) = delete;
    RecordingPlatform& operator=(const RecordingPlatform&) = delete;

    // What happened.
    std::vector<Message> Messages;
    std::vector<FileRequest> FileRequests;
    std::vector<std::string> UsedFiles;  // FileUsed, in order
    std::vector<std::string> ColorPrompts;
    int Beeps = 0;
    std::vector<std::pair<int, int>> Notes; // (note, velocity)
    int PageSetups = 0;
    int Prints = 0;

    // Scripted answers, taken from the front. An empty queue answers as a
    // user who cancels: Cancel when the dialog shows a cancel button (else
    // its only button, Action), an empty path, no colour, no printing.
    std::deque<MsgButton> DialogAnswers;
    std::deque<std::string> FileAnswers;
    std::deque<Color> ColorAnswers;
    std::deque<bool> PrintAnswers;

    std::string Clipboard;
    std::string Selection; // X11's PRIMARY
    // Another program's text too large to hold: every read says so.
    bool ClipboardTooLarge = false;

    // Every PDF document made, in order, with what was drawn into it.
    std::vector<std::shared_ptr<PdfRecord>> PdfDocuments;

    // When set, the special folders report that the platform has none.
    bool FoldersUnavailable = false;

    // The manual clock; WaitTicks advances it.
    int64_t Now = 0;
    void Advance(int64_t ticks) { Now += ticks; }

    // Makes OpenLibrary(name) succeed with these symbols.
    void AddLibrary(const std::string& name, std::map<std::string, void*> symbols);
    int OpenLibraries() const; // libraries opened and not closed
    // When set, a name no AddLibrary matches is loaded by the system's dynamic
    // loader, as the application loads the instrument libraries.
    bool UseDynamicLoader = false;

    // The serial ports the platform lists, and the links that NewSerialPort
    // hands out, first to last; when none is left it makes a TestSerialPort
    // that never answers.
    std::vector<std::string> SerialPorts;
    std::deque<std::unique_ptr<SerialTransport>> SerialPortsToHand;

    // Texts of all messages, in order (both kinds).
    std::vector<std::string> MessageTexts() const;

    // Platform
    void MsgBox(const std::string& text) override;
    MsgButton ShowMessageDialog(const MessageDialog& dialog) override;
    std::string OpenFileDialog(const std::string& title, const std::vector<FileType>& types) override;
    std::string SaveFileDialog(const std::string& title, const std::string& suggestedName,
                               const std::vector<FileType>& types) override;
    void FileUsed(const std::string& path) override { UsedFiles.push_back(path); }
    bool SelectColor(Color& color, const std::string& prompt) override;
    bool PageSetupDialog(std::string& setup) override;
    bool PrintDialog(std::string& setup) override;
    void Beep() override { ++Beeps; }
    void PlayNote(int note, int velocity) override { Notes.emplace_back(note, velocity); }
    std::unique_ptr<PdfDocument> NewPdfDocument(double pageWidth, double pageHeight) override;
    std::string ClipboardText() override { return Clipboard; }
    void SetClipboardText(const std::string& text) override { Clipboard = text; }
    ClipboardRead ReadClipboardText(const std::function<void(std::string_view)>& read,
                                    ClipboardKind kind = ClipboardKind::Clipboard,
                                    std::optional<char> = std::nullopt) override
    {
        if (ClipboardTooLarge)
            return ClipboardRead::TooLarge;
        const std::string& text = kind == ClipboardKind::Clipboard ? Clipboard : Selection;
        if (text.empty())
            return ClipboardRead::Empty;
        read(text);
        return ClipboardRead::Read;
    }
    std::string PreferencesFolder() override;
    std::string ApplicationDataFolder() override;
    bool KnowsWindowPlaces() override { return WindowPlacesKnown; }
    // False stands in for a Wayland session.
    bool WindowPlacesKnown = true;
    std::string ApplicationFolder() override;
    // Whether the toolkit's clipboard shows another program's offer, whose
    // text only ReadClipboardText (Clipboard, Selection) hands over.
    bool OfferIsForeign = false;
    std::optional<bool> ClipboardIsForeign(ClipboardKind) override { return OfferIsForeign; }
    // Another program's offers of other forms, by MIME type, each handed
    // over in pieces of FormatPiece bytes; FormatPieces counts those handed.
    std::map<std::string, std::string> ClipboardFormats, SelectionFormats;
    std::size_t FormatPiece = 4096;
    std::size_t FormatPieces = 0;
    FormatRead ReadClipboardFormat(std::string_view format, const std::function<bool(std::string_view)>& more,
                                   ClipboardKind kind = ClipboardKind::Clipboard) override
    {
        const auto& offers = kind == ClipboardKind::Clipboard ? ClipboardFormats : SelectionFormats;
        const auto offer = offers.find(std::string(format));
        if (offer == offers.end())
            return FormatRead::Empty;
        const std::string_view all = offer->second;
        for (std::size_t at = 0; at < all.size(); at += FormatPiece) {
            ++FormatPieces;
            if (!more(all.substr(at, FormatPiece)))
                return FormatRead::Stopped;
        }
        return FormatRead::Read;
    }
    // Another program's drop as the platform's own read of it hands it over;
    // unset, the toolkit's read of the drop is taken. DropReads counts the reads.
    std::optional<std::string> Dropped;
    bool DropTooLarge = false;
    int DropReads = 0;
    std::optional<ClipboardRead> ReadDropText(const std::function<void(std::string_view)>& read,
                                              std::optional<char> = std::nullopt) override
    {
        if (!Dropped)
            return std::nullopt;
        ++DropReads;
        if (DropTooLarge)
            return ClipboardRead::TooLarge;
        if (Dropped->empty())
            return ClipboardRead::Empty;
        read(*Dropped);
        return ClipboardRead::Read;
    }
    FormatRead ReadDropFormat(std::string_view, const std::function<bool(std::string_view)>&) override
    {
        // Another form than the text is not offered.
        return Dropped ? FormatRead::Empty : FormatRead::Unavailable;
    }
    int64_t Ticks() override { return Now; }
    void WaitTicks(int64_t ticks) override;
    LibraryHandle OpenLibrary(const std::string& nameOrPath) override;
    void* FindSymbol(LibraryHandle library, const std::string& symbol) override;
    void CloseLibrary(LibraryHandle library) override;
    std::vector<std::string> SerialPortNames() override { return SerialPorts; }
    std::unique_ptr<SerialTransport> NewSerialPort() override;

private:
    struct FakeLibrary {
        std::string Name;
        std::map<std::string, void*> Symbols;
        int OpenCount = 0;
    };
    std::string folder(const char* name);

    std::filesystem::path root_; // created on first use, removed on destruction
    std::vector<std::unique_ptr<FakeLibrary>> libraries_;
    std::set<void*> dynamic_; // handles from the dynamic loader
};
