#include "calculator/WinCalculate.h"

namespace {
QPointer<WinCalculate> gInstance;
}

WinCalculate* WinCalculate::Instance()
{
    if (!gInstance)
        gInstance = new WinCalculate;
    return gInstance.data();
}

WinCalculate::WinCalculate() : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinCalculate"));
    setWindowTitle(QStringLiteral("Calculate"));
    SetContentSize(900, 600, true);
}

QString WinCalculate::ProcessCopyString() { return QString(); }

void WinCalculate::ProcessPasteString(const QString&) {}
