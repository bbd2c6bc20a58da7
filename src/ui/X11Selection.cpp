#include "ui/X11Selection.h"

#ifdef VANTOREL_HAVE_XCB
#include <xcb/xcb.h>

#include <poll.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#endif

#ifndef VANTOREL_HAVE_XCB
X11SelectionRead ReadX11Selection(const char*, SpecimenMemory::IncomingText&, const X11SelectionWait&, const char*)
{
    return X11SelectionRead::Unavailable;
}
#else
namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Take(T* reply)
{
    return Reply<T>(reply, &std::free);
}

// Pieces of a property read at a time: the reply is held beside the text.
constexpr uint32_t kPieceLongs = 256 * 1024;

enum AtomName { Selection, Targets, Utf8String, TextPlainUtf8, String, Incr, Property, kAtoms };

class Transfer {
public:
    Transfer(xcb_connection_t* c, const X11SelectionWait& wait) : c_(c), wait_(wait) {}
    ~Transfer() { xcb_disconnect(c_); }

    X11SelectionRead Read(const char* selection, SpecimenMemory::IncomingText& text)
    {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
        if (!screen || !InternAtoms(selection))
            return X11SelectionRead::Unavailable;
        const auto owner = Take(xcb_get_selection_owner_reply(
            c_, xcb_get_selection_owner(c_, atoms_[Selection]), nullptr));
        if (!owner || owner->owner == XCB_NONE)
            return X11SelectionRead::Empty;
        window_ = xcb_generate_id(c_);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        const xcb_atom_t target = ChooseTarget();
        if (target == XCB_NONE || !Convert(target))
            return X11SelectionRead::Empty;
        const X11SelectionRead read = ReadProperty(target, text);
        if (read != X11SelectionRead::Read)
            text.Clear();
        return read;
    }

private:
    bool InternAtoms(const char* selection)
    {
        const std::array<const char*, kAtoms> names = {
            selection, "TARGETS", "UTF8_STRING", "text/plain;charset=utf-8", "STRING", "INCR", "VANTOREL_SELECTION"};
        std::array<xcb_intern_atom_cookie_t, kAtoms> cookies{};
        for (std::size_t i = 0; i < names.size(); ++i)
            cookies[i] = xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
        bool all = true;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto reply = Take(xcb_intern_atom_reply(c_, cookies[i], nullptr));
            atoms_[i] = reply ? reply->atom : XCB_NONE;
            all = all && reply;
        }
        return all;
    }

    // The first of ours the owner offers; UTF8_STRING where it lists none.
    xcb_atom_t ChooseTarget()
    {
        if (!Convert(atoms_[Targets]))
            return atoms_[Utf8String];
        const auto reply = Take(xcb_get_property_reply(
            c_, xcb_get_property(c_, 1, window_, atoms_[Property], XCB_ATOM_ATOM, 0, 4096), nullptr));
        if (!reply || reply->format != 32)
            return atoms_[Utf8String];
        const auto* offered = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        for (const AtomName wanted : {Utf8String, TextPlainUtf8, String})
            for (int i = 0; i < count; ++i)
                if (offered[i] == atoms_[wanted])
                    return atoms_[wanted];
        return XCB_NONE;
    }

    // Asks the owner for the selection as `target` into our property: true
    // once it is there.
    bool Convert(xcb_atom_t target)
    {
        xcb_convert_selection(c_, window_, atoms_[Selection], target, atoms_[Property], XCB_CURRENT_TIME);
        xcb_flush(c_);
        bool converted = false;
        const bool answered = WaitFor([&](const xcb_generic_event_t* e) {
            if ((e->response_type & 0x7F) != XCB_SELECTION_NOTIFY)
                return false;
            const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(e);
            if (n->requestor != window_ || n->selection != atoms_[Selection])
                return false;
            converted = n->property != XCB_NONE;
            return true;
        });
        return answered && converted;
    }

    // The next piece of an INCR transfer has been written.
    bool NextPiece()
    {
        return WaitFor([&](const xcb_generic_event_t* e) {
            if ((e->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto* n = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            return n->window == window_ && n->atom == atoms_[Property] && n->state == XCB_PROPERTY_NEW_VALUE;
        });
    }

    // Handles events until `done` takes one; false when the owner left us
    // waiting past the limit or the connection broke.
    template <typename Done>
    bool WaitFor(Done done)
    {
        const int64_t since = wait_.ticks();
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                const bool taken = done(e);
                std::free(e);
                if (taken)
                    return true;
            }
            if (xcb_connection_has_error(c_) || wait_.ticks() - since > wait_.limitTicks)
                return false;
            if (wait_.meanwhile)
                wait_.meanwhile();
            pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
            ::poll(&fd, 1, 10);
        }
    }

    // The property's type and length, learnt without its bytes.
    Reply<xcb_get_property_reply_t> Size()
    {
        return Take(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window_, atoms_[Property], XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
    }

    // The property's bytes into `text` a piece at a time, counted before
    // they are held, then the property deleted. False when it could not be
    // read or held.
    bool TakeProperty(xcb_atom_t target, SpecimenMemory::IncomingText& text, uint32_t bytes)
    {
        if (!text.Complete() && !text.Expect(bytes))
            return false;
        uint32_t offset = 0;
        while (!text.Complete()) {
            const auto piece = Take(xcb_get_property_reply(
                c_, xcb_get_property(c_, 1, window_, atoms_[Property], XCB_GET_PROPERTY_TYPE_ANY, offset, kPieceLongs),
                nullptr));
            if (!piece)
                return false;
            const std::string_view got(static_cast<const char*>(xcb_get_property_value(piece.get())),
                                       static_cast<std::size_t>(xcb_get_property_value_length(piece.get())));
            if (!(target == atoms_[String] ? text.AppendLatin1(got) : text.Append(got)))
                return false;
            if (piece->bytes_after == 0)
                return true;
            offset += kPieceLongs;
        }
        // The rest is not wanted: the owner learns it was taken all the same.
        xcb_delete_property(c_, window_, atoms_[Property]);
        xcb_flush(c_);
        return true;
    }

    X11SelectionRead ReadProperty(xcb_atom_t target, SpecimenMemory::IncomingText& text)
    {
        const auto size = Size();
        if (!size)
            return X11SelectionRead::Empty;
        if (size->type != atoms_[Incr]) {
            if (!TakeProperty(target, text, size->bytes_after))
                return text.Refused() ? X11SelectionRead::TooLarge : X11SelectionRead::Empty;
            return text.Text().empty() ? X11SelectionRead::Empty : X11SelectionRead::Read;
        }
        // INCR: the owner tells a least size, then writes piece after piece,
        // each once we deleted the one before; an empty piece ends it.
        const auto told = Take(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window_, atoms_[Property], atoms_[Incr], 0, 1), nullptr));
        if (told && told->format == 32 && xcb_get_property_value_length(told.get()) >= 4) {
            uint32_t least = 0;
            std::memcpy(&least, xcb_get_property_value(told.get()), 4);
            if (!text.Expect(least))
                return X11SelectionRead::TooLarge;
        }
        // Deleted once only: a second delete could take the first piece.
        xcb_delete_property(c_, window_, atoms_[Property]);
        xcb_flush(c_);
        for (;;) {
            if (!NextPiece())
                return X11SelectionRead::Empty;
            const auto piece = Size();
            if (!piece)
                return X11SelectionRead::Empty;
            if (piece->bytes_after == 0) {
                xcb_delete_property(c_, window_, atoms_[Property]);
                xcb_flush(c_);
                return text.Text().empty() ? X11SelectionRead::Empty : X11SelectionRead::Read;
            }
            if (!TakeProperty(target, text, piece->bytes_after))
                return text.Refused() ? X11SelectionRead::TooLarge : X11SelectionRead::Empty;
        }
    }

    xcb_connection_t* c_;
    const X11SelectionWait& wait_;
    std::array<xcb_atom_t, kAtoms> atoms_{};
    xcb_window_t window_ = XCB_NONE;
};

} // namespace

X11SelectionRead ReadX11Selection(const char* selection, SpecimenMemory::IncomingText& text,
                                  const X11SelectionWait& wait, const char* display)
{
    xcb_connection_t* c = xcb_connect(display, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return X11SelectionRead::Unavailable;
    }
    return Transfer(c, wait).Read(selection, text);
}
#endif
