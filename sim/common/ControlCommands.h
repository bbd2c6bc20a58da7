/*
 * Lists the control words as data: each row pairs a usage text with a one-line explanation and a
 * bit mask of the simulators that take it. Nothing is dispatched from here. A library runs a line
 * through its own handler map, and SimControl.cpp turns to this table when a handler refuses its
 * arguments, to quote the matching usage. A command therefore lives in two places, its row and its
 * handler, and a change to one calls for the same change in the other.
 */
#pragma once
// The lines a simulator library's control channel takes, for the libraries
// and for simctl's help. Each library answers a line with "ok" (a call log
// comes before it), or "error: ..." for a line it does not take.
#include <cstdint>

namespace sim {

// Which simulators take a command: the vendor libraries, then serialsim's
// three serial instruments.
enum Libraries : uint32_t {
    // One bit per library, so a row can name several by OR. AllLibraries is 1+2+4+8+16 = 31 and
    // I1Family is 1+2 = 3; a new vendor library needs a free bit and a new value for AllLibraries.
    I1Pro = 1, I1Pro3 = 2, Myiro = 4, Exact = 8, FD7 = 16, AllLibraries = 31, I1Family = 3,
    // AllSerial is 32+64+128 = 224 and shares no bit with AllLibraries, which lets both groups
    // have their own row for a word such as target or unplug.
    PhotoResearch = 32, Spectrolino = 64, ColorEye = 128, AllSerial = 224
};

struct ControlCommand {
    // UsageOf compares this text with the typed word: it has to be the word alone or the word
    // followed by one space, or the row is missed when a usage error is answered.
    const char* Usage;  // the command word and its arguments
    const char* Does;
    uint32_t Takes;     // Libraries
};

// A word may have several rows. For the FD-7 (16) both press rows match, as 31 & 16 and 16 & 16
// are nonzero, and its usage shows both forms joined by a bar; the eXact (8) gets the first one
// only.
inline constexpr ControlCommand kControlCommands[] = {
    {"press", "press the instrument's button", AllLibraries},
    {"press <word>", "FD-7: set only this button-status word (1 reflective and calibration, 0 light)", FD7},
    {"target <nothing|white|lightbox|sample|light|display> [variant]",
     "place what the instrument measures; sample variants 0-3 differ in colour, light 1 is a white LED",
     AllLibraries},
    {"display <red> <green> <blue>", "the colour the display shows, each 0 to 1; the display becomes the target",
     AllLibraries},
    {"noise <on|off>", "small reading-to-reading variation (on at start)", AllLibraries},
    {"factor <f>", "scale the next reading by f (one factor per reading, queued)", AllLibraries},
    {"fail <function|any> <n> <code>", "the n-th call of the function from now fails with the code", AllLibraries},
    {"unplug", "the instrument goes away: its calls fail as an unplugged one's", AllLibraries},
    {"replug", "the instrument is back, closed and uncalibrated; connect it again", AllLibraries},
    {"log", "print the calls the application made", AllLibraries},
    {"clearlog", "forget the calls made so far", AllLibraries},
    {"reset", "everything as when the library was loaded", AllLibraries},
    {"devices <n> <type>", "n instruments of the type (i1Pro, i1Pro3(LA), i1Pro3(SA), ...)", I1Family},
    {"adddevices <n> <type>", "n more instruments of the type", I1Family},
    {"option <device> <key> <value>", "set an instrument's option", I1Family},
    {"option <key> <value>", "set an instrument option", Exact},
    {"samples <n>", "report n available samples whatever was measured (-1: as measured)", I1Family},
    {"flashes <n>", "samples a flash recognition leaves", I1Family},
    {"stored <n>", "samples a spot trigger leaves", I1Family},
    {"sets <n>", "spectral sets per reading", Exact},
    {"present <on|off>", "whether an instrument is attached at all", Exact | FD7},
    {"model <n>", "the model number the instrument reports", FD7},
    {"ports <n>", "instruments on the USB ports", Myiro},
    {"event <n>", "send a device event to the application", Myiro},
    {"eventthread <on|off>", "deliver events from the library's own thread", Myiro},
    {"outcome <3|4|0>", "how later measurements end: 3 completed, 4 failed, 0 no event", Myiro},
    {"failnext", "the next measurement fails", Myiro},
    {"samplecount <n>", "report n values per reading (-1: as measured)", Myiro},
    {"button", "press the instrument's button", AllSerial},
    {"target <level>", "the level of what is measured (0.5 at start)", AllSerial},
    {"accessory <MS-75|CR-70|MS-2.5X>", "the accessory in use; CR-70 measures a light source", PhotoResearch},
    {"light <A|D65|LED>", "the light source a CR accessory sees", PhotoResearch},
    {"increment <nm>", "the reading's step", PhotoResearch},
    {"end <nm>", "the reading's last wavelength", PhotoResearch},
    {"status <code>", "the status a misbehaving reading reports", PhotoResearch},
    {"stored <name> <count> <accessory>", "a measurement file in the instrument", PhotoResearch},
    {"filter <code>", "the filter code the instrument reports (1 none, 2 polarizer, 3 D65, 5 UV-cut)",
     Spectrolino},
    {"misbehave <none|never|split|error|range|garbled|cut>",
     "answer badly in the way named (cut: every reply short of its last byte)", AllSerial},
    {"unplug", "the pseudo-terminal goes away as an unplugged USB-serial adapter does", AllSerial},
    {"replug", "a device again; its path follows the \"ok\"", AllSerial},
};

} // namespace sim
