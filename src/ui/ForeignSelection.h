#pragma once
// Another program's text read over a window-system connection of our own,
// whatever the window system: what came of the read, and how it waits.
#include <cstdint>
#include <functional>

enum class SelectionRead {
    Unavailable, // this window system cannot be read so: the platform's own read is left
    Empty,       // no owner, no text offered, or the owner stopped answering
    Read,        // `text` holds it
    TooLarge,    // the text could not be held: nothing is
    Abandoned,   // the wait was given up (`meanwhile` said so, or Esc): nothing is held
};

struct SelectionWait {
    // The clock the time limit is taken from, in ticks of 1/60 s.
    std::function<int64_t()> ticks;
    // Called while waiting for the owner: keeps the windows answering; false
    // gives the read up.
    std::function<bool()> meanwhile;
    // How long the owner may leave us without a reply or the next bytes.
    int64_t limitTicks = 5 * 60;
};
