#include "search/WinSearch.h"

namespace {
QPointer<WinSearch> gInstance;
}

WinSearch* WinSearch::Instance()
{
    if (!gInstance)
        gInstance = new WinSearch;
    return gInstance.data();
}

WinSearch::WinSearch() : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinSearch"));
    setWindowTitle(QStringLiteral("Search"));
    SetContentSize(1000, 700, true);
}

void WinSearch::ProcessPasteString(const QString&) {}
