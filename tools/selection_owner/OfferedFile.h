#pragma once
// What the tools that offer a file's bytes to other X11 programs share: the
// file, mapped, the atoms they name and the answers to its requestors.
#include <xcb/xcb.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace offeredfile {

struct File {
    const char* bytes = "";
    std::size_t size = 0;
};

// The file at `path` mapped whole; false, said on standard error, where it
// cannot be.
inline bool Map(const char* path, File& file)
{
    const int fd = ::open(path, O_RDONLY);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        std::perror(path);
        return false;
    }
    file.size = static_cast<std::size_t>(st.st_size);
    file.bytes = file.size ? static_cast<const char*>(::mmap(nullptr, file.size, PROT_READ, MAP_PRIVATE, fd, 0)) : "";
    if (file.bytes == MAP_FAILED) {
        std::perror("mmap");
        return false;
    }
    return true;
}

inline xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_NONE;
    std::free(r);
    return a;
}

// The file's bytes offered as a selection: whole, or over INCR in pieces of
// `piece` bytes where larger, with `told` as the size INCR tells (-1: the
// file's), `everyMs` before each piece and `format` bits an item.
struct Offering {
    const char* bytes = "";
    std::size_t size = 0;
    std::size_t piece = 256 * 1024;
    long long told = -1;
    long long everyMs = 0;
    uint8_t format = 8;
    // Called before each INCR piece.
    std::function<void()> beforePiece;
};

// Answers requestors' conversions of an offering, INCR transfers included.
class SelectionServer {
public:
    SelectionServer(xcb_connection_t* c, Offering offering)
        : c_(c), offering_(std::move(offering)), targets_(Atom(c, "TARGETS")), incr_(Atom(c, "INCR"))
    {
    }

    // Answers `r`: TARGETS with `offered`, a target offered with the bytes
    // typed `type` (XCB_NONE: a target not offered, refused); told by a
    // SelectionNotify where `notify`.
    void Answer(const xcb_selection_request_event_t& r, xcb_atom_t type, const std::vector<xcb_atom_t>& offered,
                bool notify = true)
    {
        xcb_atom_t property = r.property == XCB_NONE ? r.target : r.property;
        const auto unit = static_cast<std::size_t>(offering_.format / 8);
        if (r.target == targets_) {
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, XCB_ATOM_ATOM, 32,
                                static_cast<uint32_t>(offered.size()), offered.data());
        } else if (type != XCB_NONE && offering_.size > offering_.piece) {
            const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(c_, r.requestor, XCB_CW_EVENT_MASK, &events);
            const auto least = static_cast<uint32_t>(offering_.told >= 0 ? static_cast<std::size_t>(offering_.told)
                                                                         : offering_.size);
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, incr_, 32, 1, &least);
            going_[{r.requestor, property}] = Transfer{0, false, type};
        } else if (type != XCB_NONE) {
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, type, offering_.format,
                                static_cast<uint32_t>(offering_.size / unit), offering_.bytes);
        } else {
            property = XCB_NONE;
        }
        xcb_selection_notify_event_t n{};
        n.response_type = XCB_SELECTION_NOTIFY;
        n.time = r.time;
        n.requestor = r.requestor;
        n.selection = r.selection;
        n.target = r.target;
        n.property = property;
        if (notify)
            xcb_send_event(c_, 0, r.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&n));
    }

    // The next piece of a transfer whose last the requestor has taken; a
    // requestor gone in the middle just leaves its transfer behind.
    void Continue(const xcb_property_notify_event_t& p)
    {
        const auto at = going_.find({p.window, p.atom});
        if (p.state != XCB_PROPERTY_DELETE || at == going_.end())
            return;
        Transfer& t = at->second;
        if (t.ended) {
            going_.erase(at);
            return;
        }
        const std::size_t n = std::min(offering_.piece, offering_.size - t.sent);
        if (offering_.beforePiece)
            offering_.beforePiece();
        if (offering_.everyMs > 0)
            ::usleep(static_cast<useconds_t>(offering_.everyMs * 1000));
        const auto unit = static_cast<std::size_t>(offering_.format / 8);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, p.window, p.atom, t.type, offering_.format,
                            static_cast<uint32_t>(n / unit), offering_.bytes + t.sent);
        t.sent += n;
        t.ended = n == 0;
    }

private:
    // An INCR transfer going on: how much of the file has gone, as what.
    struct Transfer {
        std::size_t sent = 0;
        bool ended = false;
        xcb_atom_t type = XCB_NONE;
    };
    xcb_connection_t* c_;
    Offering offering_;
    xcb_atom_t targets_, incr_;
    std::map<std::pair<xcb_window_t, xcb_atom_t>, Transfer> going_;
};

} // namespace offeredfile
