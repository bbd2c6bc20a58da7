#include "dialogs/WinImportPRxxx.h"

namespace {
QPointer<WinImportPRxxx> gInstance;
}

WinImportPRxxx* WinImportPRxxx::Instance()
{
    if (!gInstance)
        gInstance = new WinImportPRxxx;
    return gInstance.data();
}

WinImportPRxxx::WinImportPRxxx() : AppWindow(Qt::Tool)
{
    setObjectName(QStringLiteral("WinImportPRxxx"));
    setWindowTitle(QStringLiteral("Import PR-xxx"));
    SetContentSize(480, 360, true);
}
