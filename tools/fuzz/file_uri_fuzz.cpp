// Fuzzes the decoder of the file URIs the desktop and a later start send on
// the session bus, and the display a caller's environment names: a local
// file URI gives no more bytes than it holds, any other text comes back as
// it is, and every path's URI gives the path back, NUL bytes and all.
#include "common/SessionRequest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string path = session::PathOfFileUri(text);
    if (path.size() > size)
        std::abort();
    // Only a local file URI is decoded: a text that starts otherwise comes back whole.
    std::string scheme(text.substr(0, 7));
    for (char& c : scheme)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (scheme != "file://" && path != text)
        std::abort();
    // Taken as a path, the input's own URI is ASCII and gives the input back.
    const std::string uri = session::FileUriOf(text);
    for (const char c : uri)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\0')
            std::abort();
    if (!text.empty() && text.front() == '/' && session::PathOfFileUri(uri) != text)
        std::abort();

    // The same bytes as a caller's display variables: whatever they hold,
    // the key is a name part of the bus.
    const std::string value(text);
    const std::string display = session::DisplayOf([&](const char* name) -> const char* {
        const std::string_view n(name);
        if (n == "DISPLAY" || n == "WAYLAND_DISPLAY" || n == "XDG_RUNTIME_DIR")
            return size % 3 == n.size() % 3 ? value.c_str() : nullptr;
        return nullptr;
    });
    const std::string key = session::ApplicationKey("machine", display);
    if (key.size() != 17 || key.front() != 'd' || key.find_first_not_of("0123456789abcdef", 1) != std::string::npos)
        std::abort();
    return 0;
}
