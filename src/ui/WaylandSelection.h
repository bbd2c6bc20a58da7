#pragma once
// Another program's text from the Wayland clipboard, read over a connection
// of our own into one array, counted as it comes: Qt's Wayland plugin reads
// an offer whole into an array it grows by copying (twice the text at its
// height), handling no event meanwhile. A compositor hands the clipboard
// only to the client with the keyboard, so a surface of ours, one
// transparent pixel, takes it for the read; Esc there gives the read up.
// The read lies in a module of ours (WaylandReadModule.h), loaded at the
// first read, so that only a program on Wayland loads libwayland-client.
#include "specimen/PasteMemory.h"
#include "ui/ForeignSelection.h"

// Reads the clipboard as text/plain;charset=utf-8, else UTF8_STRING,
// text/plain, TEXT or STRING (Latin-1), as its owner offers them, or only as
// `form` where one is named ("text/html"). Unavailable where there is no
// Wayland display, the compositor lacks what the read needs, or it does not
// give our surface the keyboard soon, or the module cannot be loaded:
// nothing was read.
SelectionRead ReadWaylandSelection(SpecimenMemory::IncomingText& text, const SelectionWait& wait,
                                   const char* form = nullptr);
