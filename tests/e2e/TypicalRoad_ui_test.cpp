/*
 * Takes two typed spectra through the everyday work on a collection: viewing, editing a copy,
 * changing conditions, copying and dragging, deleting, saving, opening and quitting. The tests
 * start from NewTypedCollection, which puts "Ramp" in row 0 and "Equal energy" in row 1, and they
 * address rows by those positions. Answers for prompts and file dialogs are queued in rec before
 * the gesture that needs them, and the recorded messages and file requests are checked afterwards.
 * Results are read mostly from what the window shows, with the stored specimens consulted where
 * the display would not prove enough.
 */
#include "Road.h"

#include "app/WinStart.h"
#include "app/WinTools.h"
#include "collection/CollectionDocument.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/SpecimenListModel.h"
#include "collection/WinEditData.h"
#include "graph/Graph2D.h"
#include "specimen/Specimen.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QComboBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <memory>

namespace {

// A rising reflectance, 380 to 780 nm at 10 nm, as typed ("0.200" ...).
std::vector<QString> RisingReflectance()
{
    std::vector<QString> v;
    // The step is 0.6 / 40 = 0.015, so i = 1 gives "0.215" and i = 40 gives "0.800". Three
    // decimals hold every value exactly, which lets the tests compare stored data with 0.2 and
    // 0.8.
    for (int i = 0; i <= 40; ++i)
        v.push_back(QString::number(0.2 + 0.6 * i / 40.0, 'f', 3));
    return v;
}

// An equal-energy light, 380 to 780 nm at 1 nm.
std::vector<QString> FlatLight() { return std::vector<QString>(401, QStringLiteral("1")); }

// Counts over all groups, so the result is the same whether the graph puts its points into one
// group or several.
std::size_t Points(const WinCollection::Graph2D* g)
{
    std::size_t n = 0;
    for (const auto& group : g->DataGroups)
        n += group.Group.size();
    return n;
}

std::vector<QString> RowCells(const WinCollection& w, int row)
{
    std::vector<QString> cells;
    for (int c = 0; c < w.ListModel()->columnCount(); ++c)
        cells.push_back(w.ListModel()->Cell(row, c));
    return cells;
}

// A window scheduled for deletion waits for a DeferredDelete event, which processEvents() does not
// deliver from a test body. Sending it by hand destroys the closed windows at once.
void DeleteClosed() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

// A collection with the two typed spectra: a reflective ramp at 10 nm and an
// equal-energy light at 1 nm.
class TypedRoadTest : public RoadTest {
protected:
    // Returns null only when no window came. A failure inside TypeSpectrum is recorded, but the
    // window is still returned, possibly with fewer rows.
    WinCollection* NewTypedCollection()
    {
        WinCollection* w = FileNew(WinTools::Existing());
        if (!w)
            return nullptr;
        TypeSpectrum(*w, "Ramp", "Reflective", 380, 780, 10, RisingReflectance());
        TypeSpectrum(*w, "Equal energy", "Emissive-Light", 380, 780, 1, FlatLight());
        return w;
    }
};

TEST_F(TypedRoadTest, TypedSpectraShowInTheListPanelsAndGraphs)
{
    ASSERT_TRUE(WinStart::Existing() && WinStart::Existing()->isVisible());
    ASSERT_TRUE(WinTools::Existing() && WinTools::Existing()->isVisible());
    // Opening a collection may hide the start window or destroy it. The QPointer allows for both,
    // where a plain pointer could dangle.
    QPointer<WinStart> start = WinStart::Existing();
    WinCollection* w = NewTypedCollection();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(start.isNull() || !start->isVisible());
    QAction* entry = MenuItem(w, "Window", WindowName(w));
    ASSERT_NE(entry, nullptr) << "no Window-menu entry for " << WindowName(w).toStdString();
    EXPECT_TRUE(rec.Messages.empty()) << rec.Messages.front().Text;
    EXPECT_TRUE(WinEditData::Existing() == nullptr || !WinEditData::Existing()->isVisible());
    EXPECT_EQ(RowIds(*w), (std::vector<std::string>{"Ramp", "Equal energy"}));
    EXPECT_EQ(w->TxtTotalSpecimens->text(), "2 specimens");
    EXPECT_TRUE(w->ListModified());
    ASSERT_EQ(w->Collection().spec[0]->NumData, 41);
    // Index 40 is the last of 41 values, at 780 nm: 0.2 + 0.6 = 0.8.
    EXPECT_DOUBLE_EQ(w->Collection().spec[0]->DataOriginal[40], 0.8);
    ASSERT_EQ(w->Collection().spec[1]->NumData, 401);
    EXPECT_EQ(w->Collection().spec[1]->Type, 0);

    ClickRow(*w, 0);
    EXPECT_EQ(PanelTitles(*w).front(), "Colorimetry");
    EXPECT_EQ(PanelRow(*w, "L*a*b*").at(2), "73.88");
    EXPECT_EQ(w->FldIdentifier1->text(), "Ramp");
    ASSERT_EQ(w->SpectrumGraph->DataGroups.size(), 1u);
    // The curve has the 41 typed points when original data is drawn, otherwise 401, one per nm
    // from 380 to 780.
    EXPECT_EQ(w->SpectrumGraph->DataGroups[0].CurveSize(), w->DrawWithOriginalData ? 41u : 401u);
    EXPECT_EQ(Points(w->GraphChromaticity), 1u);
    EXPECT_TRUE(w->GrpDifferences->isHidden());

    ClickRow(*w, 1);
    // Equal energy lies at x = y = 1/3, and its correlated colour temperature is about 5454 K, so
    // both expected texts can be checked without the program.
    EXPECT_EQ(PanelRow(*w, "xyY").at(2), "0.33334");
    EXPECT_EQ(PanelRow(*w, "CCT").at(2), "5454 K");
    EXPECT_TRUE(PanelRow(*w, "L*a*b*").empty());  // a light has no surface colour
    ASSERT_EQ(w->SpectrumGraph->DataGroups.size(), 1u);
    EXPECT_EQ(w->SpectrumGraph->DataGroups[0].CurveSize(), 401u);
    EXPECT_EQ(w->FldIdentifier1->text(), "Equal energy");

    // A double-click edits a copy: one value changed, stored as a further specimen.
    ClickRow(*w, 0);
    const QRect ramp = w->LstId->visualRect(w->ListModel()->index(0, 1));
    QTest::mouseDClick(w->LstId->viewport(), Qt::LeftButton, {}, ramp.center());
    WinEditData* editor = WinEditData::Existing();
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_EQ(editor->TxtId1->text(), "Ramp copy");
    ASSERT_EQ(editor->LstData->rowCount(), 41);
    QTest::mouseClick(editor->LstData->viewport(), Qt::LeftButton, {},
                      editor->LstData->visualItemRect(editor->LstData->item(0, 1)).center());
    // Only the value at 380 nm is retyped, and no Tab follows, so Done also has to take the text
    // still open in the cell.
    auto* cell = qobject_cast<QLineEdit*>(editor->LstData->indexWidget(editor->LstData->currentIndex()));
    ASSERT_NE(cell, nullptr);
    cell->selectAll();
    QTest::keyClicks(cell, "0.9");
    editor->BtnDone->click();
    EXPECT_EQ(RowIds(*w), (std::vector<std::string>{"Ramp", "Equal energy", "Ramp copy"}));
    // The original keeps its 0.2 while the new third specimen has 0.9: the editor must not write
    // through to the specimen it was opened from.
    EXPECT_DOUBLE_EQ(w->Collection().spec[0]->DataOriginal[0], 0.2);
    EXPECT_DOUBLE_EQ(w->Collection().spec[2]->DataOriginal[0], 0.9);

    // Two reflective specimens selected: their differences and both curves.
    ClickRow(*w, 0);
    ClickRow(*w, 2, true);
    EXPECT_EQ(w->SelectedRows(), (std::vector<int>{0, 2}));
    EXPECT_EQ(PanelTitles(*w).front(), "Differences");
    EXPECT_FALSE(w->GrpDifferences->isHidden());
    // The two curves differ at 380 nm alone, where the eye responds very weakly. The difference is
    // therefore small, and the test asks only that it does not show as zero.
    EXPECT_NE(w->LbldEab->text().toDouble(), 0.0) << w->LbldEab->text().toStdString();
    EXPECT_EQ(w->SpectrumGraph->DataGroups.size(), 2u);
    EXPECT_EQ(Points(w->GraphChromaticity), 2u);
    EXPECT_TRUE(rec.Messages.empty());
}

// Changes one condition at a time against values noted at the start, then returns to the starting
// conditions and expects the same values again.
TEST_F(TypedRoadTest, ObserverIlluminantAndViewingConditionsRecalculateWhatIsShown)
{
    WinCollection* w = NewTypedCollection();
    ASSERT_NE(w, nullptr);
    // The list gets a column of a*, chosen on its page.
    w->BvlList->click();
    w->PopNCol->setCurrentIndex(w->PopNCol->findText("1"));
    w->PopCol3->setCurrentIndex(w->PopCol3->findText("a*"));
    ASSERT_EQ(w->ListModel()->columnCount(), 4);
    ClickRow(*w, 0);
    // These are the reference values under 2°/D65 with the average surround; the later comparisons
    // are made against them.
    const auto lab = PanelRow(*w, "L*a*b*");
    const auto cam = PanelRow(*w, "CAM02 JCh");
    const auto row = RowCells(*w, 0);
    // The chosen list column and the panel must show the same a* text, so the two cannot round
    // differently.
    EXPECT_EQ(row.at(2).toStdString(), lab.at(4));
    const double a = w->GraphChromaticity->DataGroups.at(0).Group.at(0).X;
    ASSERT_FALSE(lab.empty());
    ASSERT_FALSE(cam.empty());

    w->PopObserver->setCurrentIndex(1);
    EXPECT_EQ(w->LblViewCon->text(), "10\u00B0/D65 Abs.");
    EXPECT_NE(PanelRow(*w, "L*a*b*"), lab);
    EXPECT_NE(RowCells(*w, 0), row);

    // The observer goes back first, so that the illuminant is the only difference from the
    // reference values.
    w->PopObserver->setCurrentIndex(0);
    w->PopIlluminant->setCurrentIndex(w->PopIlluminant->findText("A"));
    EXPECT_EQ(w->Conditions().illuminantindex, 0);
    EXPECT_NE(PanelRow(*w, "L*a*b*"), lab);
    EXPECT_NE(w->GraphChromaticity->DataGroups.at(0).Group.at(0).X, a);

    w->PopIlluminant->setCurrentIndex(w->PopIlluminant->findText("D65"));
    // L*a*b* depends on the white but not on the surround, so it must equal the reference again,
    // while CAM02 takes the surround into account and must change.
    w->PopViewCond->setCurrentIndex(w->PopViewCond->findText("dark"));
    EXPECT_EQ(PanelRow(*w, "L*a*b*"), lab);
    EXPECT_NE(PanelRow(*w, "CAM02 JCh"), cam);

    // With all conditions restored, texts and graph position must match the reference exactly; a
    // recalculation that built on already converted values could drift.
    w->PopViewCond->setCurrentIndex(w->PopViewCond->findText("average"));
    EXPECT_EQ(w->LblViewCon->text(), "2\u00B0/D65 Abs.");
    EXPECT_EQ(PanelRow(*w, "L*a*b*"), lab);
    EXPECT_EQ(PanelRow(*w, "CAM02 JCh"), cam);
    EXPECT_EQ(RowCells(*w, 0), row);
    EXPECT_DOUBLE_EQ(w->GraphChromaticity->DataGroups.at(0).Group.at(0).X, a);
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(TypedRoadTest, EditCopyPasteAndDraggingCarrySpecimensBetweenWindows)
{
    WinCollection* source = NewTypedCollection();
    ASSERT_NE(source, nullptr);
    WinCollection* target = FileNew(source);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target, source);
    // Makes the target differ from the source, so that the pasted specimen's observer shows whose
    // conditions were used.
    target->PopObserver->setCurrentIndex(1);  // the target's own conditions apply

    Activate(source);
    ClickRow(*source, 0);
    source->LstId->setFocus();
    ASSERT_TRUE(Choose(source, "Edit", "Copy"));
    EXPECT_FALSE(rec.Clipboard.empty());

    // A new window takes the paste without a click into its list first.
    Activate(target);
    ASSERT_TRUE(Choose(target, "Edit", "Paste"));
    EXPECT_EQ(RowIds(*target), std::vector<std::string>{"Ramp"});
    EXPECT_EQ(target->Collection().spec[0]->observer, 1);
    EXPECT_TRUE(target->ListModified());

    // A drag of the light from the source list onto the target list.
    Activate(source);
    ClickRow(*source, 1);
    // No indexes are passed, so the model has to take the dragged rows from the list's selection,
    // here row 1. The caller owns the data, and it must outlive the events below, which keep only
    // a pointer to it.
    std::unique_ptr<QMimeData> drag(source->ListModel()->mimeData({}));
    QWidget* onto = target->LstId->viewport();
    const QPoint at = onto->rect().center();
    // The events go to the viewport, where an item view receives its drags, and in the order Qt
    // delivers them: enter, move, drop.
    QDragEnterEvent enter(at, Qt::CopyAction, drag.get(), Qt::LeftButton, {});
    QApplication::sendEvent(onto, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, drag.get(), Qt::LeftButton, {});
    QApplication::sendEvent(onto, &move);
    QDropEvent drop(at, Qt::CopyAction, drag.get(), Qt::LeftButton, {});
    QApplication::sendEvent(onto, &drop);
    EXPECT_EQ(RowIds(*target), (std::vector<std::string>{"Ramp", "Equal energy"}));
    // These are pointers: the target must hold a specimen of its own, so that a change in one
    // window cannot reach the other.
    EXPECT_NE(target->Collection().spec[1], source->Collection().spec[1]);
    EXPECT_EQ(RowIds(*source), (std::vector<std::string>{"Ramp", "Equal energy"}));
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(TypedRoadTest, DeletingAsksAndRemovesOnlyTheSelectedRows)
{
    WinCollection* w = NewTypedCollection();
    ASSERT_NE(w, nullptr);
    ClickRow(*w, 0);
    // The prompt is answered inside keyClick, so the answer has to be queued first. Cancel must
    // leave both rows in place.
    rec.DialogAnswers.push_back(MsgButton::Cancel);
    QTest::keyClick(w->LstId, Qt::Key_Backspace);
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text, "Do you want to delete the selected specimens from the collection?");
    EXPECT_EQ(RowIds(*w).size(), 2u);

    rec.DialogAnswers.push_back(MsgButton::Action);
    QTest::keyClick(w->LstId, Qt::Key_Backspace);
    EXPECT_EQ(RowIds(*w), std::vector<std::string>{"Equal energy"});
    EXPECT_EQ(w->TxtTotalSpecimens->text(), "1 specimen");
    // The light moves up from row 1 to row 0 and is selected there, and the panel must follow it:
    // 5454 K is its value, not the deleted ramp's.
    EXPECT_EQ(w->SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(PanelRow(*w, "CCT").at(2), "5454 K");
}

// Writes the collection three times, reads the version back from each file and opens it beside the
// original to compare rows and colour values.
TEST_F(TypedRoadTest, SaveAsEachVersionThenOpenGivesTheSameCollection)
{
    WinCollection* w = NewTypedCollection();
    ASSERT_NE(w, nullptr);
    ClickRow(*w, 0);
    const auto lab = PanelRow(*w, "L*a*b*");
    ClickRow(*w, 1);
    const auto light = PanelRow(*w, "xyY");

    // The extension given in the file dialog decides the version that is written.
    const struct {
        const char* name;
        int64_t version;
    } cases[] = {{"Road.vantorel", 50}, {"Road.vt3", 32}, {"Road.vtc", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round's save cleared the flag. Setting it again gives the check after Save
        // As something to prove.
        w->SetListModified();
        const std::string file = TestFile(c.name);
        rec.FileAnswers.push_back(file);
        Activate(w);
        ASSERT_TRUE(Choose(w, "File", "Save As..."));
        EXPECT_FALSE(w->ListModified());
        EXPECT_EQ(WindowName(w), "Road");
        CollectionDocument doc;
        std::string error;
        ASSERT_TRUE(ReadCollectionDocumentFile(file, doc, error)) << error;
        EXPECT_EQ(doc.Version, c.version);

        rec.FileAnswers.push_back(file);
        ASSERT_TRUE(Choose(WinTools::Existing(), "File", "Open..."));
        WinCollection* opened = CollectionWindows().front();
        ASSERT_NE(opened, w);
        // The saved window is still open as "Road", so the second window with that name gets "
        // copy" added.
        EXPECT_EQ(WindowName(opened), "Road copy");
        EXPECT_EQ(RowIds(*opened), (std::vector<std::string>{"Ramp", "Equal energy"}));
        EXPECT_EQ(opened->SelectedRows(), std::vector<int>{0});
        EXPECT_EQ(PanelRow(*opened, "L*a*b*"), lab);
        ClickRow(*opened, 1);
        EXPECT_EQ(PanelRow(*opened, "xyY"), light);
        EXPECT_FALSE(opened->ListModified());
        // The copy has to be gone before the next round, or its title would already be taken when
        // the next file opens. It is unmodified, so closing it raises no prompt.
        opened->close();
        DeleteClosed();
    }

    // File Save after Save As writes the current version into the file in use.
    Activate(w);
    w->SetListModified();
    // The file in use is the last one saved, Road.vtc. Save keeps that name but writes version 50,
    // although Save As with the same extension wrote version 2.
    ASSERT_TRUE(Choose(w, "File", "Save..."));
    EXPECT_FALSE(w->ListModified());
    CollectionDocument doc;
    std::string error;
    ASSERT_TRUE(ReadCollectionDocumentFile(TestFile("Road.vtc"), doc, error)) << error;
    EXPECT_EQ(doc.Version, 50);
    EXPECT_EQ(doc.Specimens.size(), 2u);
    // Three Save As and three Open dialogs make six; the plain Save must not have asked for a
    // file.
    EXPECT_EQ(rec.FileRequests.size(), 6u);
    // Version 2 alone said, before writing, that it keeps the light's
    // spectrum only on its own 10 nm grid.
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_NE(rec.Messages[0].Text.find("saved at 10 nm from 380 to 780 nm) of 1 specimen (\"Equal energy\")"),
              std::string::npos)
        << rec.Messages[0].Text;
}

TEST_F(TypedRoadTest, QuittingWithUnsavedChangesCancelledKeepsEverything)
{
    WinCollection* w = NewTypedCollection();
    ASSERT_NE(w, nullptr);
    // Cancel in the prompt, then Save... with the file dialog cancelled.
    for (MsgButton answer : {MsgButton::Cancel, MsgButton::Action}) {
        SCOPED_TRACE(static_cast<int>(answer));
        rec.Messages.clear();
        // The second answer is a spare: a repeated prompt would be cancelled and then caught by
        // the count of messages. Assigning the whole list also drops the spare left from the first
        // round.
        rec.DialogAnswers = {answer, MsgButton::Cancel};
        // True says only that the menu item was triggered, not that the application quit.
        EXPECT_TRUE(Choose(w, "File", "Quit"));
        ASSERT_EQ(rec.Messages.size(), 1u) << "the save prompt came more than once";
        EXPECT_EQ(rec.Messages[0].Text,
                  QStringLiteral("Do you want to save the changes you made in the collection \"%1\"?")
                      .arg(WindowName(w))
                      .toStdString());
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->ListModified());
        EXPECT_FALSE(application->AppQuitting());
        EXPECT_EQ(RowIds(*w).size(), 2u);
        EXPECT_NE(MenuItem(w, "Window", WindowName(w)), nullptr);
    }
    // Only the second round gets as far as the file dialog. No file answer is queued, so that
    // dialog counts as cancelled, and this must stop the quit as Cancel in the prompt does.
    EXPECT_EQ(rec.FileRequests.size(), 1u);
}

TEST_F(TypedRoadTest, QuittingWithoutSavingClosesAndWritesNothing)
{
    // Quitting may destroy the window, so it is held by a QPointer that can be checked afterwards.
    QPointer<WinCollection> w = NewTypedCollection();
    ASSERT_NE(w, nullptr);
    // Alternate is the answer that discards the changes; no file dialog may follow it.
    rec.DialogAnswers.push_back(MsgButton::Alternate);
    EXPECT_TRUE(Choose(w, "File", "Quit"));
    DeleteClosed();
    EXPECT_EQ(rec.Messages.size(), 1u);
    EXPECT_TRUE(rec.FileRequests.empty());
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_TRUE(CollectionWindows().empty());
}

TEST_F(TypedRoadTest, QuittingWithSaveWritesTheDocumentThatTheCommandLineOpensAgain)
{
    QPointer<WinCollection> w = NewTypedCollection();
    ASSERT_NE(w, nullptr);
    const std::string file = TestFile("Quit save.vantorel");
    // The collection has no file yet, so saving on quit takes two answers: one for the prompt, one
    // for the file name.
    rec.DialogAnswers.push_back(MsgButton::Action);
    rec.FileAnswers.push_back(file);
    EXPECT_TRUE(Choose(w, "File", "Quit"));
    DeleteClosed();
    EXPECT_TRUE(CollectionWindows().empty());
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_EQ(rec.Messages.size(), 1u);

    // As the program does with a document named on its command line.
    application->Event_OpenDocument(QFileInfo(QString::fromStdString(file)).absoluteFilePath());
    // The fixture still owns the App that has just handled Quit, so the document opens in that
    // same object, with no window left from before.
    ASSERT_EQ(CollectionWindows().size(), 1u);
    WinCollection* opened = CollectionWindows().front();
    EXPECT_EQ(WindowName(opened), "Quit save");
    EXPECT_EQ(RowIds(*opened), (std::vector<std::string>{"Ramp", "Equal energy"}));
    EXPECT_EQ(PanelRow(*opened, "L*a*b*").at(2), "73.88");
    EXPECT_EQ(opened->CollectionFile().toStdString(), QFileInfo(QString::fromStdString(file)).absoluteFilePath().toStdString());

    // The same document again opens beside it as a copy.
    application->Event_OpenDocument(QFileInfo(QString::fromStdString(file)).absoluteFilePath());
    // Opening a document that is already open must neither reuse its window nor say anything: the
    // one recorded message is still the save prompt.
    ASSERT_EQ(CollectionWindows().size(), 2u);
    EXPECT_EQ(WindowName(CollectionWindows().front()), "Quit save copy");
    EXPECT_EQ(rec.Messages.size(), 1u);
}
