#pragma once
// The platform the application runs on, its messages kept instead of shown,
// and the Paste entry of a text control's context menu.
#include "ui/QtPlatform.h"

#include <QCoreApplication>
#include <QMenu>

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
