// Every list that takes specimens takes another program's dropped text of
// records by one road, the platform's read of the drop (never Qt's read of
// the offer): the records are added to the list dropped on, a text too
// large to hold is refused with the message its window's paste gives, and a
// disabled list takes nothing.
#include "OnTheApplication.h"
#include "calculator/CustomListBoxCalculate.h"
#include "calculator/WinCalculate.h"
#include "collection/ClipboardRecord.h"
#include "collection/TextFitFixture.h"
#include "collection/CustomListBoxGraph2D.h"
#include "collection/WinGraph2D.h"
#include "difference/WinDifference.h"
#include "lighting/CustomListBoxLighting.h"
#include "lighting/WinLighting.h"
#include "search/CustomListBoxSearch.h"
#include "search/WinSearch.h"
#include "specimen/SpecimenMemory.h"
#include "support/AllWindows.h"
#include "support/AnotherProgramsOffer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDropEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ListDrops : public OnTheApplication<::TextFit> {};

// A drop of `data` on the list's viewport, dragged over it first: whether
// the list took it.
bool DropOn(QAbstractItemView* list, const QMimeData& data)
{
    QWidget* at = list->viewport();
    const QPoint p(4, 4);
    QDragEnterEvent enter(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(at, &enter);
    QDragMoveEvent move(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(at, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(QPointF(p), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(at, &drop);
    return drop.isAccepted();
}

int Rows(QAbstractItemView* list) { return list->model() ? list->model()->rowCount() : 0; }

} // namespace

TEST_F(ListDrops, EveryListTakesAnotherProgramsRecordsByThePlatformsReadOfTheDrop)
{
    application->Event_Open();
    WinCollection* collection = NewWindow("A");
    collection->AddSpecimen(Measured("one"));
    ShowAllWindows(collection);
    const std::string records = ClipboardRecord::WriteRecords({Measured("two"), Measured("three")});
    const std::vector<std::string> storage{SpecimenMemory::kStorageMessage};
    WinCalculate* calculate = WinCalculate::Instance();
    WinDifference* difference = WinDifference::Instance();
    const struct {
        const char* Name;
        QAbstractItemView* List;
        int Added; // rows a drop of the two records adds (a slot holds one)
        std::vector<std::string> Refusal;
    } lists[] = {
        {"the collection's list", collection->LstId, 2,
         {SpecimenMemory::kStorageMessage, SpecimenMemory::kNotEnoughMessage}},
        {"the custom light", collection->FldCustomIlluminant, 0, storage},
        {"the relative reference", collection->FldRelative, 0, storage},
        {"Calculator list 1", calculate->Lst1, 2, {}},
        {"Calculator list 3", calculate->Lst3, 2, {}},
        {"Difference's references", difference->LstReference, 2,
         {"Unable to allocate reference specimen storage."}},
        {"Difference's tests", difference->LstTest, 2, {"Unable to allocate test specimen storage."}},
        {"Graph 2D's sets", WinGraph2D::Instance()->LstGraphSets, 1, storage},
        {"Lighting's sources", WinLighting::Instance()->LstTestSrc, 0, {"** Error ** Unable to allocate CRI storage."}},
        {"Search's references", WinSearch::Instance()->LstReference, 2, storage},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.Name);
        ASSERT_NE(l.List, nullptr);
        CountingOffer offer;
        offer.Formats = {QStringLiteral("text/plain")};
        rec.Dropped = records;
        rec.DropTooLarge = false;
        rec.DropReads = 0;
        rec.Messages.clear();
        const int before = Rows(l.List);
        EXPECT_TRUE(DropOn(l.List, offer));
        EXPECT_EQ(offer.Reads, 0) << "Qt's read of the offer";
        EXPECT_EQ(rec.DropReads, 1);
        if (l.Added > 0) {
            EXPECT_EQ(Rows(l.List), before + l.Added);
        }
        // Too large: the window's own refusal, once the drop is over.
        rec.DropTooLarge = true;
        rec.Messages.clear();
        const int held = Rows(l.List);
        EXPECT_FALSE(DropOn(l.List, offer));
        QApplication::processEvents();
        EXPECT_EQ(rec.DropReads, 2);
        EXPECT_EQ(Rows(l.List), held);
        if (!l.Refusal.empty()) {
            EXPECT_EQ(rec.MessageTexts(), l.Refusal);
        } else {
            EXPECT_EQ(rec.MessageTexts().size(), 1u);
        }
        // Disabled: nothing is read or taken.
        rec.DropTooLarge = false;
        l.List->setEnabled(false);
        EXPECT_FALSE(DropOn(l.List, offer));
        l.List->setEnabled(true);
        EXPECT_EQ(rec.DropReads, 2);
        EXPECT_EQ(Rows(l.List), held);
    }
    rec.Dropped.reset();
}
