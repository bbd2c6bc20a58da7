#include "difference/WinDifference.h"

namespace {
QPointer<WinDifference> gInstance;
}

WinDifference* WinDifference::Instance()
{
    if (!gInstance)
        gInstance = new WinDifference;
    return gInstance.data();
}

WinDifference::WinDifference() : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinDifference"));
    setWindowTitle(QStringLiteral("Difference"));
    SetContentSize(1000, 700, true);
}

QString WinDifference::ProcessCopyString() { return QString(); }

void WinDifference::ProcessPasteString(const QString&) {}
