#include "charts/WinDefineChart.h"

#include <QKeyEvent>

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
    SetContentSize(400, 240, true);
}

bool WinDefineChart::_FileClose_Action()
{
    close();
    return true;
}

void WinDefineChart::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    AppWindow::keyPressEvent(event);
}
