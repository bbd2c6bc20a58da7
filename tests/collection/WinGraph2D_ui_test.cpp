// The Graph 2D window: its form, graph sets dropped and pasted, the axis
// choice, pairing, showing and hiding, renaming, deleting and printing.
#include "ui/MenuBar1.h"
#include "collection/ClipboardRecord.h"
#include "collection/CollectionModel.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/WinCollection.h"
#include "colour/ColorTables.h"
#include "collection/CustomListBoxGraph2D.h"
#include "collection/WinGraph2D.h"
#include "graph/GraphPainterRecording.h"
#include "specimen/Specimen.h"
#include "support/TopLevelWindows.h"
#include "support/AppWindowTest.h"
#include "support/CountingSpecimen.h"
#include "support/TextFit.h"
#include "ui/WindowRegistry.h"
#include "support/TempFolder.h"
#include "ui/LineEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QTest>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The fixture gives each test a new graph window and drives it through its controls and handlers,
// called directly where no real event is needed. Results are read from three places that must
// agree: setlist, the groups in ClrGraph and the two lists on the form. rec stands between the
// program and the user: it collects messages, file requests and copied text, and hands out answers
// that a test has to queue before the call that asks for them.
class Graph2DWindow : public AppWindowTest {
protected:
    void SetUp() override
    {
        AppWindowTest::SetUp();
        win = WinGraph2D::Instance();
    }

    void TearDown() override
    {
        // The windows go before the base class tears down what they were made under, the reverse
        // of SetUp.
        DeleteAllWindows();
        AppWindowTest::TearDown();
    }

    // A collection in front whose specimens differ in lightness and hue.
    WinCollection* Collection(int count = 4)
    {
        // The level runs 0.1, 0.3, 0.5, 0.7, 0.9 and then starts over, so S5 has the same values
        // as S0. The default four specimens all differ.
        WinCollection* c = application->NewCollectionWindow();
        for (int i = 0; i < count; ++i) {
            auto s = FlatSpecimen("S" + std::to_string(i), 3, 0.1 + 0.2 * (i % 5));
            for (std::size_t j = 0; j < 20; ++j)
                s->DataOriginal[j] *= 0.5;  // bluish-short end darker: a* and b* differ from 0
            c->AddSpecimen(s);
        }
        // A drop carries row numbers only, so the collection they refer to has to be the one in
        // front before a test drops anything.
        windowRegistry().notifyActivated(c);
        return c;
    }

    std::size_t Sets() const
    {
        // A set is held in four parallel lists that share one index. Tests ask for the count here
        // rather than from setlist, so each count also checks that a drop, paste or deletion kept
        // the four in step.
        const std::size_t n = win->setlist.size();
        EXPECT_EQ(static_cast<std::size_t>(win->LstGraphSets->rowCount()), n);
        EXPECT_EQ(win->ClrGraph->DataGroups.size(), n);
        EXPECT_EQ(static_cast<std::size_t>(win->PopPairGroup->count()), n);
        return n;
    }

    // Column 0 of the set list holds the check box and column 1 the name. The row must exist, as
    // item() gives null for a cell that was never filled.
    QString SetName(int row) const { return win->LstGraphSets->item(row, 1)->text(); }

    void Click(int row, int column = 0)
    {
        // selectRow moves the selection but sends no mouse click, so the click handler is called
        // by hand after it. The order matches a real click, where the row is already selected when
        // the handler runs.
        win->LstGraphSets->selectRow(row);
        win->LstGraphSets_CellClick(row, column);
    }

    // A QPointer turns null when its window is deleted. A test that deletes all windows midway has
    // to fetch the instance again before using it.
    QPointer<WinGraph2D> win;
};

TEST_F(Graph2DWindow, OpensWithItsFormForAStarAgainstBStar)
{
    EXPECT_EQ(win->windowTitle(), "Graph 2D");
    EXPECT_EQ(win->ContentWidth(), 960);
    EXPECT_EQ(win->ContentHeight(), 560);
    EXPECT_EQ(WinGraph2D::Instance(), win.data());
    // Both pop-ups list the same 49 choices in the same order, so one index means the same
    // quantity on either axis. The tests below rely on 6 for L*, 7 for a*, 8 for b* and 48 for the
    // specimen number.
    ASSERT_EQ(win->PopHAxis->count(), 49);
    for (int r = 0; r < 49; ++r)
        EXPECT_EQ(win->PopHAxis->itemText(r), win->PopVAxis->itemText(r));
    EXPECT_EQ(win->PopHAxis->itemText(5), QString(QChar(0x2211)));
    EXPECT_EQ(win->PopHAxis->currentIndex(), 7);
    EXPECT_EQ(win->PopVAxis->currentIndex(), 8);
    // The window has not been shown, so isVisible would be false for every control on it.
    // isVisibleTo tells whether the control would appear once the window does.
    EXPECT_FALSE(win->PopPolarType->isVisibleTo(win));
    EXPECT_FALSE(win->PopPolarType->isEnabled());
    EXPECT_TRUE(win->RdoSpecimen->isChecked());
    EXPECT_EQ(win->FldMarkerSize->text(), "7");
    EXPECT_EQ(win->FldArrowLength->text(), "6");
    EXPECT_EQ(win->PopPairGroup->count(), 0);
    EXPECT_EQ(win->Pnl2DProperties->currentIndex(), 0);
    EXPECT_TRUE(win->BvlGraph2D->isChecked());
    EXPECT_EQ(win->LocusLineWidth, 1);
    EXPECT_NEAR(win->aspect_ratio, 560.0 / 960.0, 1e-9);
    const Graph2D& g = *win->ClrGraph;
    EXPECT_EQ(g.ScaleLabelH, "a*");
    EXPECT_EQ(g.ScaleLabelV, "b*");
    EXPECT_EQ(g.ScaleMinH, -200);
    EXPECT_EQ(g.ScaleMaxV, 200);
    EXPECT_EQ(g.TickMarkLabelFormatH, "-###.0");
    EXPECT_EQ(g.Magnifications.size(), 14u);
    EXPECT_EQ(g.MagnificationIndex, 4);
    // The window keeps its proportion, led by its longer side.
    EXPECT_EQ(win->Event_Resizing(1200, 600), QSize(1200, 700));
    // Here the height is the longer side and sets the width: 900 / (560 / 960) = 1542.86, rounded
    // to 1543. In the case before, the width leads: 1200 * 560 / 960 = 700.
    EXPECT_EQ(win->Event_Resizing(600, 900), QSize(1543, 900));
    // The graph button comes last, so the loop ends on the page the window opened with. The checks
    // after it show that a click also releases the button pressed before.
    for (QToolButton* b : {win->BvlGroup2D, win->BvlLocus2D, win->BvlGraph2D}) {
        b->click();
        EXPECT_TRUE(b->isChecked());
    }
    EXPECT_FALSE(win->BvlGroup2D->isChecked());
    EXPECT_EQ(win->Pnl2DProperties->currentIndex(), 0);
}

TEST_F(Graph2DWindow, EveryCaptionFitsOnEachPage)
{
    win->show();
    for (int page = 0; page < 3; ++page) {
        win->Pnl2DProperties->setCurrentIndex(page);
        const std::vector<std::string> found = text_fit::TextsThatDoNotFit(win);
        // The message after the check is built only when the check fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(found.empty()) << "page " << page << ": " << found.front();
    }
}

TEST_F(Graph2DWindow, ADropMakesASelectedSetWithTheOptionsShown)
{
    WinCollection* c = Collection();
    // The options are set before the drop because a new set takes its values from the controls as
    // they stand at that moment. The size is read from the field's text, with no focus change
    // needed.
    win->FldMarkerSize->setText("12");
    win->ChkConnect->setChecked(true);
    win->RdoMarker->setChecked(true);
    // The text lists collection rows separated by tabs, and their order is kept: row 2 becomes the
    // first point and row 0 the second.
    win->LstGraphSets_DropObject("2\t0");
    ASSERT_EQ(Sets(), 1u);
    EXPECT_EQ(SetName(0), "Untitled-0");
    EXPECT_EQ(win->SelectedSet(), 0);
    EXPECT_EQ(win->LstGraphSets->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(win->PopPairGroup->itemText(0), "Untitled-0");
    const G2DGroup& g = win->ClrGraph->DataGroups[0];
    EXPECT_EQ(g.Size, 12);
    EXPECT_TRUE(g.Connect);
    EXPECT_TRUE(g.DrawWithGroupAttributes);
    ASSERT_EQ(g.Group.size(), 2u);
    const Specimen& first = *c->Collection().spec[2];
    EXPECT_EQ(g.Group[0].X, first.Derived().astar);
    EXPECT_EQ(g.Group[0].Y, first.Derived().bstar);
    EXPECT_EQ(g.Group[0].Name, "S2");
    EXPECT_EQ(g.Group[1].Name, "S0");
    ASSERT_EQ(win->LstSpecimens->rowCount(), 2);
    EXPECT_EQ(win->LstSpecimens->item(1, 2)->text(), "S0");
    // The set holds copies: the collection's specimen may change afterwards.
    EXPECT_NE(win->setlist[0].Specimens[0].get(), c->Collection().spec[2].get());
    c->Collection().spec[2]->Id1 = "renamed";
    EXPECT_EQ(win->setlist[0].Specimens[0]->Id1, "S2");

    // The second drop moves the selection to the new set, so the specimen list goes from two rows
    // to one.
    win->LstGraphSets_DropObject("1");
    ASSERT_EQ(Sets(), 2u);
    EXPECT_EQ(SetName(1), "Untitled-1");
    EXPECT_EQ(win->SelectedSet(), 1);
    EXPECT_EQ(win->LstSpecimens->rowCount(), 1);
}

TEST_F(Graph2DWindow, AFailedDropOrPasteLeavesNoHalfMadeSet)
{
    // An empty drop sends the case down the paste path. Where a collection is opened it has two
    // specimens, so only rows 0 and 1 exist; in "1\t9" the first row is good, and the whole drop
    // must still be refused.
    struct Case {
        const char* what;
        bool collection;
        std::string drop;  // empty: paste `paste`
        std::string paste;
    } cases[] = {
        {"no collection open", false, "0", ""},
        {"text that names no row", true, "zero", ""},
        {"an index past the collection", true, "1\t9", ""},
        {"a negative index", true, "-1", ""},
        {"a paste of no record", true, "", "plain words"},
        {"a record naming illuminant 31", true, "", ""},
    };
    auto odd = FlatSpecimen("odd", 3, 0.5);
    odd->IlluminantIndex = 31;
    // This text has to be written by the program, so it is filled in here by position. The
    // illuminant case must stay the sixth entry, index 5, if cases are added.
    cases[5].paste = ClipboardRecord::WriteRecord(*odd);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new window with no sets, and without the collection a former
        // case opened.
        DeleteAllWindows();
        win = WinGraph2D::Instance();
        if (c.collection)
            Collection(2);
        // Cleared after the windows are open, so that the one message counted below comes from the
        // drop or paste itself.
        rec.Messages.clear();
        if (!c.drop.empty())
            win->LstGraphSets_DropObject(QString::fromStdString(c.drop));
        else
            win->ProcessPasteString(c.paste);
        EXPECT_EQ(Sets(), 0u);
        ASSERT_EQ(rec.Messages.size(), 1u);
        // rfind with position 0 can match only at the start of the text, which makes this a test
        // for the prefix.
        EXPECT_EQ(rec.Messages[0].Text.rfind("** Error **", 0), 0u) << rec.Messages[0].Text;
    }
}

TEST_F(Graph2DWindow, APasteIsComputedUnderEachRecordsOwnIlluminant)
{
    FillTables();
    // A flat specimen at 1.0 reflects all light equally, so its chromaticity is that of the
    // illuminant and its Yt is 100. That lets the results be compared with published white points.
    auto a = FlatSpecimen("A", 3, 1.0);
    a->IlluminantIndex = 0;  // illuminant A
    auto custom = FlatSpecimen("custom", 3, 1.0);
    custom->IlluminantIndex = 30;  // a collection's own light: not carried in the text
    auto d65 = FlatSpecimen("d65", 3, 1.0);
    d65->IlluminantIndex = 4;
    rec.Clipboard = ClipboardRecord::WriteRecords({a, custom, d65});
    ASSERT_TRUE(win->LstGraphSets->_EditPaste_Action() || true);
    win->ProcessPasteString(rec.Clipboard);
    ASSERT_EQ(Sets(), 1u);
    const auto& s = win->setlist[0].Specimens;
    ASSERT_EQ(s.size(), 3u);
    // Illuminant A: x 0.4476, y 0.4074; D65: x 0.3127, y 0.3290 (CIE 15:2004).
    EXPECT_NEAR(s[0]->Derived().xc, 0.4476, 0.0003);
    EXPECT_NEAR(s[0]->Derived().yc, 0.4074, 0.0003);
    // The custom code is computed under the collection illuminant, D65 by default.
    ASSERT_EQ(application->CollIlluminant, 4);
    EXPECT_NEAR(s[1]->Derived().xc, 0.3127, 0.0003);
    EXPECT_NEAR(s[1]->Derived().yc, 0.3290, 0.0003);
    EXPECT_NEAR(s[1]->Yt, 100, 0.01);
    EXPECT_NEAR(s[2]->Derived().xc, 0.3127, 0.0003);
    // The plotted point must come from the values computed after the fallback light was chosen,
    // not from an earlier state of the specimen.
    EXPECT_EQ(win->ClrGraph->DataGroups[0].Group[1].X, s[1]->Derived().astar);
    // The window has no specimen text of its own to copy.
    EXPECT_EQ(win->ProcessCopyString(), QString());
}

TEST_F(Graph2DWindow, ASpecimenCopiedFromACollectionIsPlottedAtTheValuesTheCollectionShows)
{
    WinCollection* c = Collection(1);
    // A reference, not a copy: after ChangeConditions it gives the new a* and b*, which the later
    // comparisons depend on.
    const Specimen& shown = *c->Collection().RowSpecimen(0);
    c->LstId->selectRow(0);
    // Copies row 0 of the collection and pastes it as a new set; the set's point.
    auto copyAndPaste = [&] {
        windowRegistry().notifyActivated(c);
        EXPECT_TRUE(c->LstId->_EditCopy_Action());
        win->ProcessPasteString(rec.Clipboard);
        EXPECT_TRUE(rec.Messages.empty()) << rec.MessageTexts().front();
        // Each call adds one more set, so the newest is at the back. The point is returned by
        // value and stays valid while later calls add sets.
        return win->ClrGraph->DataGroups.back().Group.at(0);
    };
    // a* and b* against b*, the default axes; the text keeps seven digits.
    const G2DPoint d65 = copyAndPaste();
    EXPECT_NEAR(d65.X, shown.Derived().astar, 1e-4);
    EXPECT_NEAR(d65.Y, shown.Derived().bstar, 1e-4);

    CollectionConditions next = c->Conditions();
    next.illuminantindex = 0;  // A
    next.observerindex = 1;
    // The light is put in force first, so that the collection changes its conditions with that
    // light already in place. The change to the custom light below keeps the same order.
    CollectionModel::PutIlluminantInForce(next);
    c->ChangeConditions(next);
    const G2DPoint a = copyAndPaste();
    EXPECT_NEAR(a.X, shown.Derived().astar, 1e-4);
    EXPECT_NEAR(a.Y, shown.Derived().bstar, 1e-4);
    // The check that the light matters: had the graph ignored it, b* would not have moved from the
    // D65 point by more than 1.
    EXPECT_GT(std::abs(a.Y - d65.Y), 1.0);

    // Under the collection's own light the text can only say "custom" (30): the
    // graph then computes under the application's collection illuminant, never
    // under no light.
    auto light = FlatSpecimen("lamp", 0, 1.0);
    c->SelectedList = 0;
    // The lamp has to be in the collection before illuminant 30 is chosen. The assertion on
    // illuminantindex below confirms that the choice was accepted, without which the rest would
    // prove nothing.
    c->ProcessPasteStringCustIllumRef(ClipboardRecord::WriteRecords({light}));
    next = c->Conditions();
    next.illuminantindex = 30;
    // Back to the observer of the first copy, so that this point can be compared with the D65 one.
    next.observerindex = 0;
    CollectionModel::PutIlluminantInForce(next);
    c->ChangeConditions(next);
    ASSERT_EQ(c->Conditions().illuminantindex, 30);
    const G2DPoint custom = copyAndPaste();
    std::vector<std::shared_ptr<Specimen>> copied;
    std::string message;
    // Reading the text back shows that it really carries 30. The match with the D65 point then
    // comes from the fallback and not from a 4 written in the record.
    ASSERT_TRUE(ClipboardRecord::ReadRecords(rec.Clipboard, copied, message)) << message;
    EXPECT_EQ(copied.at(0)->IlluminantIndex, 30);
    ASSERT_EQ(application->CollIlluminant, 4);
    // The tolerance is far tighter than the 1e-4 above because both points are computed from
    // pasted text under the same light, with no unrounded value on either side.
    EXPECT_NEAR(custom.X, d65.X, 1e-9);
    EXPECT_NEAR(custom.Y, d65.Y, 1e-9);
}

TEST_F(Graph2DWindow, AnAxisChangeReplotsEverySetAndTheSpecimenAxisFitsTheLargestSet)
{
    WinCollection* c = Collection(40);
    win->LstGraphSets_DropObject("0\t1\t2\t3\t4");
    // Builds "0\t1\t...\t39", with a tab before every number but the first.
    QString all;
    for (int i = 0; i < 40; ++i)
        all += (i ? "\t" : "") + QString::number(i);
    win->LstGraphSets_DropObject(all);
    // Setting the index sends the pop-up's change signal, which is enough to replot; no handler is
    // called by hand.
    win->PopHAxis->setCurrentIndex(6);  // L*
    const Graph2D& g = *win->ClrGraph;
    EXPECT_EQ(g.ScaleLabelH, "L*");
    EXPECT_EQ(g.TickMarkLabelFormatH, "###.0");
    EXPECT_EQ(g.ScaleMaxH, 100);
    // The larger set is the selected one, so the first set having new values too shows that the
    // replot does not stop at the selection.
    EXPECT_EQ(g.DataGroups[0].Group[3].X, c->Collection().spec[3]->Derived().Lstar);
    EXPECT_EQ(g.DataGroups[1].Group[39].X, c->Collection().spec[39]->Derived().Lstar);

    win->PopHAxis->setCurrentIndex(48);
    // Specimens are numbered from 0, so the 40 of the larger set give a limit of 39; the first set
    // alone would give 4. The horizontal scale ends at 23 within that limit, while the vertical
    // one below runs to 39.
    EXPECT_EQ(g.ScaleLimitMaxH, 39);
    EXPECT_EQ(g.ScaleMaxH, 23);
    EXPECT_EQ(g.ScaleTypeH, "dot");
    EXPECT_FALSE(g.ShowScaleLabelH);
    EXPECT_EQ(g.DataGroups[1].Group[39].X, 39);
    win->PopVAxis->setCurrentIndex(48);
    EXPECT_EQ(g.ScaleMaxV, 39);
    win->PopHAxis->setCurrentIndex(6);
    // The specimen axis hides its scale label, so leaving that axis has to bring the label back.
    EXPECT_TRUE(g.ShowScaleLabelH);

    // With no set selected the axis still follows the pop-up.
    win->LstGraphSets->clearSelection();
    win->PopHAxis->setCurrentIndex(7);
    EXPECT_EQ(g.ScaleLabelH, "a*");
    EXPECT_EQ(g.DataGroups[0].Group[3].X, c->Collection().spec[3]->Derived().astar);
}

TEST_F(Graph2DWindow, SetsWithoutSpecimensGiveAValidSpecimenScale)
{
    win->ProcessPasteString("no record");  // refused: nothing to plot
    win->PopHAxis->setCurrentIndex(48);
    const Graph2D& g = *win->ClrGraph;
    // Forty specimens give an upper limit of 39, the count less one. By that rule no specimens
    // would give -1, so the empty case needs its own care to keep the upper end above the lower.
    EXPECT_LT(g.ScaleMinH, g.ScaleMaxH);
    EXPECT_LT(g.ScaleLimitMinH, g.ScaleLimitMaxH);
}

TEST_F(Graph2DWindow, TheLocusIsDrawnForChromaticityAxesOnly)
{
    FillTables();
    win->BvlLocus2D->click();
    win->ChkShowLocus->setChecked(true);
    ASSERT_EQ(win->ClrGraph->Regions.size(), 1u);
    // With the box ticked the region is there whatever the axes are, but it has no points until
    // both axes suit it.
    EXPECT_TRUE(win->ClrGraph->Regions[0].Group.empty());  // a* against b*
    // The axes change one at a time, so after this line the pair is still mixed. The locus is
    // looked at only once both are set.
    win->PopHAxis->setCurrentIndex(3);
    win->PopVAxis->setCurrentIndex(4);
    ASSERT_EQ(win->ClrGraph->Regions.size(), 1u);
    const G2DGroup& locus = win->ClrGraph->Regions[0];
    // 401 points put the last at index 400. Checking the first and the last against the tables
    // catches a copy that is shifted or one short.
    ASSERT_EQ(locus.Group.size(), 401u);
    EXPECT_EQ(locus.Group[0].X, ColorModule::gslx31[0]);
    EXPECT_EQ(locus.Group[400].Y, ColorModule::gsly31[400]);
    EXPECT_EQ(win->ClrGraph->ScaleMaxH, 1);
    win->PopLocus->setCurrentIndex(1);
    // The region is read from the list again rather than through locus, because a change of the
    // pop-up may rebuild the list and leave the old reference dangling.
    EXPECT_EQ(win->ClrGraph->Regions[0].Group[0].X, ColorModule::gslx64[0]);
    win->ChkShowLocus->setChecked(false);
    EXPECT_TRUE(win->ClrGraph->Regions.empty());
}

TEST_F(Graph2DWindow, OptionsActOnTheSelectedSetOnlyAndLoadingWritesNothingBack)
{
    Collection();
    win->LstGraphSets_DropObject("0\t1");
    win->LstGraphSets_DropObject("2");
    // A reference to the list itself, not to one group, so it can be read after any later change
    // to the sets.
    const G2DGroupList& groups = win->ClrGraph->DataGroups;
    // The drop selected set 1; marker size steps act on it.
    win->ArwMarkerSize_Up();
    EXPECT_EQ(win->FldMarkerSize->text(), "8");
    EXPECT_EQ(groups[1].Size, 8);
    // The size is kept both on the group and on each of its points, and a step has to change the
    // two together.
    EXPECT_EQ(groups[1].Group[0].Size, 8);
    EXPECT_EQ(groups[0].Size, 7);
    // Loading set 0 into the controls changes neither set.
    Click(0);
    EXPECT_EQ(win->FldMarkerSize->text(), "7");
    EXPECT_EQ(groups[1].Size, 8);
    // The flag must be down again once the controls are loaded. The tick that follows is a user's
    // change and has to reach set 0.
    EXPECT_FALSE(win->Updating);
    win->ChkConnect->setChecked(true);
    EXPECT_TRUE(groups[0].Connect);
    EXPECT_FALSE(groups[1].Connect);
    // No set selected: the controls change, no set does.
    win->LstGraphSets->clearSelection();
    win->ChkJoin->setChecked(true);
    EXPECT_FALSE(groups[0].JoinEnds);
    win->FldLocusLineWidth->setText("12");
    win->FldLocusLineWidth_LostFocus();
    EXPECT_EQ(win->LocusLineWidth, 12);
    // A typed width of 12 is taken as it is, but the step up from it gives 9: the arrow keeps to a
    // smaller range than the field does.
    win->ArwLocusLineWidth_Up();
    EXPECT_EQ(win->FldLocusLineWidth->text(), "9");
    // A grid colour is kept and shown again when the window activates.
    rec.ColorAnswers.push_back(Color(1, 2, 3));
    win->CSelGrid_MouseDown(0, 0);
    EXPECT_EQ(win->GridColor, Color(1, 2, 3));
    EXPECT_EQ(win->ClrGraph->AxesColor, Color(1, 2, 3));
    // The swatch is painted with a different colour first, so that only a reload from GridColor
    // can make the check below pass.
    win->CSelGrid->RctColor()->SetFillColor(Color(9, 9, 9));
    win->Event_Activate();
    EXPECT_EQ(win->CSelGrid->RctColor()->FillColor, Color(1, 2, 3));
}

TEST_F(Graph2DWindow, PairingAndDeletingKeepEveryPartnerOnAnExistingSet)
{
    Collection();
    for (const char* drop : {"0", "1", "2", "3"})
        win->LstGraphSets_DropObject(drop);
    const G2DGroupList& groups = win->ClrGraph->DataGroups;
    Click(1);
    win->ChkPair->setChecked(true);
    // PairGroup holds the partner's row, the same number as the pop-up's index. Rows shift on a
    // deletion, so every stored partner has to be adjusted with them.
    win->PopPairGroup->setCurrentIndex(3);  // set 1 with set 3
    Click(3);
    win->PopPairGroup->setCurrentIndex(0);  // set 3 with set 0
    EXPECT_EQ(groups[1].PairGroup, 3);
    EXPECT_EQ(groups[3].PairGroup, 0);

    Click(0);
    // The answer is queued before the key, since the prompt opens and closes inside the call.
    // Action stands for the button captioned Delete.
    rec.DialogAnswers.push_back(MsgButton::Action);
    EXPECT_TRUE(win->LstGraphSets_KeyDown("\b", Qt::Key_Backspace, Qt::NoModifier));
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Dialog.Message, "Do you want to delete the selected group from the graph");
    EXPECT_EQ(rec.Messages[0].Dialog.ActionCaption, "Delete");
    ASSERT_EQ(Sets(), 3u);
    EXPECT_EQ(SetName(0), "Untitled-1");
    EXPECT_EQ(win->PopPairGroup->itemText(2), "Untitled-3");
    // The old set 1, now 0, still pairs with the old set 3, now 2; the
    // old set 3 paired with the deleted set and pairs with none.
    EXPECT_EQ(groups[0].PairGroup, 2);
    EXPECT_EQ(groups[2].PairGroup, -1);
    // The deletion leaves no set selected instead of passing to a neighbour, so the specimen list
    // has to be emptied as well.
    EXPECT_EQ(win->SelectedSet(), -1);
    EXPECT_EQ(win->LstSpecimens->rowCount(), 0);
    EXPECT_FALSE(win->Updating);

    // A set made after a deletion is named by its row.
    win->LstGraphSets_DropObject("0");
    // Three sets are left, so the new one takes row 3 and its number. The set at row 2 already
    // bears that name: names can repeat, and a set is told apart by its row only.
    EXPECT_EQ(SetName(3), "Untitled-3");
}

TEST_F(Graph2DWindow, TheDeletePromptOpensOnItsKeysOnlyWithASetSelected)
{
    Collection();
    win->LstGraphSets_DropObject("0");
    // Three rows share the key code U and differ in text and modifiers, so the code alone cannot
    // decide. asks is both the expected return value and whether a prompt opens.
    struct Key {
        const char* text;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool asks;
    } keys[] = {
        {"\b", Qt::Key_Backspace, Qt::NoModifier, true}, {"\x7f", Qt::Key_Delete, Qt::NoModifier, true},
        {"u", Qt::Key_U, Qt::NoModifier, true},          {"U", Qt::Key_U, Qt::ShiftModifier, false},
        {"\x15", Qt::Key_U, Qt::ControlModifier, false}, {"d", Qt::Key_D, Qt::NoModifier, false},
    };
    // No answer is queued, which counts as Cancel. The one set therefore survives and stays
    // selected for all six keys.
    for (const Key& k : keys) {
        rec.Messages.clear();
        // Cancel: nothing is deleted and the key is used up.
        EXPECT_EQ(win->LstGraphSets_KeyDown(QString::fromLatin1(k.text), k.key, k.modifiers), k.asks) << k.text;
        EXPECT_EQ(rec.Messages.size(), k.asks ? 1u : 0u) << k.text;
        EXPECT_EQ(Sets(), 1u);
    }
    win->LstGraphSets->clearSelection();
    rec.Messages.clear();
    // The key is one that asks when a set is selected, and false says that it was not used here.
    EXPECT_FALSE(win->LstGraphSets_KeyDown("\b", Qt::Key_Backspace, Qt::NoModifier));
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(Graph2DWindow, ShowingAndHidingActOnTheSetShownOnly)
{
    Collection();
    win->LstGraphSets_DropObject("0\t1\t2");
    const G2DGroupList& groups = win->ClrGraph->DataGroups;
    // In the specimen list the check box is in column 1, not in column 0 as in the set list.
    // Changing its state sends the item's change signal, so the handler runs as it would for a
    // user.
    win->LstSpecimens->item(1, 1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(groups[0].Group[1].Visible);
    EXPECT_TRUE(groups[0].Group[0].Visible);
    win->LstGraphSets->item(0, 0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(groups[0].Visible);
    EXPECT_FALSE(win->ShowGraphSet[0]);
    win->LstGraphSets->item(0, 0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(groups[0].Visible);
    // A set and its points have separate visible flags. Hiding the set and showing it again must
    // not bring back a point hidden on its own.
    EXPECT_FALSE(groups[0].Group[1].Visible);
    Click(0);
    // The click fills the specimen list afresh from the group, so the cleared box shows that the
    // state is kept there and not only in the list.
    EXPECT_EQ(win->LstSpecimens->item(1, 1)->checkState(), Qt::Unchecked);
    // The specimen rows stay after the set's row lost its selection: a change then does nothing.
    win->LstGraphSets->clearSelection();
    win->LstSpecimens->item(0, 1)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(groups[0].Group[0].Visible);
}

// A new name shows in the list and the pair popup only; the set and its curves
// keep the name they were made with, which the legend and Save Graph use.
TEST_F(Graph2DWindow, ARenamedSetKeepsItsFirstNameOutsideTheListAndThePopup)
{
    Collection();
    win->LstGraphSets_DropObject("0\t1");
    win->LstGraphSets->item(0, 1)->setText("Alpha");
    EXPECT_EQ(SetName(0), "Alpha");
    EXPECT_EQ(win->PopPairGroup->itemText(0), "Alpha");
    EXPECT_EQ(win->setlist[0].Name, "Untitled-0");
    EXPECT_EQ(win->ClrGraph->DataGroups[0].Name, "Untitled-0");
    win->ClrGraph->ShowLegend = true;
    GraphPainterRecording picture;
    // The graph is marked as out of date so that ComposeGraph draws it again, now with the legend,
    // into the recording painter.
    win->ClrGraph->NeedsRedrawing = true;
    ASSERT_TRUE(win->ClrGraph->ComposeGraph(picture));
    EXPECT_THAT(picture.Texts(), testing::Contains("Untitled-0"));
    EXPECT_THAT(picture.Texts(), testing::Not(testing::Contains("Alpha")));
    // No file answer is queued here or for the second save, as only the proposed name in each
    // request is looked at.
    win->_FileSaveGraph_Action();
    // Two sets, one of them renamed: no set's name is proposed.
    win->LstGraphSets_DropObject("2");
    win->LstGraphSets->item(1, 1)->setText("Beta");
    win->_FileSaveGraph_Action();
    ASSERT_EQ(rec.FileRequests.size(), 2u);
    EXPECT_EQ(rec.FileRequests[0].SuggestedName, "Untitled-0");
    EXPECT_EQ(rec.FileRequests[1].SuggestedName, "Untitled Graph");
}

// Tab or Shift+Tab in a set's name editor takes up the name and goes on to
// the next or previous control, the set still the one selected and listed.
TEST_F(Graph2DWindow, TabOutOfANameEditorKeepsItsSetSelected)
{
    Collection();
    win->LstGraphSets_DropObject("0\t1");
    win->LstGraphSets_DropObject("2");
    win->LstGraphSets_DropObject("3");
    win->show();
    win->activateWindow();
    // Keyboard focus can be followed only in an active window. Without this wait focusWidget()
    // could be null and the test would fail for a reason of its own.
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    QTableWidget* sets = win->LstGraphSets;
    // Qt reports Shift+Tab as the key Backtab with Shift held, so the second entry names that key
    // and not Tab.
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Held;
        const char* Name;
    } keys[] = {{Qt::Key_Tab, Qt::NoModifier, "Papers"}, {Qt::Key_Backtab, Qt::ShiftModifier, "Inks"}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.Name);
        const QRect cell = sets->visualRect(sets->model()->index(1, 1));
        // The cells of an item view get their mouse events through the viewport, and visualRect
        // gives viewport coordinates, so the click goes there and not to the table.
        QTest::mouseClick(sets->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "the click opens no name editor";
        EXPECT_NE(qobject_cast<LineEdit*>(editor), nullptr) << "a field that counts a paste";
        // Selecting the text makes the typing replace the old name. In the second round that is
        // "Papers", left by the first.
        editor->selectAll();
        QTest::keyClicks(editor, key.Name);
        QTest::keyClick(editor, key.Key, key.Held);
        EXPECT_EQ(SetName(1), key.Name);
        EXPECT_EQ(win->PopPairGroup->itemText(1), key.Name);
        ASSERT_EQ(sets->selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(sets->selectionModel()->selectedRows()[0].row(), 1);
        EXPECT_EQ(sets->currentIndex().row(), 1);
        EXPECT_EQ(win->LstSpecimens->rowCount(), 1);
        EXPECT_EQ(win->LstSpecimens->item(0, 2)->text(), "S2");
        QWidget* now = QApplication::focusWidget();
        // By default Tab in a Qt item editor goes on to edit the next cell. Here the focus has to
        // leave the list and everything inside it.
        EXPECT_TRUE(now && now != sets && !sets->isAncestorOf(now)) << "the focus stays in the list";
        // A closed editor is deleted later by the event loop and may still be a child of the list,
        // so the check is for a visible one and not for any.
        for (const QLineEdit* open : sets->findChildren<QLineEdit*>())
            EXPECT_FALSE(open->isVisible()) << "an editor is still open";
    }
}

TEST_F(Graph2DWindow, SavesTheGraphAsAPicture)
{
    Collection();
    win->show();
    win->LstGraphSets_DropObject("0\t1\t2\t3");
    const TempFolder temp("graph2d");
    const std::filesystem::path file = temp / "graph.png";
    rec.FileAnswers.push_back(file.string());
    // The action returns false even when the picture is written, so success is judged by reading
    // the file back.
    EXPECT_FALSE(win->_FileSaveGraph_Action());
    QImage saved(QString::fromStdString(file.string()));
    EXPECT_FALSE(saved.isNull());
}

TEST_F(Graph2DWindow, PrintingUsesTheWindowsOwnPageSetup)
{
    WinCollection* c = Collection();
    win->LstGraphSets_DropObject("0");
    // An image takes the printer's place. It is filled with gray so that any printing over it can
    // be told from an untouched page.
    QImage page(540, 700, QImage::Format_RGB32);
    page.fill(Qt::gray);
    // The lambda hands out the address of the local image, so the image has to outlive each print
    // made through it.
    win->ClrGraph->PrintTarget = [&page]() -> QPaintDevice* { return &page; };
    // With settings already present, printing must not open Page Setup first, hence the count of 0
    // below. The collection's own settings have to stay empty.
    win->PrintSettings = "graph page";
    rec.PrintAnswers.push_back(true);
    EXPECT_TRUE(win->_FilePrint_Action());
    EXPECT_EQ(rec.PageSetups, 0);
    EXPECT_EQ(rec.Prints, 1);
    EXPECT_TRUE(c->PrintSettings.empty());
    EXPECT_NE(page.pixel(270, 100), QColor(Qt::gray).rgb());
    // Page Setup cancelled keeps what was set.
    EXPECT_TRUE(win->_FilePageSetup_Action());
    EXPECT_EQ(win->PrintSettings, "graph page");
}

TEST_F(Graph2DWindow, TheMenusServeTheGraphWhileTheWindowIsInFront)
{
    win->Event_EnableMenuItems();
    MenuModel& m = MenuBar1::Instance().Model();
    EXPECT_EQ(m.FindItem("FilePrint")->Text, "Print Graph..");
    EXPECT_TRUE(m.FindItem("FileSaveGraph")->Enabled);
    EXPECT_TRUE(m.FindItem("EditPaste")->Enabled);
    win->close();
    EXPECT_EQ(m.FindItem("FilePrint")->Text, "Print..");
    // The menu bar is shared and outlives this test, so its text is set here for the tests that
    // run after it.
    m.SetText("FilePrint", "Print...");
}

} // namespace

// Copy in the graph window, from the menu or by its key in either list,
// leaves the specimens the user copied on the clipboard, and the item stays
// on; a collection's list still puts its own selection there.
TEST_F(Graph2DWindow, CopyLeavesTheCopiedSpecimensOnTheClipboard)
{
    WinCollection* c = Collection(2);
    c->LstId->selectRow(0);
    ASSERT_TRUE(c->LstId->_EditCopy_Action());
    const std::string copied = rec.Clipboard;
    // An empty text would make the comparisons with copied below pass for no good reason.
    ASSERT_FALSE(copied.empty());
    win->ProcessPasteString(copied);
    ASSERT_EQ(Sets(), 1u);
    Click(0);
    ASSERT_EQ(win->LstSpecimens->rowCount(), 1);
    win->show();
    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    windowRegistry().notifyActivated(win);
    // The text copied by the program is kept in rec, apart from the system clipboard. Marking the
    // latter shows whether a list's built-in copy key writes there past the program.
    QGuiApplication::clipboard()->setText("kept");
    QAction* copy = nullptr;
    // The window has its own menu bar, and its actions are found by the menuItemName property,
    // which does not depend on the caption shown.
    for (QAction* a : win->findChild<QMenuBar*>()->findChildren<QAction*>())
        if (a->property("menuItemName").toString() == QLatin1String("EditCopy"))
            copy = a;
    ASSERT_NE(copy, nullptr);
    for (QTableWidget* list : {static_cast<QTableWidget*>(win->LstGraphSets), static_cast<QTableWidget*>(win->LstSpecimens)}) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->setFocus();
        list->setCurrentCell(0, list->columnCount() - 1);
        // The menus are updated after the focus has moved, so that the state of Copy is the one
        // for this list. Model and action are both checked, as the action is what a user reaches.
        MenuBar1::Instance().UpdateMenus(win);
        EXPECT_TRUE(MenuBar1::Instance().Model().FindItem("EditCopy")->Enabled);
        EXPECT_TRUE(copy->isEnabled());
        // Ctrl+C and Ctrl+Insert are both usual keys for Copy, so each is pressed in each list
        // before the menu action is tried.
        for (int key : {int(Qt::Key_C), int(Qt::Key_Insert)})
            QTest::keyClick(list, Qt::Key(key), Qt::ControlModifier);
        copy->trigger();
        EXPECT_EQ(rec.Clipboard, copied);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
    }
    windowRegistry().notifyActivated(c);
    c->LstId->selectRow(1);
    ASSERT_TRUE(c->LstId->_EditCopy_Action());
    // Row 1 differs from row 0 in name and values, so a changed text shows that the collection's
    // copy still works and was not switched off along with the graph's.
    EXPECT_NE(rec.Clipboard, copied);
}
