#include "measure/WinMeasSpecEmis.h"

#include <QPointer>

namespace {
QPointer<WinMeasSpecEmis> gInstance;
}

WinMeasSpecEmis* WinMeasSpecEmis::Instance()
{
    if (!gInstance)
        new WinMeasSpecEmis;
    return gInstance.data();
}

WinMeasSpecEmis* WinMeasSpecEmis::Existing() { return gInstance.data(); }

WinMeasSpecEmis::WinMeasSpecEmis()
{
    gInstance = this;
    setObjectName(QStringLiteral("WinMeasSpecEmis"));
    setWindowTitle(QStringLiteral("Measure Light Specimens"));
    SetContentSize(420, 360, true);
}
