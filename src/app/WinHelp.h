#pragma once
// The manual window: shows "Vantorel 5 Manual.pdf" from the application's folder.
#include "app/AppWindow.h"

class QTextBrowser;

class WinHelp : public AppWindow {
    Q_OBJECT
public:
    static constexpr const char* ManualName = "Vantorel 5 Manual.pdf";

    // The open help window, or a new one.
    static WinHelp* Instance();

    QTextBrowser* HTMLViewer1 = nullptr;

    // Looks for the manual and hands it to the desktop's PDF viewer.
    void Event_Open();
    // The manual's path when it exists beside the application, else empty.
    static QString ManualPath();

private:
    WinHelp();
};
