#include "dialogs/WinMakeImageFromSpecimens.h"

namespace {
QPointer<WinMakeImageFromSpecimens> gInstance;
}

WinMakeImageFromSpecimens* WinMakeImageFromSpecimens::Instance()
{
    if (!gInstance)
        gInstance = new WinMakeImageFromSpecimens;
    return gInstance.data();
}

WinMakeImageFromSpecimens::WinMakeImageFromSpecimens() : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinMakeImageFromSpecimens"));
    setWindowTitle(QStringLiteral("Make Chart Image from Specimens"));
    SetContentSize(600, 400, true);
}
