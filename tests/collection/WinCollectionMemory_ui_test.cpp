// What a collection window holds goes when it closes: its specimens, and
// the pages of everything it listed and drew leave the process.
#include "WinCollectionFixture.h"

#include "common/FreedMemory.h"
#include "common/Sanitizers.h"
#include "graph/Graph2D.h"
#include "support/OwnProcess.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QThread>

#include <memory>
#include <vector>

namespace {

// Counts the specimens alive: a weak pointer would keep each one's storage.
struct Counted : Specimen {
    static inline int Alive = 0;
    Counted() { ++Alive; }
    ~Counted() override { --Alive; }
};

constexpr char kAlone[] = "VANTOREL_MEMORY_TEST_ALONE";

} // namespace

// The resident memory is measured in a process of its own: in a whole
// program run in any order, what earlier tests left would count.
TEST_F(CollectionWindowTest, ClosingAWindowFreesItsSpecimensAndHandsTheirPagesBack)
{
    if (!qEnvironmentVariableIsSet(kAlone)) {
        ExpectPassesInAProcessOfItsOwn({{kAlone, "1"}});
        return;
    }
    QApplication::processEvents();
    const double start = ResidentMegabytes();
    {
        WinCollection* w = NewWindow("Memory");
        w->resize(1200, 800);
        w->UpdateInProgress = true;
        for (int i = 0; i < 6000; ++i) {
            auto s = std::make_shared<Counted>();
            *static_cast<Specimen*>(s.get()) = *Measured("S" + std::to_string(i), 3, 0.2 + 0.6 * (i % 97) / 96.0);
            w->AddSpecimen(std::move(s));
        }
        w->UpdateInProgress = false;
        w->show();
        QApplication::processEvents();
        w->LstId->selectAll();
        QApplication::processEvents();
        w->SpectrumGraph->WaitForPicture();
        QApplication::processEvents();
        w->ResetListModified();
        ASSERT_TRUE(w->close());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The pages go back once the event loop comes round after the close.
        for (int pass = 0; pass < 3; ++pass)
            QApplication::processEvents();
    }
    EXPECT_EQ(Counted::Alive, 0);
    // Kept, the freed pages came to about 58 MB here; handed back, about 20.
    // The sanitizer's allocator holds freed memory in quarantine, so the
    // pages are measured only without it.
#if !defined(VANTOREL_ASAN)
    EXPECT_LT(ResidentMegabytes() - start, 30);
#else
    (void)start;
#endif
}

// Down after Select All of a large collection: the pages its curves and
// averages took go back to the system once the window is left so, as they
// would after a close.
TEST_F(CollectionWindowTest, ALargeSelectionThatShrinksHandsItsPagesBackAfterAWhile)
{
    if (!qEnvironmentVariableIsSet(kAlone)) {
        ExpectPassesInAProcessOfItsOwn({{kAlone, "1"}});
        return;
    }
    // As the application keeps its heaps from start-up.
    KeepFreedHeapsForReuse();
    WinCollection* w = NewWindow("Shrunk");
    w->resize(1200, 800);
    w->UpdateInProgress = true;
    for (int i = 0; i < 40000; ++i)
        w->AddSpecimen(Measured("S" + std::to_string(i), 3, 0.2 + 0.6 * (i % 97) / 96.0));
    w->UpdateInProgress = false;
    w->show();
    const auto settled = [w] {
        const auto drawing = [w] {
            return w->RefreshInProgress() || w->SpectrumGraph->PictureInProgress() ||
                   w->SpectrumGraph->NeedsRedrawing || w->GraphChromaticity->PictureInProgress() ||
                   w->GraphChromaticity->NeedsRedrawing;
        };
        for (int pass = 0; pass < 1000 && drawing(); ++pass) {
            w->SpectrumGraph->WaitForPicture();
            w->GraphChromaticity->WaitForPicture();
            QApplication::processEvents();
        }
        QApplication::processEvents();
    };
    w->LstId->selectRow(0);
    settled();
    ReturnFreedMemory();
    const double one = ResidentMegabytes();
    w->LstId->selectAll();
    settled();
    const double all = ResidentMegabytes();
    w->LstId->selectRow(1);
    settled();
    // Given back a few seconds after the selection shrank; kept until then.
    double after = ResidentMegabytes();
    QElapsedTimer waited;
    waited.start();
    while (after - one >= (all - one) / 2 && waited.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
        after = ResidentMegabytes();
    }
#if !defined(VANTOREL_ASAN)
    EXPECT_GT(all - one, 10) << "the selection should take pages of its own";
    EXPECT_LT(after - one, (all - one) / 2) << one << " MB with one row, " << all << " with all, " << after
                                            << " after the selection shrank";
#else
    (void)after;
#endif
}
