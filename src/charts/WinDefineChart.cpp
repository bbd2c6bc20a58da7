#include "charts/WinDefineChart.h"

namespace {
QPointer<WinDefineChart> gInstance;
}

WinDefineChart* WinDefineChart::Instance()
{
    if (!gInstance)
        gInstance = new WinDefineChart;
    return gInstance.data();
}

WinDefineChart::WinDefineChart() : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinDefineChart"));
    setWindowTitle(QStringLiteral("Define Chart"));
    setWindowModality(Qt::ApplicationModal);
    SetContentSize(400, 240, true);
}
