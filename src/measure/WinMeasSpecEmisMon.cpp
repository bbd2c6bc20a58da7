#include "measure/WinMeasSpecEmisMon.h"

#include <QPointer>

namespace {
QPointer<WinMeasSpecEmisMon> gInstance;
}

WinMeasSpecEmisMon* WinMeasSpecEmisMon::Instance()
{
    if (!gInstance)
        new WinMeasSpecEmisMon;
    return gInstance.data();
}

WinMeasSpecEmisMon* WinMeasSpecEmisMon::Existing() { return gInstance.data(); }

WinMeasSpecEmisMon::WinMeasSpecEmisMon()
{
    gInstance = this;
    setObjectName(QStringLiteral("WinMeasSpecEmisMon"));
    setWindowTitle(QStringLiteral("Measure Monitor Specimens"));
    SetContentSize(420, 360, true);
}
