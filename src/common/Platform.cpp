/*
 * Holds the process-wide pointers behind platform() and the gathering of messages about documents
 * that fail to open. An installed platform wins over the default one, and the base class answers
 * for platforms that do not override its optional calls. While a gathering is registered, Add
 * collects messages by document, with Next() called between documents. Say then empties the
 * collection and shows it through platform().
 */
#include "common/Platform.h"

#include <stdexcept>

namespace {

Platform* gInstalled = nullptr;
Platform* gDefault = nullptr;

} // namespace

Platform& platform()
{
    if (gInstalled)
        return *gInstalled;
    if (gDefault)
        return *gDefault;
    throw std::logic_error("No platform is installed");
}

Platform::ClipboardRead Platform::ReadClipboardText(const std::function<void(std::string_view)>& read,
                                                    ClipboardKind kind, std::optional<char>)
{
    // ClipboardText takes no kind, so the selection reads as empty here rather than as the
    // clipboard's text.
    if (kind != ClipboardKind::Clipboard)
        return ClipboardRead::Empty;
    const std::string text = ClipboardText();
    if (text.empty())
        return ClipboardRead::Empty;
    read(text);
    return ClipboardRead::Read;
}

Platform::FormatRead Platform::ReadClipboardFormat(std::string_view, const std::function<bool(std::string_view)>&,
                                                  ClipboardKind)
{
    return FormatRead::Unavailable;
}

std::optional<Platform::ClipboardRead> Platform::ReadDropText(const std::function<void(std::string_view)>&,
                                                             std::optional<char>)
{
    return std::nullopt;
}

Platform::FormatRead Platform::ReadDropFormat(std::string_view, const std::function<bool(std::string_view)>&)
{
    return FormatRead::Unavailable;
}

void setPlatform(Platform* p) { gInstalled = p; }

void setDefaultPlatform(Platform* p) { gDefault = p; }

Platform::SessionStart Platform::JoinSession(const std::vector<std::string>&,
                                             std::function<void(const std::vector<std::string>&)>, std::string&)
{
    return SessionStart::First;
}

namespace {

UnopenedDocuments* gGathering = nullptr;

} // namespace

UnopenedDocuments::UnopenedDocuments()
{
    // A nested object leaves installed_ false, so its destructor does not end the outer gathering.
    if (!gGathering) {
        gGathering = this;
        installed_ = true;
    }
}

UnopenedDocuments::~UnopenedDocuments()
{
    if (installed_)
        gGathering = nullptr;
}

UnopenedDocuments* UnopenedDocuments::Gathering() { return gGathering; }

void UnopenedDocuments::Add(const std::string& message, const std::string& file)
{
    // Further messages before Next() belong to the same document: two about one file and one about
    // another give a count of 2 but three entries in few_.
    if (!started_) {
        started_ = true;
        ++count_;
        if (named_.size() < kNamed)
            named_.push_back(file);
    }
    // Those of the first few, as each would have been shown; of the rest
    // only their count is kept.
    if (count_ <= kFew)
        few_.push_back({message, file});
}

void UnopenedDocuments::Say()
{
    // The state is taken out and reset before a box is shown, so messages added meanwhile start a
    // new collection.
    const std::size_t count = count_;
    std::vector<Said> few = std::move(few_);
    std::vector<std::string> named = std::move(named_);
    few_.clear();
    named_.clear();
    count_ = 0;
    started_ = false;
    // Shown with no gathering, so that they are shown.
    const bool was = gGathering == this;
    if (was)
        gGathering = nullptr;
    // Registers the gathering again on every way out, early returns and exceptions included.
    struct Back {
        bool again;
        UnopenedDocuments* self;
        ~Back()
        {
            if (again)
                gGathering = self;
        }
    } back{was, this};
    if (count == 0)
        return;
    if (count <= kFew) {
        for (const Said& s : few)
            MsgBoxAboutFile(s.message, s.file);
        return;
    }
    std::string list;
    for (const std::string& file : named)
        list += (list.empty() ? "" : "\n") + file;
    // With 7 documents, five are named and the last line reads "and 2 more."; with 4, all are
    // named and no such line follows.
    if (count > named.size())
        list += "\nand " + std::to_string(count - named.size()) + " more.";
    MsgBoxAboutFile("** Error ** " + std::to_string(count) + " documents could not be opened.", list);
}
