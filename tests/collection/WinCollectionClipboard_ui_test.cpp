#include "WinCollectionFixture.h"

#include "collection/ClipboardRecord.h"
#include "support/SmallMachine.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>

namespace {

using ClipboardTest = CollectionWindowTest;

} // namespace

TEST_F(ClipboardTest, CopyThenPasteBetweenTwoWindowsReproducesTheSpecimens)
{
    WinCollection* from = NewWindow("From");
    auto a = Measured("a", 3, 0.3);
    a->Material = "card";
    a->NMeasurements = 4;
    from->AddSpecimen(a);
    from->AddSpecimen(Measured("b", 0, 0.7));
    from->AddSpecimen(Measured("c", 4, 0.9));
    from->LstId->sortByColumn(1, Qt::DescendingOrder);  // c b a
    Select(*from, {0, 2});

    // Edit Copy through the list, as the menu command reaches it.
    ASSERT_TRUE(from->LstId->_EditCopy_Action());
    EXPECT_EQ(rec.Clipboard, from->ProcessCopyString().toStdString());
    EXPECT_EQ(std::count(rec.Clipboard.begin(), rec.Clipboard.end(), '\f'), 2);

    WinCollection* to = NewWindow("To");
    to->AddSpecimen(Measured("own"));
    ASSERT_TRUE(to->LstId->_EditPaste_Action());

    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(RowIds(*to), (std::vector<std::string>{"own", "c", "a"}));
    EXPECT_EQ(RowIndices(*to), (std::vector<int64_t>{0, 1, 2}));
    const Specimen& pasted = *to->Collection().spec[2];
    EXPECT_EQ(pasted.Material, "card");
    EXPECT_EQ(pasted.NMeasurements, 4);
    EXPECT_EQ(pasted.Type, 3);
    EXPECT_EQ(pasted.NumData, 36);
    for (int i = 0; i < 36; ++i)
        EXPECT_FLOAT_EQ(static_cast<float>(pasted.DataOriginal[i]), static_cast<float>(a->DataOriginal[i]));
    EXPECT_NEAR(pasted.Yt, a->Yt, 1e-4 * a->Yt);
    EXPECT_NE(to->Collection().spec[2], a);
    EXPECT_EQ(to->SelectedRows(), std::vector<int>{2});
    EXPECT_EQ(to->TxtTotalSpecimens->text(), "3 specimens");
    EXPECT_FALSE(to->UpdateInProgress);
    EXPECT_TRUE(to->EnableSaveAs);
    EXPECT_TRUE(to->ListModified());
    EXPECT_EQ(from->ListModel()->rowCount(), 3);  // copying changes nothing
}

TEST_F(ClipboardTest, NothingSelectedCopiesTheEmptyText)
{
    WinCollection* w = NewWindow("A");
    w->AddSpecimen(Measured("a"));
    rec.Clipboard = "old";
    w->LstId->_EditCopy_Action();
    EXPECT_EQ(rec.Clipboard, "");
}

// A copy whose text the memory cannot hold on its way to the clipboard is
// refused with a message, the clipboard and the window left as they were.
TEST_F(ClipboardTest, ACopyTheMemoryCannotHoldLeavesTheClipboardAsItWas)
{
    WinCollection* w = NewWindow("A");
    w->AddSpecimen(Measured("a"));
    w->AddSpecimen(Measured("b"));
    Select(*w, {0, 1});
    const std::string text = w->ProcessCopyString().toStdString();
    rec.Clipboard = "old";
    {
        const SmallMachine machine(text.size());
        EXPECT_TRUE(w->LstId->_EditCopy_Action());
    }
    EXPECT_EQ(rec.Clipboard, "old");
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{SpecimenMemory::kCopyMemoryMessage});
    EXPECT_EQ(w->SelectedRows(), (std::vector<int>{0, 1}));

    rec.Messages.clear();
    w->LstId->_EditCopy_Action();
    EXPECT_EQ(rec.Clipboard, text);
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(ClipboardTest, TextThatIsNotOurRecordsIsRefusedAndChangesNothing)
{
    WinCollection* w = NewWindow("A");
    w->AddSpecimen(Measured("a"));
    w->ResetListModified();
    w->EnableSaveAs = false;
    Select(*w, {0});
    const std::string record = ClipboardRecord::WriteRecords({Measured("x")});
    const std::string unended = record.substr(0, record.size() - 1);
    for (const std::string& text : {std::string("hello"), std::string("a\tb\f"), unended, std::string("\f")}) {
        rec.Messages.clear();
        w->ProcessPasteString(text);
        EXPECT_EQ(rec.Messages.size(), 1u);
        EXPECT_EQ(w->ListModel()->rowCount(), 1);
        EXPECT_EQ(w->Collection().spec.size(), 1u);
        EXPECT_FALSE(w->UpdateInProgress);
        EXPECT_FALSE(w->ListModified());
        EXPECT_FALSE(w->EnableSaveAs);
        EXPECT_EQ(w->SelectedRows(), std::vector<int>{0});
    }
}

// Clipboard text of more specimens than the machine has memory for is
// refused whole before any is made.
TEST_F(ClipboardTest, TextTooBigForTheMachineShowsBothMessagesAndPastesNothing)
{
    WinCollection* w = NewWindow("To");
    w->AddSpecimen(Measured("own"));
    w->ResetListModified();
    std::shared_ptr<Specimen> one = Measured("x");
    one->NumData = 1;
    std::string text;
    const std::string record = ClipboardRecord::WriteRecord(*one);
    for (int i = 0; i < 20000; ++i)
        text += record;
    const SmallMachine machine(uint64_t{16} << 20);
    w->ProcessPasteString(text);
    EXPECT_EQ(rec.MessageTexts(), (std::vector<std::string>{"** Error ** Unable to allocate specimen storage.",
                                                             "There is not enough memory to open the collection."}));
    EXPECT_EQ(RowIds(*w), std::vector<std::string>{"own"});
    EXPECT_FALSE(w->ListModified());
}

TEST_F(ClipboardTest, ASlotTakesTheFirstRecordOfAFittingType)
{
    WinCollection* w = NewWindow("A");
    w->AddSpecimen(Measured("member"));
    w->ResetListModified();
    const std::string reflective = ClipboardRecord::WriteRecords({Measured("refl", 3), Measured("second", 0)});
    const std::string light = ClipboardRecord::WriteRecords({Measured("lamp", 0)});

    w->SelectedList = 0;
    w->ProcessPasteStringCustIllumRef(reflective);
    EXPECT_EQ(rec.MessageTexts(),
              std::vector<std::string>{"The custom illuminant specimen must be of the type emissive-light."});
    EXPECT_FALSE(w->Conditions().CustomIlluminantDefined);

    w->ProcessPasteStringCustIllumRef(light);
    EXPECT_TRUE(w->Conditions().CustomIlluminantDefined);
    ASSERT_TRUE(w->Conditions().CustomIlluminant);
    EXPECT_EQ(w->Conditions().CustomIlluminant->Id1, "lamp");
    ASSERT_EQ(w->FldCustomIlluminant->rowCount(), 1);
    EXPECT_EQ(w->FldCustomIlluminant->item(0, 0)->text(), "lamp");

    w->SelectedList = 1;
    w->ProcessPasteStringCustIllumRef(reflective);
    EXPECT_TRUE(w->Conditions().RelCalculate);
    EXPECT_EQ(w->Conditions().RelSpec->Id1, "refl");
    EXPECT_TRUE(w->ChkRelative->isChecked());
    EXPECT_TRUE(w->ChkRelative->isEnabled());
    EXPECT_EQ(w->FldRelative->item(0, 0)->text(), "refl");

    // The collection's own specimens, count and modified state stay.
    EXPECT_EQ(w->ListModel()->rowCount(), 1);
    EXPECT_EQ(w->Collection().spec.size(), 1u);
    EXPECT_FALSE(w->ListModified());
    EXPECT_FALSE(w->UpdateInProgress);

    rec.Messages.clear();
    w->ProcessPasteStringCustIllumRef("not a record");
    EXPECT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(w->Conditions().RelSpec->Id1, "refl");
}
