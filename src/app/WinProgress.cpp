/*
 * Keeps a single small progress window that stays on top, made and shown at the first request and
 * handed out again afterwards.
 */
#include "app/WinProgress.h"

#include <QLabel>
#include <QProgressBar>

namespace {
// A QPointer turns null when the window is destroyed, so the next Instance call makes a new one
// instead of returning a dangling pointer.
QPointer<WinProgress> gWinProgress;
}

WinProgress* WinProgress::Instance()
{
    if (!gWinProgress) {
        gWinProgress = new WinProgress;
        gWinProgress->show();
    }
    return gWinProgress.data();
}

WinProgress::WinProgress()
    : AppWindow(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::WindowMinimizeButtonHint,
                false)
{
    setObjectName(QStringLiteral("WinProgress"));
    setWindowTitle(QStringLiteral("Progress"));
    Content()->setAutoFillBackground(true);
    QPalette pal = Content()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Content()->setPalette(pal);
    // The children are placed by hand to fit: 20 + 250 + 20 gives the width of 290, and the bar's
    // 44 + 12 with 20 below gives the height of 76.
    SetContentSize(290, 76, false);

    TxtMessage = new QLabel(QStringLiteral("Message"), Content());
    TxtMessage->setObjectName(QStringLiteral("TxtMessage"));
    TxtMessage->setGeometry(20, 14, 250, 20);
    QFont font = TxtMessage->font();
    font.setPixelSize(11);
    TxtMessage->setFont(font);

    ProgressBar1 = new QProgressBar(Content());
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(20, 44, 250, 12);
    // Values given to the bar are percentages, from 0 to 100.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
}
