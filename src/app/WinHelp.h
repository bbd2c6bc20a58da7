#pragma once
// The manual window: shows "Vantorel 5 Manual.pdf" inside its own viewer,
// which the help module makes (app/HelpModule.h).
#include "ui/AppWindow.h"

#include <QString>

class HelpPages;
class HelpViewer;
class QLabel;

class WinHelp : public AppWindow {
    Q_OBJECT
public:
    static constexpr const char* ManualName = "Vantorel 5 Manual.pdf";

    // The open help window, or a new one.
    static WinHelp* Instance();

    // The viewer, none where its module could not be loaded: then
    // Unavailable says why in the window.
    HelpViewer* HTMLViewer1 = nullptr;
    QLabel* Unavailable = nullptr;

    // Looks for the manual and loads it into the viewer; none leaves it empty.
    void Event_Open();
    // Where the manual is: beside the program (a build tree), else in the
    // installed data folder; empty when it is in neither.
    static QString ManualPath();

private:
    WinHelp();

    HelpPages* pages_ = nullptr;
};
