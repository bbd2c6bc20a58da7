#pragma once
// The manual window: shows "Vantorel 5 Manual.pdf" from the application's folder.
#include "ui/AppWindow.h"

#include <QTextBrowser>

// The manual viewer; Edit Copy and Select All act on its text.
class HelpViewer : public QTextBrowser {
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;
    Q_INVOKABLE bool _EditCopy_Action()
    {
        copy();
        return true;
    }
    Q_INVOKABLE bool _EditSelectAll_Action()
    {
        selectAll();
        return true;
    }
};

class WinHelp : public AppWindow {
    Q_OBJECT
public:
    static constexpr const char* ManualName = "Vantorel 5 Manual.pdf";

    // The open help window, or a new one.
    static WinHelp* Instance();

    HelpViewer* HTMLViewer1 = nullptr;

    // Looks for the manual and hands it to the desktop's PDF viewer.
    void Event_Open();
    // The manual's path when it exists beside the application, else empty.
    static QString ManualPath();

private:
    WinHelp();
};
