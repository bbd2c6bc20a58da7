/*
 * Hands out one shared window through a QPointer, which clears itself when the window is
 * destroyed, so the next request builds a new one.
 */
#include "graph/WinGraph2D.h"

namespace {
QPointer<WinGraph2D> gInstance;
}

WinGraph2D* WinGraph2D::Instance()
{
    if (!gInstance)
        gInstance = new WinGraph2D;
    return gInstance.data();
}

WinGraph2D::WinGraph2D() : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinGraph2D"));
    setWindowTitle(QStringLiteral("Graph 2D"));
    SetContentSize(1000, 700, true);
}

QString WinGraph2D::ProcessCopyString() { return QString(); }

void WinGraph2D::ProcessPasteString(const QString&) {}
