#pragma once
// Between the help window and its viewer, a module of its own
// (HelpViewer.cpp) that links Qt's PDF libraries: loaded at the first help
// window, so that a start does not load and relocate them. The two come from
// one build and share Qt's libraries, so a widget crosses; each calls the
// other only through these classes.
#include <string>

class HelpViewer;
class QString;
class QWidget;

// What the viewer asks of the program.
class HelpHost {
public:
    virtual void SetClipboardText(const std::string& text) = 0;

protected:
    ~HelpHost() = default;
};

// The viewer as the window holds it; its widget is the window's child.
class HelpPages {
public:
    virtual QWidget* Widget() = 0;
    virtual HelpViewer* Viewer() = 0;
    // Shows the PDF at `path`; false, and the viewer left empty, when it
    // cannot be read.
    virtual bool Load(const QString& path) = 0;

protected:
    ~HelpPages() = default;
};

// The module's one entry: a new viewer, a child of `parent`, which copies
// through `host` (kept for the viewer's life).
using HelpViewerEntry = HelpPages* (*)(QWidget* parent, HelpHost* host);
#define VANTOREL_HELP_VIEWER_ENTRY "vantorel_help_viewer_1"
