// What a collection window holds goes when it closes: its specimens, and
// the pages of everything it listed and drew leave the process.
#include "WinCollectionFixture.h"

#include "common/FreedMemory.h"
#include "common/Sanitizers.h"
#include "graph/Graph2D.h"
#include "support/OwnProcess.h"

#include <QEvent>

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
