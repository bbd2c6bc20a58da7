#include "ui/WaylandSelection.h"

#include "common/InstalledPaths.h"
#include "ui/WaylandReadModule.h"

#include <dlfcn.h>

#include <filesystem>

namespace {

// The text as the module fills it.
class Incoming final : public WaylandText {
public:
    explicit Incoming(SpecimenMemory::IncomingText& text) : text_(text) {}
    bool Append(std::string_view more, bool latin1) override
    {
        return latin1 ? text_.AppendLatin1(more) : text_.Append(more);
    }
    bool Refused() const override { return text_.Refused(); }
    bool Complete() const override { return text_.Complete(); }
    bool Received() const override { return text_.Received(); }
    void Clear() override { text_.Clear(); }

private:
    SpecimenMemory::IncomingText& text_;
};

// The module's entry, loaded at the first read and kept; none where the
// build has no module or it cannot be loaded (then asked again next time).
WaylandReadEntry Entry()
{
#ifdef VANTOREL_WAYLAND_MODULE
    static WaylandReadEntry entry = nullptr;
    if (entry)
        return entry;
    const std::string folder = InstalledLibraryFolder();
    if (folder.empty())
        return nullptr;
    const std::string path = (std::filesystem::path(folder) / VANTOREL_WAYLAND_MODULE).string();
    if (void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        entry = reinterpret_cast<WaylandReadEntry>(::dlsym(module, VANTOREL_WAYLAND_READ_ENTRY));
        if (!entry)
            ::dlclose(module);
    }
    return entry;
#else
    return nullptr;
#endif
}

} // namespace

SelectionRead ReadWaylandSelection(SpecimenMemory::IncomingText& text, const SelectionWait& wait, const char* form,
                                   bool primary)
{
    const WaylandReadEntry entry = Entry();
    if (!entry)
        return SelectionRead::Unavailable;
    Incoming incoming(text);
    return static_cast<SelectionRead>(entry(&incoming, &wait, form, primary ? 1 : 0));
}
