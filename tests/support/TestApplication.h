#pragma once
// What the running application gives the windows, for window tests that link
// no application: fresh running settings, the file types, the window registry,
// the menu bar with this object as the commands' last target, and collection
// windows made, opened and closed the application's way (with no palette, new
// windows cascade from the screen's left edge, as the application's do then).
#include "collection/CollectionWindows.h"
#include "support/RunningSettings.h"
#include "ui/FileTypes.h"
#include "ui/MenuBar1.h"
#include "ui/WindowRegistry.h"

#include <QString>

class QWidget;
class WinCollection;

class TestApplication : public RunningSettings {
public:
    TestApplication()
    {
        SetCollectionWindowFactory({[this](const QString& title) { return NewCollectionWindow(title); },
                                    [this](const QString& path, const QString& title) {
                                        return OpenDocumentInNewWindow(path, title);
                                    },
                                    [](QWidget* w) { CloseWithWindowMenuEntry(w); }});
        InitializeFileTypes();
        windowRegistry().install();
        MenuBar1::Instance();
        MenuBar1::SetApplicationTarget(this);
    }
    ~TestApplication() override
    {
        if (appState() == this) {
            MenuBar1::SetApplicationTarget(nullptr);
            SetCollectionWindowFactory({});
        }
    }

    WinCollection* NewCollectionWindow(const QString& title = QString())
    {
        return MakeCollectionWindow(mWinID, 0, title);
    }
    WinCollection* OpenDocumentInNewWindow(const QString& path, const QString& title)
    {
        return MakeDocumentWindow(mWinID, 0, path, title);
    }
    void CloseThisWindow(QWidget* w) { CloseWithWindowMenuEntry(w); }
    // The current collection: the front-most visible collection window, or null.
    static WinCollection* GetFrontDocWindow() { return FrontCollection(); }
};
