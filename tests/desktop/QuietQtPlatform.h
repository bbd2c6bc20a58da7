#pragma once
// The platform the application runs on, its messages kept instead of shown,
// and the Paste entry of a text control's context menu.
#include "ui/QtPlatform.h"

#include <QCoreApplication>
#include <QMenu>
#include <QTimer>

#include <string>
#include <vector>

class QuietQtPlatform : public QtPlatform {
public:
    void MsgBox(const std::string& text) override { Messages.push_back(text); }
    MsgButton ShowMessageDialog(const MessageDialog& dialog) override
    {
        Messages.push_back(dialog.Message);
        return MsgButton::Cancel;
    }
    std::vector<std::string> Messages;
};

inline QAction* PasteOf(QMenu* menu)
{
    for (QAction* a : menu->actions())
        if (a->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste")))
            return a;
    return nullptr;
}

// Work of ours due while a read waits: a queued call and a 0 ms timer, each
// to be seen once the loop runs again and never inside the read.
struct OurWorkDue {
    bool queued = false;
    int ticks = 0;
    QTimer timer;
    OurWorkDue()
    {
        QMetaObject::invokeMethod(
            &timer, [this] { queued = true; }, Qt::QueuedConnection);
        QObject::connect(&timer, &QTimer::timeout, [this] { ++ticks; });
        timer.start(0);
    }
};
