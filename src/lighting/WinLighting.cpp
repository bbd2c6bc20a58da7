#include "lighting/WinLighting.h"

namespace {
QPointer<WinLighting> gInstance;
}

WinLighting* WinLighting::Instance()
{
    if (!gInstance)
        gInstance = new WinLighting;
    return gInstance.data();
}

WinLighting::WinLighting() : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinLighting"));
    setWindowTitle(QStringLiteral("Lighting"));
    SetContentSize(1000, 700, true);
}

QString WinLighting::ProcessCopyString() { return QString(); }

void WinLighting::ProcessPasteString(const QString&) {}
