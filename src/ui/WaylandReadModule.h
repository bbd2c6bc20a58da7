#pragma once
// Between the program and its Wayland read, a module of its own
// (WaylandReadModule.cpp) that links libwayland-client: loaded only where
// the platform is Wayland, so that a start on X11 does not load the library.
// The two come from one build; the module calls back only through `WaylandText`.
#include "ui/ForeignSelection.h"

#include <string_view>

// The text being read, as the module sees it.
class WaylandText {
public:
    // More of the text; Latin-1 bytes where `latin1`. False where it cannot be held.
    virtual bool Append(std::string_view more, bool latin1) = 0;
    // The text cannot be held: nothing is.
    virtual bool Refused() const = 0;
    // Everything wanted has come.
    virtual bool Complete() const = 0;
    // Some of the text came.
    virtual bool Received() const = 0;
    virtual void Clear() = 0;

protected:
    ~WaylandText() = default;
};

// The module's one entry: reads as ReadWaylandSelection says, the primary
// selection where `primary` is not 0, giving a SelectionRead as an int.
using WaylandReadEntry = int (*)(WaylandText* text, const SelectionWait* wait, const char* form, int primary);
#define VANTOREL_WAYLAND_READ_ENTRY "vantorel_wayland_read_2"
