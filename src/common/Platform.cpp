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
