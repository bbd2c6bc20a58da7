#pragma once
// A collection window fixture with a folder of its own for the files a test
// imports, and the import as the import command runs it.
#include "WinCollectionFixture.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QPointer>

#include <filesystem>
#include <string>
#include <unistd.h>

class ImportWindowTest : public CollectionWindowTest {
protected:
    // A window titled `name` that imports `text` from a file of that name
    // with `import`. The window may be gone when nothing was read.
    QPointer<WinCollection> ImportInto(const std::string& name, const std::string& text, void (WinCollection::*import)())
    {
        const std::filesystem::path file = dir / name;
        Put(file, text);
        // Watched before the import, which may close and delete the window.
        QPointer<WinCollection> w = NewWindow(QString::fromStdString(name));
        w->show();
        w->Session().SetFile(file.string());
        (w->*import)();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w;
    }

    TempFolder temp{"import"};
    std::filesystem::path dir = temp.Path();
};
