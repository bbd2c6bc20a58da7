#pragma once
// Another program's text from the Wayland clipboard, read over a connection
// of our own into one array, counted as it comes: Qt's Wayland plugin reads
// an offer whole into an array it grows by copying (twice the text at its
// height), handling no event meanwhile. A compositor tells only the client
// with the keyboard what the clipboard (or the primary selection) offers, so
// a surface of ours, one transparent pixel, takes the keyboard until the
// offer is known and asked for; Esc there, or later in the application's
// windows, gives the read up.
// The read lies in a module of ours (WaylandReadModule.h), loaded at the
// first read, so that only a program on Wayland loads libwayland-client.
#include "specimen/PasteMemory.h"
#include "ui/ForeignSelection.h"

// Reads the clipboard as text/plain;charset=utf-8, else UTF8_STRING,
// text/plain, TEXT or STRING (Latin-1), as its owner offers them, or only as
// `form` where one is named ("text/html"); the primary selection's offer
// where `primary`. Unavailable where there is no Wayland display, the
// compositor lacks what the read needs (a primary selection, say), or it
// does not give our surface the keyboard soon, or the module cannot be
// loaded: nothing was read.
SelectionRead ReadWaylandSelection(SpecimenMemory::IncomingText& text, const SelectionWait& wait,
                                   const char* form = nullptr, bool primary = false);
