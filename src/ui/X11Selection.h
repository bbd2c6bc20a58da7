#pragma once
// Another program's text from an X11 selection (CLIPBOARD or PRIMARY), read
// over a connection of our own into one array, counted as it comes: Qt's
// clipboard would make a QString of it and a UTF-8 copy of that before a
// paste could count it.
#include "specimen/PasteMemory.h"
#include "ui/ForeignSelection.h"

#include <cstdint>
#include <string>

// Reads the selection named `selection` ("CLIPBOARD", "PRIMARY") as
// UTF8_STRING, else text/plain;charset=utf-8, else STRING (Latin-1), as its
// owner offers them, INCR transfers included. `display`: an X11 display
// name, nullptr for DISPLAY's; `time`: the server time of the input that
// asked (0: the current time, for a read no input asked for); `form`: one
// other form to read instead of the text ("text/html"), of that type only;
// `silent`, where given, is told whether the owner left the read unanswered
// past the wait's limit (an Empty read).
SelectionRead ReadX11Selection(const char* selection, SpecimenMemory::IncomingText& text,
                               const SelectionWait& wait, const char* display = nullptr, uint32_t time = 0,
                               const char* form = nullptr, bool* silent = nullptr);

// Whether the selection named `selection` has an owner, asked of the X
// server alone over a connection of our own (true where it cannot be asked).
bool X11SelectionOwned(const char* selection, const char* display = nullptr);

// The name of the display an Xlib `Display*` was opened on ("" without one).
std::string X11DisplayName(void* xlibDisplay);
