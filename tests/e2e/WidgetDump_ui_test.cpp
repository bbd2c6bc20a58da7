// Every window opened as the user opens it, written as text. Set
// VANTOREL_WIDGET_DUMP to a file name to keep the text: comparing it between
// two builds shows whether a change moved, renamed or reworded any widget.
#include "support/AllWindows.h"
#include "app/OnTheApplication.h"
#include "support/AppWindowTest.h"
#include "support/WidgetDump.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class WidgetDump : public OnTheApplication<AppWindowTest> {
protected:
    void TearDown() override
    {
        DeleteAllWindows();
        OnTheApplication::TearDown();
    }
};

TEST_F(WidgetDump, EveryWindowIsWrittenWithItsWidgets)
{
    application->Event_Open();
    WinCollection* collection = application->NewCollectionWindow();
    const std::vector<QWidget*> windows = ShowAllWindows(collection);
    QApplication::processEvents();
    QString all;
    for (QWidget* w : windows) {
        ASSERT_NE(w, nullptr);
        const QString text = DumpWindow(w);
        // The window's own line comes first, with its class.
        EXPECT_TRUE(text.startsWith(w->objectName() + " " + w->metaObject()->className())) << text.left(200).toStdString();
        all += text;
    }
    if (const char* path = std::getenv("VANTOREL_WIDGET_DUMP")) {
        QFile file(QString::fromLocal8Bit(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(all.toUtf8());
    }
}

} // namespace
