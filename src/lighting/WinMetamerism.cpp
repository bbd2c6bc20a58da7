#include "lighting/WinMetamerism.h"

namespace {
QPointer<WinMetamerism> gInstance;
}

WinMetamerism* WinMetamerism::Instance()
{
    if (!gInstance)
        gInstance = new WinMetamerism;
    return gInstance.data();
}

WinMetamerism::WinMetamerism() : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinMetamerism"));
    setWindowTitle(QStringLiteral("Metamerism and Color Inconstancy"));
    SetContentSize(800, 600, true);
}
