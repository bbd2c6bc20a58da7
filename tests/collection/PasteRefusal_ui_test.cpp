// Every window that takes specimen clipboard text through Edit Paste, on a
// machine without the memory for what it would hold: the paste is refused
// before any record is added, with the window's own storage message, and the
// window, its lists and the clipboard stay as they were (a collection's
// custom light slot, which reads the first record, alike); so is another
// program's text that the clipboard's read could not hold; with the memory,
// the same paste adds every record.
#include "WinCollectionFixture.h"

#include "calculator/CustomListBoxCalculate.h"
#include "calculator/WinCalculate.h"
#include "collection/ClipboardRecord.h"
#include "collection/CustomListBoxGraph2D.h"
#include "collection/SpecimenListModel.h"
#include "collection/WinGraph2D.h"
#include "difference/WinDifference.h"
#include "lighting/CustomListBoxLighting.h"
#include "lighting/WinLighting.h"
#include "search/CustomListBoxSearch.h"
#include "search/WinSearch.h"
#include "specimen/SpecimenMemory.h"
#include "support/SmallMachine.h"
#include "ui/WindowRegistry.h"

#include <QTableWidget>

#include <functional>
#include <string>
#include <vector>

namespace {

using PasteRefusal = CollectionAndToolWindowsTest;

// One window's paste: made ready, given through its Edit Paste handler, and
// what it holds (rows, or sets for Graph 2D) and shows beside them.
struct PasteCase {
    const char* window;
    std::function<void()> open;
    std::function<bool()> paste;
    std::function<std::size_t()> held;
    std::vector<std::string> refusal;
    std::size_t added;  // what a paste of the three records adds to `held`
    std::function<bool()> enabled = [] { return false; };  // the export or save flag the paste sets
};

} // namespace

TEST_F(PasteRefusal, EveryWindowRefusesAPasteItCannotHoldBeforeAddingAnyRecord)
{
    const std::string text =
        ClipboardRecord::WriteRecords({Measured("a", 0, 0.5), Measured("b", 0, 0.7), Measured("c", 0, 0.9)});
    const std::string storage = SpecimenMemory::kStorageMessage;
    WinCollection* collection = nullptr;
    WinDifference* difference = nullptr;
    WinCalculate* calculator = nullptr;
    WinLighting* lighting = nullptr;
    WinSearch* search = nullptr;
    WinGraph2D* graph = nullptr;

    const std::vector<PasteCase> cases = {
        {"a collection",
         [&] {
             collection = NewWindow("A");
             collection->AddSpecimen(Measured("own"));
             collection->ResetListModified();
             collection->EnableSaveAs = false;
         },
         [&] { return collection->LstId->_EditPaste_Action(); },
         [&] { return static_cast<std::size_t>(collection->ListModel()->rowCount()); },
         {storage, SpecimenMemory::kNotEnoughMessage}, 3, [&] { return collection->EnableSaveAs; }},
        {"a collection's custom light",
         [&] {
             windowRegistry().notifyActivated(collection);
             collection->FldCustomIlluminant_GotFocus();
         },
         [&] { return collection->FldCustomIlluminant->_EditPaste_Action(); },
         [&] { return static_cast<std::size_t>(collection->FldCustomIlluminant->rowCount()); }, {storage}, 1},
        {"Difference's references",
         [&] {
             difference = WinDifference::Instance();
             difference->LstReference_GotFocus();
         },
         [&] { return difference->_EditPaste_Action(); },
         [&] { return static_cast<std::size_t>(difference->RefModel()->rowCount()); },
         {"Unable to allocate reference specimen storage."}, 3},
        {"Difference's tests", [&] { difference->LstTest_GotFocus(); }, [&] { return difference->_EditPaste_Action(); },
         [&] { return static_cast<std::size_t>(difference->TestModel()->rowCount()); },
         {"Unable to allocate test specimen storage."}, 3},
        {"the Calculator",
         [&] {
             calculator = WinCalculate::Instance();
             calculator->Lst2_GotFocus();
         },
         [&] { return calculator->_EditPaste_Action(); }, [&] { return calculator->speclist2.size(); }, {storage}, 3},
        {"Lighting",
         [&] {
             lighting = WinLighting::Instance();
             lighting->EnableExportCRI = false;
             windowRegistry().notifyActivated(lighting);
         },
         [&] { return lighting->LstTestSrc->_EditPaste_Action(); },
         [&] { return static_cast<std::size_t>(lighting->LstTestSrc->rowCount()); },
         {"** Error ** Unable to allocate CRI storage."}, 3, [&] { return lighting->EnableExportCRI; }},
        {"Search",
         [&] {
             search = WinSearch::Instance();
             windowRegistry().notifyActivated(search);
         },
         [&] { return search->LstReference->_EditPaste_Action(); }, [&] { return search->spec.size(); }, {storage}, 3},
        {"Graph 2D",
         [&] {
             graph = WinGraph2D::Instance();
             graph->show();  // as the palette shows it
             windowRegistry().notifyActivated(graph);
         },
         [&] { return graph->LstGraphSets->_EditPaste_Action(); }, [&] { return graph->setlist.size(); }, {storage},
         1},
    };

    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.window);
        c.open();
        rec.Clipboard = text;
        rec.Messages.clear();
        const std::size_t before = c.held();
        {
            const SmallMachine machine(1);
            EXPECT_TRUE(c.paste());
        }
        EXPECT_EQ(rec.MessageTexts(), c.refusal);
        EXPECT_EQ(c.held(), before);
        EXPECT_FALSE(c.enabled());
        EXPECT_EQ(rec.Clipboard, text);

        // Another program's text that the read could not hold: the same refusal.
        rec.ClipboardTooLarge = true;
        rec.Messages.clear();
        EXPECT_TRUE(c.paste());
        rec.ClipboardTooLarge = false;
        EXPECT_EQ(rec.MessageTexts(), c.refusal);
        EXPECT_EQ(c.held(), before);
        EXPECT_FALSE(c.enabled());

        rec.Messages.clear();
        EXPECT_TRUE(c.paste());
        EXPECT_TRUE(rec.Messages.empty()) << rec.MessageTexts().front();
        EXPECT_EQ(c.held(), before + c.added);
    }
}
