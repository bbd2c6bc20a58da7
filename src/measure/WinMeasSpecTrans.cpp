#include "measure/WinMeasSpecTrans.h"

namespace {
QPointer<WinMeasSpecTrans> gInstance;
}

WinMeasSpecTrans* WinMeasSpecTrans::Instance()
{
    if (!gInstance)
        gInstance = new WinMeasSpecTrans;
    return gInstance.data();
}

WinMeasSpecTrans::WinMeasSpecTrans() : AppWindow(Qt::Tool)
{
    setObjectName(QStringLiteral("WinMeasSpecTrans"));
    setWindowTitle(QStringLiteral("Measure Transmissive Specimens"));
    SetContentSize(420, 360, true);
}
