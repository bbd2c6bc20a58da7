// A long session gives back what each closed document held: opening a large
// document (read on the reader's threads), Select All, Copy and Close, again
// and again, leaves the process no larger after any close than after the
// first.
#include "app/App.h"
#include "ChartCollection.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/WinCollection.h"
#include "common/FreedMemory.h"
#include "common/Sanitizers.h"
#include "graph/Graph2D.h"
#include "support/AllWindows.h"
#include "support/OwnProcess.h"
#include "support/TempFolder.h"
#include "testing/RecordingPlatform.h"

#include <QApplication>
#include <QEvent>

#include <malloc.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr char kAlone[] = "VANTOREL_MEMORY_TEST_ALONE";

double HeapInUseMegabytes()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / 1e6;
}

// Opens a document of `reflective` specimens in a window `cycles` times,
// with Select All, Copy and Close each time, and gives `measure` after
// each close.
void OpenCopyCloseCycles(int reflective, int cycles, double (*measure)(), std::vector<double>& afterClose)
{
    RecordingPlatform rec;
    setPlatform(&rec);
    TempFolder folder;
    const std::string path = (folder / "chart.vantorel").string();
    ChartCollection::Options options;
    options.Reflective = reflective;
    options.Emissive = 0;
    std::string error;
    ASSERT_TRUE(ChartCollection::SaveDocument(path, options, error)) << error;
    {
        App application;
        application.Event_Open();
        for (int cycle = 0; cycle < cycles; ++cycle) {
            WinCollection* w = application.OpenDocumentInNewWindow(QString::fromStdString(path), "Chart");
            ASSERT_NE(w, nullptr);
            w->resize(1200, 800);
            w->show();
            QApplication::processEvents();
            w->LstId->selectAll();
            QApplication::processEvents();
            w->SpectrumGraph->WaitForPicture();
            w->LstId->_EditCopy_Action();
            w->ResetListModified();
            ASSERT_TRUE(w->close());
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The pages go back once the event loop comes round after the close.
            for (int pass = 0; pass < 3; ++pass)
                QApplication::processEvents();
            afterClose.push_back(measure());
        }
        DeleteAllWindows();
        QApplication::processEvents();
    }
    setPlatform(nullptr);
}

} // namespace

// Measured in a process of its own: what earlier tests left would count.
TEST(AppMemory, TwelveOpenCopyCloseCyclesStayWithinSixteenMegabytesOfTheFirstClose)
{
#if defined(VANTOREL_ASAN)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
#endif
    if (!qEnvironmentVariableIsSet(kAlone)) {
        ExpectPassesInAProcessOfItsOwn({{kAlone, "1"}});
        return;
    }
    std::vector<double> afterClose;
    OpenCopyCloseCycles(10000, 12, ResidentMegabytes, afterClose);
    // Kept by the reader's threads' heaps, the last close stood about 55 MB
    // above the first here; given back, 6 to 8 alone and up to 11 on a
    // loaded machine. What stays is the heap's pieces pinned between the
    // blocks that live on.
    ASSERT_EQ(afterClose.size(), 12u);
    for (size_t cycle = 1; cycle < afterClose.size(); ++cycle)
        EXPECT_LT(afterClose[cycle] - afterClose.front(), 16)
            << "first close " << afterClose.front() << " MB, close " << cycle + 1 << " " << afterClose[cycle] << " MB";
}

// What the heap holds, not what the C library keeps of it: each closed window
// must leave nothing behind, whatever its drawing cached.
TEST(AppMemory, HeapInUseDoesNotGrowWithTheWindowsClosed)
{
#if defined(VANTOREL_ASAN)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
#endif
    if (!qEnvironmentVariableIsSet(kAlone)) {
        ExpectPassesInAProcessOfItsOwn({{kAlone, "1"}});
        return;
    }
    std::vector<double> afterClose;
    OpenCopyCloseCycles(300, 10, HeapInUseMegabytes, afterClose);
    // From the second close on (the first makes what the process keeps for
    // good); a window's style pixmaps alone were some 170 kB a cycle.
    ASSERT_EQ(afterClose.size(), 10u);
    EXPECT_LT(afterClose.back() - afterClose[1], 0.4)
        << "second close " << afterClose[1] << " MB, last " << afterClose.back() << " MB";
}
