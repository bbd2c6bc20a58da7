// Another program that drags a file's bytes as text onto the window under a
// point of the screen and drops it there, over XDND, as a text editor or a
// browser does: it enters, moves to the point, drops once the target
// accepts, and serves the text from the XdndSelection it owns, in one
// property or, past a size, as an INCR transfer.
//
//     xdnd_source [--every-ms=N] [--told=N] [--html] X Y FILE [PIECE]
//
// X, Y: the point, on the root window. A text longer than PIECE bytes
// (default 256 KiB) goes INCR in pieces of that size.
//   --every-ms=N  each INCR piece written N ms after it was asked for
//   --told=N      the INCR transfer tells N bytes (0: no size)
//   --html        the bytes offered as text/html as well, listed first
// Writes "accepted" or "refused" once the target answered the move, then
// "finished ACTION" (the action it took, "none" for none) and ends; the
// target's conversions are served meanwhile from any requestor.
#include "OfferedFile.h"
#include "ToolUsage.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

namespace {

xcb_connection_t* c = nullptr;

xcb_atom_t Atom(const char* name) { return offeredfile::Atom(c, name); }

bool HasProperty(xcb_window_t w, xcb_atom_t property)
{
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
    const bool has = r && r->type != XCB_NONE;
    std::free(r);
    return has;
}

// The window under the point that takes drops: the first from the root down
// that says it is XDND aware.
xcb_window_t AwareAt(xcb_window_t root, int16_t x, int16_t y, xcb_atom_t aware)
{
    xcb_window_t w = root;
    for (int depth = 0; depth < 16; ++depth) {
        xcb_translate_coordinates_reply_t* r =
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, root, w, x, y), nullptr);
        const xcb_window_t child = r ? r->child : XCB_NONE;
        std::free(r);
        if (child == XCB_NONE)
            return XCB_NONE;
        if (HasProperty(child, aware))
            return child;
        w = child;
    }
    return XCB_NONE;
}

void Send(xcb_window_t to, xcb_atom_t type, const std::vector<uint32_t>& data)
{
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = to;
    m.type = type;
    for (std::size_t i = 0; i < data.size() && i < 5; ++i)
        m.data.data32[i] = data[i];
    xcb_send_event(c, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
    xcb_flush(c);
}

} // namespace

int main(int argc, char** argv)
{
    constexpr const char* usage = "usage: xdnd_source [--every-ms=N] [--told=N] [--html] X Y FILE [PIECE]\n";
    long long everyMs = 0, told = -1;
    bool html = false;
    int first = 1;
    for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
        const std::string option = argv[first];
        if (option.rfind("--every-ms=", 0) == 0)
            everyMs = std::strtoll(argv[first] + 11, nullptr, 10);
        else if (option == "--html")
            html = true;
        else if (option.rfind("--told=", 0) == 0)
            told = std::strtoll(argv[first] + 7, nullptr, 10);
        else
            return ToolUsage::For(option, usage);
    }
    for (int i = first; i < argc; ++i)
        if (ToolUsage::AsksForHelp(argv[i]))
            return ToolUsage::Asked(usage);
    argc -= first - 1;
    argv += first - 1;
    if (argc < 4 || argc > 5)
        return ToolUsage::Refused(usage);
    const auto x = static_cast<int16_t>(std::atoi(argv[1]));
    const auto y = static_cast<int16_t>(std::atoi(argv[2]));
    const std::size_t piece = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 256 * 1024;
    offeredfile::File file;
    if (piece == 0 || !offeredfile::Map(argv[3], file))
        return 1;
    const std::size_t size = file.size;
    const char* bytes = file.bytes;

    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t selection = Atom("XdndSelection"), aware = Atom("XdndAware"), enter = Atom("XdndEnter"),
                     position = Atom("XdndPosition"), status = Atom("XdndStatus"), drop = Atom("XdndDrop"),
                     leave = Atom("XdndLeave"), finished = Atom("XdndFinished"), copy = Atom("XdndActionCopy"),
                     targets = Atom("TARGETS"), timeStamp = Atom("XDND_SOURCE_TIME");
    std::vector<xcb_atom_t> types{Atom("text/plain;charset=utf-8"), Atom("UTF8_STRING"), Atom("text/plain")};
    if (html)
        types.insert(types.begin(), Atom("text/html"));
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    // The server's time, from a change of our own window, for the
    // selection and every message: a target asks for the text at the drop's.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, timeStamp, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c);
    xcb_timestamp_t now = XCB_CURRENT_TIME;
    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
        const bool stamped = (e->response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
        if (stamped)
            now = reinterpret_cast<xcb_property_notify_event_t*>(e)->time;
        std::free(e);
        if (stamped)
            break;
    }
    xcb_set_selection_owner(c, window, selection, now);
    const xcb_window_t target = AwareAt(screen->root, x, y, aware);
    if (target == XCB_NONE) {
        std::fprintf(stderr, "no window that takes drops at %d,%d\n", x, y);
        xcb_disconnect(c);
        return 1;
    }
    // More than three types are listed on the source's window.
    if (types.size() > 3)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom("XdndTypeList"), XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(types.size()), types.data());
    Send(target, enter,
         {window, 5u << 24 | (types.size() > 3 ? 1u : 0u), types[0], types[1], types.size() > 2 ? types[2] : 0u});
    Send(target, position, {window, 0, static_cast<uint32_t>(x) << 16 | static_cast<uint16_t>(y), now, copy});

    bool dropped = false;
    offeredfile::Offering offering;
    offering.bytes = bytes;
    offering.size = size;
    offering.piece = piece;
    offering.told = told;
    offering.everyMs = everyMs;
    offeredfile::SelectionServer server(c, std::move(offering));
    std::vector<xcb_atom_t> offered{targets};
    offered.insert(offered.end(), types.begin(), types.end());
    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
        const uint8_t kind = e->response_type & 0x7F;
        if (kind == XCB_CLIENT_MESSAGE) {
            const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
            if (m->type == status && !dropped) {
                const bool accepted = m->data.data32[1] & 1;
                std::printf("%s\n", accepted ? "accepted" : "refused");
                std::fflush(stdout);
                if (!accepted) {
                    Send(target, leave, {window, 0, 0, 0, 0});
                    std::printf("finished none\n");
                    std::fflush(stdout);
                    std::free(e);
                    xcb_disconnect(c);
                    return 0;
                }
                dropped = true;
                Send(target, drop, {window, 0, now, 0, 0});
            } else if (m->type == finished) {
                const bool took = m->data.data32[1] & 1;
                std::printf("finished %s\n", took && m->data.data32[2] == copy ? "copy" : took ? "other" : "none");
                std::fflush(stdout);
                std::free(e);
                break;
            }
        } else if (kind == XCB_SELECTION_REQUEST) {
            const auto& r = *reinterpret_cast<xcb_selection_request_event_t*>(e);
            const bool text = std::find(types.begin(), types.end(), r.target) != types.end();
            server.Answer(r, text ? r.target : XCB_NONE, offered);
        } else if (kind == XCB_PROPERTY_NOTIFY) {
            server.Continue(*reinterpret_cast<xcb_property_notify_event_t*>(e));
        }
        std::free(e);
        xcb_flush(c);
    }
    xcb_disconnect(c);
    return 0;
}
