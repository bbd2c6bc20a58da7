#include "measure/WinMeasSpecRefl.h"

namespace {
QPointer<WinMeasSpecRefl> gInstance;
}

WinMeasSpecRefl* WinMeasSpecRefl::Instance()
{
    if (!gInstance)
        gInstance = new WinMeasSpecRefl;
    return gInstance.data();
}

WinMeasSpecRefl::WinMeasSpecRefl() : AppWindow(Qt::Tool)
{
    setObjectName(QStringLiteral("WinMeasSpecRefl"));
    setWindowTitle(QStringLiteral("Measure Reflective Specimens"));
    SetContentSize(420, 360, true);
}
