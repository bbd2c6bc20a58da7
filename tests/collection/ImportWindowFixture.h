#pragma once
// A collection window fixture with a folder of its own for the files a test
// imports, and the import as the import command runs it.
#include "WinCollectionFixture.h"
#include "support/Files.h"

#include <QApplication>
#include <QPointer>

#include <filesystem>
#include <string>
#include <unistd.h>

class ImportWindowTest : public CollectionWindowTest {
protected:
    void SetUp() override
    {
        CollectionWindowTest::SetUp();
        dir = std::filesystem::temp_directory_path()
              / ("vantorel_import_" + std::to_string(::getpid()) + "_"
                 + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        CollectionWindowTest::TearDown();
        std::filesystem::remove_all(dir);
    }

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

    std::filesystem::path dir;
};
