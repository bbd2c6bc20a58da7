#pragma once
// Another program's text from an X11 selection (CLIPBOARD or PRIMARY), read
// over a connection of our own into one array, counted as it comes: Qt's
// clipboard would make a QString of it and a UTF-8 copy of that before a
// paste could count it.
#include "specimen/PasteMemory.h"

#include <cstdint>
#include <functional>
#include <string>

enum class X11SelectionRead {
    Unavailable, // no X11 display to read from
    Empty,       // no owner, no text offered, or the owner stopped answering
    Read,        // `text` holds it
    TooLarge,    // the text could not be held: nothing is
    Abandoned,   // the wait was given up (`meanwhile` said so): nothing is held
};

struct X11SelectionWait {
    // The clock the time limit is taken from, in ticks of 1/60 s.
    std::function<int64_t()> ticks;
    // Called while waiting for the owner: keeps the windows answering; false
    // gives the read up.
    std::function<bool()> meanwhile;
    // How long the owner may leave us without a reply or the next piece.
    int64_t limitTicks = 5 * 60;
};

// Reads the selection named `selection` ("CLIPBOARD", "PRIMARY") as
// UTF8_STRING, else text/plain;charset=utf-8, else STRING (Latin-1), as its
// owner offers them, INCR transfers included. `display`: an X11 display
// name, nullptr for DISPLAY's; `time`: the server time of the input that
// asked (0: the current time, for a read no input asked for); `form`: one
// other form to read instead of the text ("text/html"), of that type only.
X11SelectionRead ReadX11Selection(const char* selection, SpecimenMemory::IncomingText& text,
                                  const X11SelectionWait& wait, const char* display = nullptr, uint32_t time = 0,
                                  const char* form = nullptr);

// The name of the display an Xlib `Display*` was opened on ("" without one).
std::string X11DisplayName(void* xlibDisplay);
