#include "measure/WinMeasSpecEmisMon.h"

namespace {
QPointer<WinMeasSpecEmisMon> gInstance;
}

WinMeasSpecEmisMon* WinMeasSpecEmisMon::Instance()
{
    if (!gInstance)
        gInstance = new WinMeasSpecEmisMon;
    return gInstance.data();
}

WinMeasSpecEmisMon::WinMeasSpecEmisMon() : AppWindow(Qt::Tool)
{
    setObjectName(QStringLiteral("WinMeasSpecEmisMon"));
    setWindowTitle(QStringLiteral("Measure Monitor Specimens"));
    SetContentSize(420, 360, true);
}
