#include "instruments/WinInstrument.h"

namespace {
QPointer<WinInstrument> gInstance;
}

WinInstrument* WinInstrument::Instance()
{
    if (!gInstance)
        gInstance = new WinInstrument;
    return gInstance.data();
}

WinInstrument::WinInstrument() : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinInstrument"));
    setWindowTitle(QStringLiteral("Instrument Connection"));
    SetContentSize(560, 420, true);
}
