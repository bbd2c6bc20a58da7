/*
 * Reads an X11 selection as text, or in one form asked for by name, over a connection opened for
 * that read alone, so that its events stay apart from the toolkit's. A read interns its atoms,
 * looks for an owner, makes a window to receive the answer, asks for TARGETS, asks for the best
 * target offered, and takes the resulting property whole or piece by piece (INCR). Waits for the
 * owner share one loop, which also keeps the time limit and runs the caller's callback. Built
 * without XCB, the functions give fixed answers.
 */
#include "ui/X11Selection.h"

#ifdef VANTOREL_HAVE_XCB
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#endif

#ifndef VANTOREL_HAVE_XCB
SelectionRead ReadX11Selection(const char*, SpecimenMemory::IncomingText&, const SelectionWait&, const char*,
                               uint32_t, const char*, bool*)
{
    return SelectionRead::Unavailable;
}

// True is the answer for "not known" here too, as in the XCB build when the server cannot be
// asked.
bool X11SelectionOwned(const char*, const char*) { return true; }

std::string X11DisplayName(void*) { return {}; }
#else
std::string X11DisplayName(void* xlibDisplay)
{
    const char* name = xlibDisplay ? XDisplayString(static_cast<Display*>(xlibDisplay)) : nullptr;
    return name ? name : "";
}

namespace {

// XCB replies are allocated with malloc and belong to the caller, so they are released with free;
// a null reply is held as an empty pointer.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Take(T* reply)
{
    return Reply<T>(reply, &std::free);
}

// Pieces of a property read at a time: the reply is held beside the text.
constexpr uint32_t kPieceLongs = 256 * 1024;

// Indexes into atoms_. The order must match the list of names in InternAtoms, entry for entry.
enum AtomName {
    Selection,
    Targets,
    Utf8String,
    TextPlainUtf8,
    TextPlain,
    String,
    Incr,
    Property,
    TargetsProperty,
    Form,
    kAtoms
};

// How a wait on the owner ended: the event came, the limit passed or the connection broke, or the
// caller's callback said to stop.
enum class Wait { Taken, Silent, Abandoned };

// One read over one connection, which it owns from construction on. It keeps a reference to the
// SelectionWait and the bare `form` pointer, so both must outlive it.
class Transfer {
public:
    Transfer(xcb_connection_t* c, const SelectionWait& wait, uint32_t time, const char* form)
        : c_(c), wait_(wait), time_(time), form_(form)
    {
    }
    // Closing the connection also makes the server destroy the window and the properties left on
    // it, so the early returns need no clean-up of their own.
    ~Transfer() { xcb_disconnect(c_); }

    // Whether the owner left the read waiting past the limit.
    bool Silent() const { return silent_; }

    SelectionRead Read(const char* selection, SpecimenMemory::IncomingText& text)
    {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
        if (!screen || !InternAtoms(selection))
            return SelectionRead::Unavailable;
        // With no owner there is nobody to answer, so the read ends here without a wait.
        const auto owner = Take(xcb_get_selection_owner_reply(
            c_, xcb_get_selection_owner(c_, atoms_[Selection]), nullptr));
        if (!owner || owner->owner == XCB_NONE)
            return SelectionRead::Empty;
        window_ = xcb_generate_id(c_);
        // Property changes must be selected from the start: the pieces of an INCR transfer are
        // announced by PropertyNotify alone.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        const SelectionRead read = ReadText(text);
        // A transfer can fail after some pieces were appended; the caller gets the whole text or
        // none of it.
        if (read != SelectionRead::Read)
            text.Clear();
        return read;
    }

private:
    bool InternAtoms(const char* selection)
    {
        const std::array<const char*, kAtoms> names = {
            selection, "TARGETS",           "UTF8_STRING", "text/plain;charset=utf-8", "text/plain",
            "STRING",  "INCR",              "VANTOREL_SELECTION", "VANTOREL_TARGETS", form_ ? form_ : "UTF8_STRING"};
        // All requests are sent before the first reply is waited for, so the ten names cost about
        // one round trip instead of ten. The second loop goes through every cookie even after a
        // failure.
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

    SelectionRead Ended(Wait w)
    {
        // Silence is reported as Empty, with the flag kept beside it so that the caller can tell a
        // stuck owner from one with no text.
        silent_ = silent_ || w == Wait::Silent;
        return w == Wait::Abandoned ? SelectionRead::Abandoned : SelectionRead::Empty;
    }

    SelectionRead ReadText(SpecimenMemory::IncomingText& text)
    {
        xcb_atom_t target = XCB_NONE;
        // An owner that stays silent on TARGETS ends the read here; it is not asked a second time
        // for the text, which would cost another full wait.
        if (const Wait w = ChooseTarget(target); w != Wait::Taken)
            return Ended(w);
        if (target == XCB_NONE)
            return SelectionRead::Empty;
        bool converted = false;
        if (const Wait w = Convert(target, atoms_[Property], converted); w != Wait::Taken)
            return Ended(w);
        if (!converted)
            return SelectionRead::Empty;
        return ReadProperty(target, text);
    }

    // The first of ours the owner offers (its whole list looked over);
    // UTF8_STRING where it keeps no list. XCB_NONE when it offers no text.
    Wait ChooseTarget(xcb_atom_t& target)
    {
        bool converted = false;
        if (const Wait w = Convert(atoms_[Targets], atoms_[TargetsProperty], converted); w != Wait::Taken)
            return w;
        target = form_ ? atoms_[Form] : atoms_[Utf8String];
        if (!converted)
            return Wait::Taken;
        // A form asked for by name is the only one wanted.
        const std::array<xcb_atom_t, 3> wanted = form_ ? std::array<xcb_atom_t, 3>{atoms_[Form], XCB_NONE, XCB_NONE}
                                                       : std::array<xcb_atom_t, 3>{atoms_[Utf8String],
                                                                                   atoms_[TextPlainUtf8], atoms_[String]};
        // `best` is the index of the most wanted target found so far and starts one past the last
        // candidate. An owner listing STRING and then UTF8_STRING takes it from 3 to 2 to 0. With
        // a form it starts at 1, so only entry 0 is compared, and if that is not found wanted[1]
        // gives XCB_NONE.
        std::size_t best = form_ ? 1 : 3;
        bool listed = false;
        for (uint32_t offset = 0;;) {
            const auto piece = Take(xcb_get_property_reply(
                c_, xcb_get_property(c_, 0, window_, atoms_[TargetsProperty], XCB_GET_PROPERTY_TYPE_ANY, offset,
                                     kPieceLongs),
                nullptr));
            // Owners label the list either ATOM or TARGETS, and both are taken. Any other reply
            // ends the loop, and if it was the first, the default target set above stands.
            if (!piece || piece->format != 32 || (piece->type != XCB_ATOM_ATOM && piece->type != atoms_[Targets]))
                break;
            listed = true;
            const auto* offered = static_cast<const xcb_atom_t*>(xcb_get_property_value(piece.get()));
            const int count = xcb_get_property_value_length(piece.get()) / 4;
            for (int i = 0; i < count; ++i)
                for (std::size_t k = 0; k < best; ++k)
                    if (offered[i] == wanted[k])
                        best = k;
            if (piece->bytes_after == 0)
                break;
            // Property offsets count in 32-bit units, and an atom is one such unit.
            offset += static_cast<uint32_t>(count);
        }
        xcb_delete_property(c_, window_, atoms_[TargetsProperty]);
        xcb_flush(c_);
        if (listed)
            target = best < wanted.size() ? wanted[best] : XCB_NONE;
        return Wait::Taken;
    }

    // Asks the owner for the selection as `target` into `property`;
    // `converted` once it is there.
    Wait Convert(xcb_atom_t target, xcb_atom_t property, bool& converted)
    {
        xcb_convert_selection(c_, window_, atoms_[Selection], target, property, time_);
        // XCB buffers requests; without the flush the owner might not be asked before the wait
        // begins.
        xcb_flush(c_);
        return WaitFor([&](const xcb_generic_event_t* e) {
            // The top bit marks an event sent by another client, as a selection owner's answer is,
            // so it is masked off before the type is compared.
            if ((e->response_type & 0x7F) != XCB_SELECTION_NOTIFY)
                return false;
            const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(e);
            // An answer to another ask (a TARGETS answered late, another
            // selection) is not this one.
            if (n->requestor != window_ || n->selection != atoms_[Selection] || n->target != target ||
                (n->property != property && n->property != XCB_NONE))
                return false;
            // An owner that refuses answers with property XCB_NONE. The wait then counts as Taken,
            // with `converted` false.
            converted = n->property == property;
            return true;
        });
    }

    // The next piece of an INCR transfer has been written.
    Wait NextPiece()
    {
        // Our own deletes raise PropertyNotify as well, with another state, so only new values
        // count. The notice for the INCR announcement itself comes before the SelectionNotify and
        // was dropped by the wait in Convert.
        return WaitFor([&](const xcb_generic_event_t* e) {
            if ((e->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto* n = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            return n->window == window_ && n->atom == atoms_[Property] && n->state == XCB_PROPERTY_NEW_VALUE;
        });
    }

    // Handles events until `done` takes one; Silent when the owner left us
    // waiting past the limit or the connection broke.
    template <typename Done>
    Wait WaitFor(Done done)
    {
        // The limit runs anew for each wait, so a long INCR transfer may go on well past it as
        // long as each piece comes in time.
        const int64_t since = wait_.ticks();
        for (;;) {
            // Events already queued are looked at before the limit, so an answer that came in time
            // counts even if the callback took long. Events that `done` does not take are freed
            // and cannot be seen by a later wait.
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                const bool taken = done(e);
                std::free(e);
                if (taken)
                    return Wait::Taken;
            }
            if (xcb_connection_has_error(c_) || wait_.ticks() - since > wait_.limitTicks)
                return Wait::Silent;
            if (wait_.meanwhile && !wait_.meanwhile())
                return Wait::Abandoned;
            // Sleeps until the server sends something, but 10 ms at most, so that the limit and
            // the callback are looked at again.
            pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
            ::poll(&fd, 1, 10);
        }
    }

    // The property's type and length, learnt without its bytes.
    Reply<xcb_get_property_reply_t> Size()
    {
        // Asked for zero units, the server returns no data and gives the property's full length in
        // bytes_after.
        return Take(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window_, atoms_[Property], XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
    }

    // A text form, as Qt's own reader takes them: the target asked or
    // another of the text types, in bytes.
    bool IsText(const xcb_get_property_reply_t& p, xcb_atom_t target) const
    {
        if (p.format != 8)
            return false;
        if (form_)
            return p.type == target;
        return p.type == target || p.type == atoms_[Utf8String] || p.type == atoms_[TextPlainUtf8] ||
               p.type == atoms_[TextPlain] || p.type == atoms_[String];
    }

    // The property's bytes into `text` a piece at a time, counted before
    // they are held, then the property deleted. False when it could not be
    // read or held.
    bool TakeProperty(const xcb_get_property_reply_t& size, SpecimenMemory::IncomingText& text)
    {
        // Decided by the type the owner wrote, not the one asked for: STRING is Latin-1 by the X
        // conventions.
        const bool latin1 = size.type == atoms_[String];
        if (!text.Complete() && !text.Expect(size.bytes_after))
            return false;
        uint32_t offset = 0;
        while (!text.Complete()) {
            // With the delete argument set, the server removes the property only along with its
            // last piece. A property of 3,000,000 bytes comes as 1,048,576, 1,048,576 and 902,848
            // bytes, at offsets 0, 262,144 and 524,288, and is deleted with the third.
            const auto piece = Take(xcb_get_property_reply(
                c_, xcb_get_property(c_, 1, window_, atoms_[Property], size.type, offset, kPieceLongs), nullptr));
            if (!piece || piece->type != size.type || piece->format != 8)
                return false;
            const std::string_view got(static_cast<const char*>(xcb_get_property_value(piece.get())),
                                       static_cast<std::size_t>(xcb_get_property_value_length(piece.get())));
            if (!(latin1 ? text.AppendLatin1(got) : text.Append(got)))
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

    SelectionRead Held(SpecimenMemory::IncomingText& text) const
    {
        return text.Received() ? SelectionRead::Read : SelectionRead::Empty;
    }

    // Tells a text refused for its size from a property that could not be read or had the wrong
    // type.
    SelectionRead NotHeld(SpecimenMemory::IncomingText& text) const
    {
        return text.Refused() ? SelectionRead::TooLarge : SelectionRead::Empty;
    }

    SelectionRead ReadProperty(xcb_atom_t target, SpecimenMemory::IncomingText& text)
    {
        const auto size = Size();
        if (!size)
            return SelectionRead::Empty;
        if (size->type != atoms_[Incr]) {
            if (!IsText(*size, target)) {
                xcb_delete_property(c_, window_, atoms_[Property]);
                xcb_flush(c_);
                return SelectionRead::Empty;
            }
            return TakeProperty(*size, text) ? Held(text) : NotHeld(text);
        }
        // INCR: the owner tells a least size, then writes piece after piece,
        // each once we deleted the one before; an empty piece ends it.
        const auto told = Take(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window_, atoms_[Property], atoms_[Incr], 0, 1), nullptr));
        // The announced size is only a lower bound, but it lets a text that is too large be turned
        // down before any piece is sent.
        if (told && told->format == 32 && xcb_get_property_value_length(told.get()) >= 4) {
            uint32_t least = 0;
            std::memcpy(&least, xcb_get_property_value(told.get()), 4);
            if (!text.Expect(least))
                return SelectionRead::TooLarge;
        }
        // Deleted once only: a second delete could take the first piece.
        xcb_delete_property(c_, window_, atoms_[Property]);
        xcb_flush(c_);
        // Once the text is complete, TakeProperty still deletes each further piece unread, so the
        // owner can run through to its empty piece and finish.
        for (;;) {
            if (const Wait w = NextPiece(); w != Wait::Taken)
                return Ended(w);
            const auto piece = Size();
            if (!piece)
                return SelectionRead::Empty;
            // Checked before the type, so an empty piece ends the transfer whatever type it
            // carries.
            if (piece->bytes_after == 0) {
                xcb_delete_property(c_, window_, atoms_[Property]);
                xcb_flush(c_);
                return Held(text);
            }
            // A piece of another type or format pastes nothing of the whole.
            if (!IsText(*piece, target) || !TakeProperty(*piece, text))
                return NotHeld(text);
        }
    }

    xcb_connection_t* c_;
    const SelectionWait& wait_;
    uint32_t time_;
    const char* form_;
    std::array<xcb_atom_t, kAtoms> atoms_{};
    xcb_window_t window_ = XCB_NONE;
    bool silent_ = false;
};

} // namespace

// False only when the server answered that the selection has no owner. A failed connection, atom
// or reply leaves the answer true.
bool X11SelectionOwned(const char* selection, const char* display)
{
    xcb_connection_t* c = xcb_connect(display && *display ? display : nullptr, nullptr);
    bool owned = true;
    if (!xcb_connection_has_error(c)) {
        const auto atom = Take(xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(selection)), selection), nullptr));
        if (atom) {
            const auto owner = Take(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr));
            owned = !owner || owner->owner != XCB_NONE;
        }
    }
    xcb_disconnect(c);
    return owned;
}

// `silent` is written only once a connection was made; on Unavailable from a failed connection it
// keeps the caller's value.
SelectionRead ReadX11Selection(const char* selection, SpecimenMemory::IncomingText& text,
                               const SelectionWait& wait, const char* display, uint32_t time,
                               const char* form, bool* silent)
{
    xcb_connection_t* c = xcb_connect(display && *display ? display : nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        // xcb_connect returns an object even on failure, and it has to be released too. From the
        // next step on, Transfer does that.
        xcb_disconnect(c);
        return SelectionRead::Unavailable;
    }
    Transfer transfer(c, wait, time, form);
    const SelectionRead read = transfer.Read(selection, text);
    if (silent)
        *silent = transfer.Silent();
    return read;
}
#endif
