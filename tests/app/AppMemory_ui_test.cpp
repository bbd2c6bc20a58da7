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
    RecordingPlatform rec;
    setPlatform(&rec);
    TempFolder folder;
    const std::string path = (folder / "chart.vantorel").string();
    ChartCollection::Options options;
    options.Reflective = 10000;
    options.Emissive = 0;
    std::string error;
    ASSERT_TRUE(ChartCollection::SaveDocument(path, options, error)) << error;
    std::vector<double> afterClose;
    {
        App application;
        application.Event_Open();
        for (int cycle = 0; cycle < 12; ++cycle) {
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
            afterClose.push_back(ResidentMegabytes());
        }
        DeleteAllWindows();
        QApplication::processEvents();
    }
    setPlatform(nullptr);
    // Kept by the reader's threads' heaps, the last close stood about 55 MB
    // above the first here; given back, 6 to 8 alone and up to 11 on a
    // loaded machine. What stays is the heap's pieces pinned between the
    // blocks that live on, Qt's style pixmaps among them: its cache keys them
    // by each window's palette and fills towards its 10 MB limit, the rise
    // levelling off after some 75 cycles.
    ASSERT_EQ(afterClose.size(), 12u);
    for (size_t cycle = 1; cycle < afterClose.size(); ++cycle)
        EXPECT_LT(afterClose[cycle] - afterClose.front(), 16)
            << "first close " << afterClose.front() << " MB, close " << cycle + 1 << " " << afterClose[cycle] << " MB";
}

namespace {

size_t HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

} // namespace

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
    RecordingPlatform rec;
    setPlatform(&rec);
    TempFolder folder;
    const std::string path = (folder / "chart.vantorel").string();
    ChartCollection::Options options;
    options.Reflective = 300;
    options.Emissive = 0;
    std::string error;
    ASSERT_TRUE(ChartCollection::SaveDocument(path, options, error)) << error;
    std::vector<size_t> afterClose;
    {
        App application;
        application.Event_Open();
        for (int cycle = 0; cycle < 10; ++cycle) {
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
            for (int pass = 0; pass < 3; ++pass)
                QApplication::processEvents();
            afterClose.push_back(HeapInUse());
        }
        DeleteAllWindows();
        QApplication::processEvents();
    }
    setPlatform(nullptr);
    // From the second close on (the first makes what the process keeps for
    // good); a window's style pixmaps alone were some 170 kB a cycle.
    ASSERT_EQ(afterClose.size(), 10u);
    const double grown = (static_cast<double>(afterClose.back()) - static_cast<double>(afterClose[1])) / 1e6;
    EXPECT_LT(grown, 0.4) << "second close " << afterClose[1] / 1e6 << " MB, last " << afterClose.back() / 1e6 << " MB";
}
