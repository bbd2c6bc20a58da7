// A specimen copied from a collection carries the conditions the collection
// shows it under, whichever way it came into the collection and after the
// collection's illuminant changed.
#include "WinCollectionFixture.h"

#include "calculator/WinCalculate.h"
#include "collection/ClipboardRecord.h"
#include "collection/CollectionModel.h"
#include "collection/WinEditData.h"
#include "formats/CollectionImport.h"
#include "support/TopLevelWindows.h"
#include "support/Files.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <functional>

namespace {

// Positions in the illuminant index that CollectionConditions and Specimen both carry, so the two
// can be compared as plain numbers.
constexpr int64_t kD50 = 2, kD65 = 4, kIllA = 0, kF11 = 14;

// Drives real collection windows and reads the result back from the recorded clipboard. Condition
// sets a window's viewing conditions, CopyLastRow copies its last row and parses the record, and
// ExpectCopiedUnderCollection compares both the copy and the specimen held in the collection with
// those conditions. The checks look at the last row, so a specimen under test has to be the one
// that arrived last.
class CopiedConditions : public CollectionAndToolWindowsTest {
protected:
    // Conditions far from every default: the 10° observer, a dim surround, La 64.
    static void Condition(WinCollection& w, int64_t illuminant)
    {
        // Starts from a copy of the window's present conditions, so fields not named here keep
        // their values. The illuminant is put in force on that copy before the window receives it.
        CollectionConditions next = w.Conditions();
        next.observerindex = 1;
        next.illuminantindex = illuminant;
        next.LuminanceAmbient = 64;
        next.Ccoef = 0.59;
        next.ChromInductFactor = 0.9;
        next.DegreeOfAdapt = 0.9;
        CollectionModel::PutIlluminantInForce(next);
        w.ChangeConditions(next);
    }

    // The record the collection's Edit Copy puts on the clipboard for its last row.
    std::shared_ptr<Specimen> CopyLastRow(WinCollection& w)
    {
        Select(w, {w.ListModel()->rowCount() - 1});
        // Adding a specimen may have gone through another window, such as the calculator or the
        // Data Editor, so the collection is announced as the active one before its copy action
        // runs.
        windowRegistry().notifyActivated(&w);
        EXPECT_TRUE(w.LstId->_EditCopy_Action());
        std::vector<std::shared_ptr<Specimen>> read;
        std::string message;
        EXPECT_TRUE(ClipboardRecord::ReadRecords(rec.Clipboard, read, message)) << message;
        // Anything but exactly one record gives null, which ExpectCopiedUnderCollection asserts
        // against before it reads a field.
        return read.size() == 1 ? read[0] : nullptr;
    }

    // The copy of the last row names the collection's conditions, and so
    // does the specimen itself unless the road keeps the record's code.
    void ExpectCopiedUnderCollection(WinCollection& w, const std::string& road, bool specimenKeepsCode = false)
    {
        const CollectionConditions& c = w.Conditions();
        const std::shared_ptr<Specimen> copied = CopyLastRow(w);
        ASSERT_TRUE(copied) << road;
        EXPECT_EQ(copied->observer, c.observerindex) << road;
        EXPECT_EQ(copied->IlluminantIndex, c.illuminantindex) << road;
        EXPECT_DOUBLE_EQ(copied->CIECAM02La, c.LuminanceAmbient) << road;
        EXPECT_DOUBLE_EQ(copied->CIECAM02ccoef, c.Ccoef) << road;
        EXPECT_DOUBLE_EQ(copied->CIECAM02Nc, c.ChromInductFactor) << road;
        EXPECT_DOUBLE_EQ(copied->CIECAM02F, c.DegreeOfAdapt) << road;
        // Looks at the specimen inside the collection as well, because a copy could carry the
        // right conditions while the held specimen still has its old ones.
        const Specimen& held = *w.Collection().RowSpecimen(w.ListModel()->rowCount() - 1);
        EXPECT_EQ(held.observer, c.observerindex) << road;
        EXPECT_DOUBLE_EQ(held.CIECAM02La, c.LuminanceAmbient) << road;
        // A pasted specimen may keep the illuminant code of its record; its observer and La must
        // follow the collection all the same.
        if (!specimenKeepsCode) {
            EXPECT_EQ(held.IlluminantIndex, c.illuminantindex) << road;
        }
    }

    // Every check again once the collection shows its specimens under another illuminant.
    void ExpectAlsoAfterAnIlluminantChange(WinCollection& w, const std::string& road)
    {
        // The exception is chosen by the road's name, so renaming "paste" in the table of roads
        // would make its first check fail. It holds for the first check alone: once the illuminant
        // changes from D50 to F11, a pasted specimen must carry the new code too.
        ExpectCopiedUnderCollection(w, road, road == "paste");
        Condition(w, kF11);
        ExpectCopiedUnderCollection(w, road + ", then F11");
    }
};

TEST_F(CopiedConditions, EveryRoadIntoACollectionCopiesUnderItsConditions)
{
    // A record written under other conditions (A, the 2° observer, the average surround).
    auto foreign = Measured("pasted", 3, 0.4);
    // Each value differs from what Condition sets (La 200 against 64, c 0.69 against 0.59, Nc and
    // F 1 against 0.9), so a value carried over from the record shows up in the comparison.
    foreign->IlluminantIndex = kIllA;
    foreign->CIECAM02La = 200;
    foreign->CIECAM02ccoef = 0.69;
    foreign->CIECAM02Nc = 1;
    foreign->CIECAM02F = 1;

    // Each road must add exactly one row to the window it is given, and leaves that window active
    // when it has worked through another one.
    const std::vector<std::pair<std::string, std::function<void(WinCollection&)>>> roads = {
        {"add", [](WinCollection& w) { w.AddSpecimen(Measured("added", 3, 0.6)); }},
        {"paste",
         [&](WinCollection& w) { w.ProcessPasteString(ClipboardRecord::WriteRecords({foreign})); }},
        {"drop",
         [this](WinCollection& w) {
             WinCollection* source = NewWindow("Source");
             source->AddSpecimen(Measured("dragged", 3, 0.7));
             Select(*source, {0});
             w.LstId_DropObject("0");
             windowRegistry().notifyActivated(&w);
         }},
        {"calculator",
         [](WinCollection& w) {
             // Takes row 0, the specimen named "first", and scales it by 0.5, so this road depends
             // on the loop below having added that specimen beforehand.
             WinCalculate* calc = WinCalculate::Instance();
             calc->Lst1_DropObject("0");
             calc->PopOp1->setCurrentIndex(6);  // scale by a value
             calc->FldVal1->setText("0.5");
             calc->BtnCalculate_Action();
             windowRegistry().notifyActivated(&w);
         }},
        {"Data Editor",
         [](WinCollection& w) {
             WinEditData::OpenForNewSpecimen();
             WinEditData* editor = WinEditData::Existing();
             // A failed assertion leaves just this lambda; the row count asserted in the loop then
             // ends the test.
             ASSERT_TRUE(editor);
             editor->TxtId1->setText("typed");
             editor->PopType->setCurrentIndex(3);
             editor->TxtNmStart->setText("400");
             editor->TxtNmEnd->setText("700");
             editor->TxtNmInc->setText("100");
             // Enter has to come after the type and the wavelength range, since the rows filled in
             // below are those the list has from then on. From 400 to 700 in steps of 100 there
             // are four wavelengths.
             editor->BtnEnter->click();
             for (int r = 0; r < editor->LstData->rowCount(); ++r)
                 editor->LstData->item(r, 1)->setText("0.5");
             editor->BtnDone->click();
             // Lets events still queued by the editor's Done button run before the collection is
             // made active and its rows are counted.
             QCoreApplication::processEvents();
             windowRegistry().notifyActivated(&w);
         }},
    };
    for (const auto& [road, add] : roads) {
        rec.Messages.clear();
        WinCollection* w = NewWindow(QString::fromStdString(road));
        w->AddSpecimen(Measured("first", 3, 0.5));  // what the calculator takes
        // The conditions are set before the road is taken, so the newcomer has to pick up
        // conditions already in force and cannot get them from a later change.
        Condition(*w, kD50);
        const int before = w->ListModel()->rowCount();
        add(*w);
        ASSERT_EQ(w->ListModel()->rowCount(), before + 1) << road;
        // The text after << is evaluated only when the check fails, that is when Messages has an
        // entry, so front() is not reached with an empty list.
        EXPECT_TRUE(rec.Messages.empty()) << road << ": " << rec.MessageTexts().front();
        ExpectAlsoAfterAnIlluminantChange(*w, road);
    }
}

TEST_F(CopiedConditions, APastedRecordKeepsItsOwnIlluminantCode)
{
    WinCollection* w = NewWindow("Pasted");
    Condition(*w, kD65);
    auto foreign = Measured("pasted", 3, 0.4);
    foreign->IlluminantIndex = kIllA;
    w->ProcessPasteString(ClipboardRecord::WriteRecords({foreign}));
    ASSERT_EQ(w->RowCount(), 1);
    EXPECT_EQ(w->Collection().RowSpecimen(0)->IlluminantIndex, kIllA);
    // The same row gives two answers: the held specimen still says A (0), while its copy says D65
    // (4). The copy therefore cannot simply repeat the specimen's own code.
    EXPECT_EQ(CopyLastRow(*w)->IlluminantIndex, kD65);
}

TEST_F(CopiedConditions, EachImportKindCopiesUnderTheCollectionsConditions)
{
    const std::filesystem::path data = TestDataDir();
    for (const std::filesystem::path& file :
         {data / "imports" / "colorburst.txt", data / "imports" / "colormunki_two.csv",
          data / "imports" / "measuretool_rgb.txt", data / "imports" / "murakami_one.txt",
          data / "imports" / "socs_two_records.txt", data / "imports" / "spectro1_two.csv",
          data / "imports" / "vantorel5_two_runs.txt", data / "imports" / "xrite_two_blocks.txt"}) {
        rec.Messages.clear();
        const std::string text = Slurp(file);
        // The import kind is recognised from the text, not from the file name. Each file gets a
        // new window with D50 set before the import; where a file brings in several specimens, the
        // last row stands for them.
        const ImportKind kind = RecogniseImportFile(text);
        WinCollection* w = NewWindow(QString::fromStdString(file.filename().string()));
        Condition(*w, kD50);
        ASSERT_TRUE(w->ImportReadText(text, kind)) << file;
        ExpectAlsoAfterAnIlluminantChange(*w, file.filename().string());
    }
}

} // namespace
