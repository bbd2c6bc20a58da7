#pragma once
// The About window: the application's name, version and purpose.
#include "ui/AppWindow.h"

class QLabel;

class WinAbout : public AppWindow {
    Q_OBJECT
public:
    // The open About window, or a new one.
    static WinAbout* Instance();
    // The About window, made hidden where there is none: prepared at the
    // start without ever reaching the screen.
    static WinAbout* Prepared();

    QLabel* StaticText1 = nullptr;
    QLabel* TxtVersion = nullptr;
    QLabel* StaticText4 = nullptr;
    QLabel* StaticText2 = nullptr;

    void Event_Open();

private:
    WinAbout();
};
