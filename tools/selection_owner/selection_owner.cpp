// Another program that owns an X11 selection, for the tests of our read of
// it: it offers a file's bytes as one target, as a spreadsheet or xclip
// does, in one property or, past a size, as an INCR transfer.
//
//     selection_owner SELECTION TARGET FILE [PIECE [PIECES_BEFORE_EXIT]]
//
// SELECTION: CLIPBOARD or PRIMARY; TARGET: UTF8_STRING, STRING,
// text/plain;charset=utf-8 ... (listed in TARGETS). A text longer than
// PIECE bytes (default 256 KiB) goes INCR in pieces of that size; after
// PIECES_BEFORE_EXIT pieces the program ends at once, as an owner killed in
// the middle of a transfer. Writes "owned" on its output once it owns the
// selection; serves until another takes the selection or it is ended.
//
// Options (before the other arguments) make it misbehave as owners do:
//   --told=N      the INCR transfer tells N bytes (0: no size, as xclip)
//   --every-ms=N  each INCR piece written N ms after it was asked for
//   --no-notify   never says the conversion is done
//   --type=ATOM   the reply's type instead of TARGET
//   --format=N    the reply's format, 8, 16 or 32
//   --targets=N   N other atoms listed before TARGET in TARGETS
#include "OfferedFile.h"
#include "ToolUsage.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

xcb_connection_t* c = nullptr;

xcb_atom_t Atom(const char* name) { return offeredfile::Atom(c, name); }

} // namespace

int main(int argc, char** argv)
{
    constexpr const char* usage =
        "usage: selection_owner [--told=N] [--every-ms=N] [--no-notify] [--type=ATOM] [--format=N] [--targets=N]\n"
        "                       SELECTION TARGET FILE [PIECE [PIECES_BEFORE_EXIT]]\n";
    long long told = -1, everyMs = 0, format = 8, others = 0;
    bool notify = true;
    const char* replyType = nullptr;
    int first = 1;
    for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
        const std::string option = argv[first];
        const auto value = [&](const char* name, long long& to) {
            const std::string prefix = std::string(name) + "=";
            if (option.rfind(prefix, 0) != 0)
                return false;
            to = std::strtoll(option.c_str() + prefix.size(), nullptr, 10);
            return true;
        };
        if (option == "--no-notify")
            notify = false;
        else if (option.rfind("--type=", 0) == 0)
            replyType = argv[first] + 7;
        else if (!value("--told", told) && !value("--every-ms", everyMs) && !value("--format", format) &&
                 !value("--targets", others))
            return ToolUsage::For(argv[first], usage);
    }
    // PIECES_BEFORE_EXIT may be -1, so only "-h" is an option among these.
    for (int i = first; i < argc; ++i)
        if (ToolUsage::AsksForHelp(argv[i]))
            return ToolUsage::For(argv[i], usage);
    if (format != 8 && format != 16 && format != 32)
        return ToolUsage::Refused(usage);
    argc -= first - 1;
    argv += first - 1;
    if (argc < 4 || argc > 6)
        return ToolUsage::Refused(usage);
    const std::size_t piece = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 256 * 1024;
    const long exitAfter = argc > 5 ? std::strtol(argv[5], nullptr, 10) : -1;
    offeredfile::File file;
    if (!offeredfile::Map(argv[3], file))
        return 1;
    const std::size_t size = file.size;
    const char* bytes = file.bytes;

    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t selection = Atom(argv[1]), target = Atom(argv[2]), targets = Atom("TARGETS");
    const xcb_atom_t replyAs = replyType ? Atom(replyType) : target;
    // Made-up atoms listed before the text one.
    std::vector<xcb_atom_t> offered{targets};
    for (long long i = 0; i < others; ++i)
        offered.push_back(static_cast<xcb_atom_t>(100000 + i));
    offered.push_back(target);
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(c, window, selection, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    if (!owner || owner->owner != window) {
        std::fprintf(stderr, "could not own the selection\n");
        return 1;
    }
    std::free(owner);
    std::printf("owned\n");
    std::fflush(stdout);

    long pieces = 0;
    offeredfile::Offering offering{bytes, size, piece, told, everyMs, static_cast<uint8_t>(format), [&] {
                                       if (exitAfter >= 0 && pieces++ >= exitAfter)
                                           ::_exit(0);
                                   }};
    offeredfile::SelectionServer server(c, std::move(offering));
    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
        const uint8_t type = e->response_type & 0x7F;
        if (type == XCB_SELECTION_CLEAR) {
            std::free(e);
            break;
        }
        if (type == XCB_SELECTION_REQUEST) {
            const auto& r = *reinterpret_cast<xcb_selection_request_event_t*>(e);
            // Which reader asked: each names the property it reads into.
            if (xcb_get_atom_name_reply_t* name = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, r.property), nullptr)) {
                std::printf("asked into %.*s\n", xcb_get_atom_name_name_length(name), xcb_get_atom_name_name(name));
                std::fflush(stdout);
                std::free(name);
            }
            server.Answer(r, r.target == target ? replyAs : XCB_NONE, offered, notify);
        } else if (type == XCB_PROPERTY_NOTIFY) {
            server.Continue(*reinterpret_cast<xcb_property_notify_event_t*>(e));
        }
        std::free(e);
        xcb_flush(c);
    }
    xcb_disconnect(c);
    return 0;
}
