#include "preferences/WinPreferences.h"
#include "app/App.h"

#include <QCloseEvent>

namespace {
QPointer<WinPreferences> gInstance;
}

WinPreferences* WinPreferences::Instance()
{
    if (!gInstance)
        gInstance = new WinPreferences;
    return gInstance.data();
}

WinPreferences::WinPreferences() : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinPreferences"));
    setWindowTitle(QStringLiteral("Preferences"));
    SetContentSize(800, 600, true);
}

void WinPreferences::closeEvent(QCloseEvent* event)
{
    if (App* a = app())
        a->Save_Preferences();
    AppWindow::closeEvent(event);
}
