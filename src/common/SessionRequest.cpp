/*
 * Frames a later start's documents as bytes and reads them back, turns paths into file URIs and
 * back, and builds the texts that tell one machine and display from another. EncodedRequest and
 * DecodeRequest share one layout: four magic bytes, a count, then a length and the bytes of each
 * document. DecodeRequest starts from the first byte at each call and keeps nothing between calls,
 * so it needs all that has arrived so far.
 */
#include "common/SessionRequest.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>

#include <unistd.h>

namespace session {

namespace {

// Has no closing NUL, so each use has to give the length.
constexpr char kMagic[4] = {'V', 'T', 'S', '1'};

// Highest byte first on any machine: 258 goes out as 00 00 01 02.
void AppendLength(std::string& out, std::uint32_t n)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((n >> shift) & 0xff));
}

// On false `at` and `n` are unchanged. `at` may lie past the end, as it does when DecodeRequest
// has fewer than four bytes; tested first, it keeps the subtraction from wrapping round.
bool TakeLength(std::string_view in, std::size_t& at, std::uint32_t& n)
{
    if (at > in.size() || in.size() - at < 4)
        return false;
    n = 0;
    for (int i = 0; i < 4; ++i)
        n = (n << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    at += 4;
    return true;
}

bool Unreserved(unsigned char c)
{
    return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    // Sizes first: std::equal reads as many characters of `b` as `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Variable(const std::function<const char*(const char*)>& variable, const char* name)
{
    const char* value = variable(name);
    return value ? std::string(value) : std::string();
}

// An X display "host:number.screen": the same server whatever the screen,
// and "unix:0" is ":0".
std::string XDisplay(const std::string& display)
{
    // The last colon parts host from number, so a host may hold colons itself. "Unix:0.1" and ":0"
    // both give "x11::0".
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return "x11:" + display;
    std::string host = Lower(std::string_view(display).substr(0, colon));
    if (host == "unix")
        host.clear();
    std::string number = display.substr(colon + 1);
    if (const std::size_t dot = number.find('.'); dot != std::string::npos)
        number.resize(dot);
    return "x11:" + host + ":" + number;
}

std::string FirstLine(const char* file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

} // namespace

std::string TooManyDocumentsMessage(std::uint64_t count)
{
    return "** Error ** Too many documents at once: " + std::to_string(count) + ". At most " +
           std::to_string(kMostDocuments) + " documents open at a time; none of them was opened.";
}

// The path has to begin with a slash: without one, its first name would stand where PathOfFileUri
// looks for the host.
std::string FileUriOf(std::string_view absolutePath)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : absolutePath) {
        const auto byte = static_cast<unsigned char>(c);
        if (Unreserved(byte) || c == '/') {
            uri.push_back(c);
        } else {
            uri.push_back('%');
            uri.push_back(hex[byte >> 4]);
            uri.push_back(hex[byte & 0xf]);
        }
    }
    return uri;
}

std::string PathOfFileUri(std::string_view uri)
{
    constexpr std::string_view scheme = "file://";
    if (uri.size() < scheme.size() || !EqualIgnoringCase(uri.substr(0, scheme.size()), scheme))
        return std::string(uri);
    const std::string_view rest = uri.substr(scheme.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
        return std::string(uri);
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !EqualIgnoringCase(host, "localhost"))
        return std::string(uri);
    std::string path;
    path.reserve(rest.size() - slash);
    for (std::size_t i = slash; i < rest.size(); ++i) {
        // A percent sign without two hex digits after it stays as it is, as in "%zz" or a closing
        // "%4". Decoded bytes are not looked at again: "%2541" gives "%41", not "A".
        const int high = rest[i] == '%' && i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(rest[i + 2]) : -1;
        if (low >= 0) {
            path.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            path.push_back(rest[i]);
        }
    }
    return path;
}

std::string EncodedRequest(const std::vector<std::string>& documents)
{
    std::string out(kMagic, 4);
    // Capped, since the bare cast would wrap: 4294967297 documents would be sent as 1.
    AppendLength(out, static_cast<std::uint32_t>(std::min<std::size_t>(documents.size(), UINT32_MAX)));
    if (documents.size() > kMostDocuments)
        return out;
    for (const std::string& d : documents) {
        AppendLength(out, static_cast<std::uint32_t>(std::min<std::size_t>(d.size(), UINT32_MAX)));
        out.append(d);
    }
    return out;
}

// A request for "ab" has 14 bytes: magic to 4, count 1 to 8, length 2 to 12, text to 14. With 13
// of them the answer is Incomplete, with 15 Damaged. `documents` is filled only for Whole, which a
// count of 0 with nothing after it gives too.
Decoded DecodeRequest(std::string_view bytes, std::vector<std::string>& documents, std::uint64_t& count)
{
    documents.clear();
    count = 0;
    // Compares as much of the magic as has come, so a wrong first byte is refused at once and no
    // bytes at all count as Incomplete.
    const std::size_t head = std::min<std::size_t>(bytes.size(), 4);
    if (bytes.substr(0, head) != std::string_view(kMagic, head))
        return Decoded::Damaged;
    std::size_t at = 4;
    std::uint32_t n = 0;
    if (!TakeLength(bytes, at, n))
        return Decoded::Incomplete;
    count = n;
    if (n > kMostDocuments)
        return at == bytes.size() ? Decoded::TooMany : Decoded::Damaged;
    // The framing is checked whole before any document is kept: a request
    // that comes in pieces is looked over again at each, never copied.
    const std::size_t first = at;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t length = 0;
        if (!TakeLength(bytes, at, length))
            return Decoded::Incomplete;
        // Refused now, as waiting for that many bytes could not end in a request within the limit.
        if (length > kLargestRequestBytes)
            return Decoded::Damaged;
        if (bytes.size() - at < length)
            return Decoded::Incomplete;
        at += length;
    }
    if (at != bytes.size())
        return Decoded::Damaged;
    documents.reserve(n);
    at = first;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t length = 0;
        // The first pass has shown that this length and its bytes are there.
        TakeLength(bytes, at, length);
        documents.emplace_back(bytes.substr(at, length));
        at += length;
    }
    return Decoded::Whole;
}

std::string DisplayOf(const std::function<const char*(const char*)>& variable)
{
    const std::string platform = Variable(variable, "QT_QPA_PLATFORM");
    const std::string wayland = Variable(variable, "WAYLAND_DISPLAY");
    const std::string x = Variable(variable, "DISPLAY");
    // Only the start of the platform's name counts, so "wayland-egl" is Wayland too. A name that
    // is neither leaves the choice to the variables, Wayland first.
    const bool toldX = platform.rfind("xcb", 0) == 0;
    const bool toldWayland = platform.rfind("wayland", 0) == 0;
    if (toldWayland || (!toldX && !wayland.empty())) {
        const std::string name = wayland.empty() ? std::string("wayland-0") : wayland;
        if (name.front() == '/')
            return "wayland:" + name;
        std::string folder = Variable(variable, "XDG_RUNTIME_DIR");
        // Closing slashes go, so that one folder written two ways gives one display.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return "wayland:" + (folder.empty() ? name : folder + "/" + name);
    }
    if (!x.empty())
        return XDisplay(x);
    return {};
}

std::string ApplicationKey(std::string_view machine, std::string_view display)
{
    // FNV-1a: a name part, not a secret; the peers are the user's own.
    std::uint64_t hash = 14695981039346656037ULL;
    const auto add = [&hash](std::string_view text) {
        for (const char c : text) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ULL;
        }
    };
    add(machine);
    // Keeps the two parts apart: without it "ab" with "c" would hash like "a" with "bc".
    add(std::string_view("\n", 1));
    add(display);
    char text[20];
    std::snprintf(text, sizeof text, "d%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string MachineId()
{
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
        if (std::string id = FirstLine(file); !id.empty())
            return id;
    // The zeroed last byte is not offered to gethostname, so a name cut short still ends in a NUL.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0)
        return host;
    return {};
}

} // namespace session
