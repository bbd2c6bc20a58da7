#include "measure/WinMeasSpecEmis.h"

namespace {
QPointer<WinMeasSpecEmis> gInstance;
}

WinMeasSpecEmis* WinMeasSpecEmis::Instance()
{
    if (!gInstance)
        gInstance = new WinMeasSpecEmis;
    return gInstance.data();
}

WinMeasSpecEmis::WinMeasSpecEmis() : AppWindow(Qt::Tool)
{
    setObjectName(QStringLiteral("WinMeasSpecEmis"));
    setWindowTitle(QStringLiteral("Measure Light Specimens"));
    SetContentSize(420, 360, true);
}
