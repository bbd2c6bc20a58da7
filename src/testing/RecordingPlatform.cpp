/*
 * Stands in for the desktop: requests are appended to public lists, and replies come from the
 * front of queues that the test fills beforehand. Time is the Now counter, special folders live
 * under a temporary directory owned by the instance, and libraries are symbol tables registered
 * through AddLibrary. OpenLibrary, FindSymbol and CloseLibrary share those tables and their open
 * counts, with the system loader as an optional fallback.
 */
#include "testing/RecordingPlatform.h"

#include "testing/TestSerialPort.h"

#include <dlfcn.h>

#include <atomic>
#include <system_error>

#include <unistd.h>

namespace {

RecordingPlatform& builtIn()
{
    // Built on the first call, so it is ready when gDefaultSet is initialised at load time.
    static RecordingPlatform instance;
    return instance;
}

// A test that installs nothing still meets a platform that never blocks.
const bool gDefaultSet = (setDefaultPlatform(&builtIn()), true);

} // namespace

RecordingPlatform::RecordingPlatform() = default;

RecordingPlatform::~RecordingPlatform()
{
    if (!root_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
}

std::unique_ptr<PdfDocument> RecordingPlatform::NewPdfDocument(double pageWidth, double pageHeight)
{
    PdfDocuments.push_back(std::make_shared<PdfRecord>());
    return std::make_unique<RecordingPdfDocument>(pageWidth, pageHeight, PdfDocuments.back());
}

void RecordingPlatform::MsgBox(const std::string& text)
{
    Message m;
    m.Kind = "MsgBox";
    m.Text = text;
    m.Dialog.Message = text;
    Messages.push_back(m);
}

MsgButton RecordingPlatform::ShowMessageDialog(const MessageDialog& dialog)
{
    MsgButton answer = dialog.CancelVisible ? MsgButton::Cancel : MsgButton::Action;
    // A queued answer is returned as it is, even when the dialog shows no such button.
    if (!DialogAnswers.empty()) {
        answer = DialogAnswers.front();
        DialogAnswers.pop_front();
    }
    Messages.push_back(Message{"Dialog", dialog.Message, dialog, answer});
    return answer;
}

std::string RecordingPlatform::OpenFileDialog(const std::string& title, const std::vector<FileType>& types)
{
    // Logged before the queue is looked at, so a cancelled request is recorded too.
    FileRequests.push_back(FileRequest{"Open", title, {}, types});
    if (FileAnswers.empty())
        return {};
    std::string answer = FileAnswers.front();
    FileAnswers.pop_front();
    return answer;
}

std::string RecordingPlatform::SaveFileDialog(const std::string& title, const std::string& suggestedName,
                                              const std::vector<FileType>& types)
{
    FileRequests.push_back(FileRequest{"Save", title, suggestedName, types});
    if (FileAnswers.empty())
        return {};
    std::string answer = FileAnswers.front();
    FileAnswers.pop_front();
    return answer;
}

bool RecordingPlatform::SelectColor(Color& color, const std::string& prompt)
{
    ColorPrompts.push_back(prompt);
    if (ColorAnswers.empty())
        return false;
    color = ColorAnswers.front();
    ColorAnswers.pop_front();
    return true;
}

bool RecordingPlatform::PageSetupDialog(std::string&)
{
    ++PageSetups;
    // PrintDialog draws on this same queue, so a page setup followed by a print uses up two
    // answers.
    if (PrintAnswers.empty())
        return false;
    bool ok = PrintAnswers.front();
    PrintAnswers.pop_front();
    return ok;
}

bool RecordingPlatform::PrintDialog(std::string&)
{
    ++Prints;
    if (PrintAnswers.empty())
        return false;
    bool ok = PrintAnswers.front();
    PrintAnswers.pop_front();
    return ok;
}

std::string RecordingPlatform::folder(const char* name)
{
    if (FoldersUnavailable)
        return {};
    std::error_code ec;
    if (root_.empty()) {
        static std::atomic<int> counter{0};
        // The process id separates test programs running side by side, the counter separates
        // instances within one.
        root_ = std::filesystem::temp_directory_path(ec) /
                ("vantorel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Clears what an earlier process with the same id may have left.
        std::filesystem::remove_all(root_, ec);
    }
    std::filesystem::path p = root_ / name;
    std::filesystem::create_directories(p, ec);
    return ec ? std::string() : p.string();
}

std::string RecordingPlatform::PreferencesFolder()
{
    return folder("preferences");
}

std::string RecordingPlatform::ApplicationDataFolder()
{
    return folder("data");
}

std::string RecordingPlatform::ApplicationFolder()
{
    return folder("application");
}

void RecordingPlatform::WaitTicks(int64_t ticks)
{
    // A negative wait leaves the clock where it is: from 100, WaitTicks(-5) stays at 100.
    if (ticks > 0)
        Now += ticks;
}

void RecordingPlatform::AddLibrary(const std::string& name, std::map<std::string, void*> symbols)
{
    // Held by pointer, because the object's address serves as the LibraryHandle and has to stay
    // the same while libraries_ grows.
    auto lib = std::make_unique<FakeLibrary>();
    lib->Name = name;
    lib->Symbols = std::move(symbols);
    libraries_.push_back(std::move(lib));
}

int RecordingPlatform::OpenLibraries() const
{
    // Adds up open counts, so one library opened twice counts as 2; handles from the dynamic
    // loader are not included.
    int n = 0;
    for (const auto& lib : libraries_)
        n += lib->OpenCount;
    return n;
}

std::vector<std::string> RecordingPlatform::MessageTexts() const
{
    std::vector<std::string> texts;
    for (const auto& m : Messages)
        texts.push_back(m.Text);
    return texts;
}

LibraryHandle RecordingPlatform::OpenLibrary(const std::string& nameOrPath)
{
    const std::string file = std::filesystem::path(nameOrPath).filename().string();
    for (auto& lib : libraries_) {
        // A full path matches by its last part too: /opt/lib/a.so finds a library added as a.so.
        // The first match in order of adding wins.
        if (lib->Name == nameOrPath || lib->Name == file) {
            ++lib->OpenCount;
            return lib.get();
        }
    }
    if (UseDynamicLoader) {
        // Never closed: a library's own threads may outlive the call.
        if (void* handle = dlopen(nameOrPath.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            dynamic_.insert(handle);
            return handle;
        }
    }
    return nullptr;
}

void* RecordingPlatform::FindSymbol(LibraryHandle library, const std::string& symbol)
{
    if (dynamic_.count(library))
        return dlsym(library, symbol.c_str());
    for (auto& lib : libraries_) {
        // A library whose opens have all been closed yields no symbols.
        if (lib.get() == library && lib->OpenCount > 0) {
            auto it = lib->Symbols.find(symbol);
            return it == lib->Symbols.end() ? nullptr : it->second;
        }
    }
    return nullptr;
}

void RecordingPlatform::CloseLibrary(LibraryHandle library)
{
    // Handles from the dynamic loader match nothing here and stay loaded, and a surplus close
    // cannot push a count below zero.
    for (auto& lib : libraries_)
        if (lib.get() == library && lib->OpenCount > 0)
            --lib->OpenCount;
}

std::unique_ptr<SerialTransport> RecordingPlatform::NewSerialPort()
{
    if (SerialPortsToHand.empty())
        return std::make_unique<TestSerialPort>();
    auto port = std::move(SerialPortsToHand.front());
    SerialPortsToHand.pop_front();
    return port;
}
