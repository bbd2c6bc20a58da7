// The Search window with real collection windows: opening, drops, pastes,
// the search run and its display, the menus, the export and the graph page.
#include "ui/MenuBar1.h"
#include "collection/ClipboardRecord.h"
#include "collection/WinCollectionFixture.h"
#include "colour/ColorTables.h"
#include "graph/ColorSelector.h"
#include "search/CustomListBoxSearch.h"
#include "search/SearchResultsExport.h"
#include "search/WinSearch.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QDropEvent>
#include <QMimeData>
#include <QLineEdit>
#include <QSlider>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class SearchWindowTest : public CollectionWindowTest {
protected:
    void TearDown() override
    {
        delete WinSearch::Existing();
        CollectionWindowTest::TearDown();
    }

    // A shown collection window, made the front window, with specimens.
    WinCollection* Collection(const QString& title, const std::vector<std::shared_ptr<Specimen>>& specimens)
    {
        WinCollection* w = NewWindow(title);
        w->show();
        windowRegistry().notifyActivated(w);
        for (const auto& s : specimens)
            w->AddSpecimen(s);
        return w;
    }

    static WinSearch* Search()
    {
        WinSearch* s = WinSearch::Instance();
        windowRegistry().notifyActivated(s);
        return s;
    }

    static std::vector<std::string> Column(const QTableWidget* list, int column)
    {
        std::vector<std::string> out;
        for (int r = 0; r < list->rowCount(); ++r)
            out.push_back(list->item(r, column) ? list->item(r, column)->text().toStdString() : std::string());
        return out;
    }

    static bool Enabled(const char* item) { return MenuBar1::Instance().Model().FindItem(item)->Enabled; }
};

} // namespace

TEST_F(SearchWindowTest, OpeningListsTheVisibleCollectionsAndTakesTheApplicationsConditions)
{
    NewWindow("Hidden")->hide();
    Collection("A", {});
    Collection("B", {});
    application->CollObserver = 1;
    application->CollIlluminant = 2;  // D50
    application->CollLuminanceAmbient = 64;
    WinSearch* s = Search();

    EXPECT_EQ(Column(s->LstCollection, 1), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(Column(s->LstCollection, 0), (std::vector<std::string>{"", ""}));
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(s->LstCollection->item(r, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(s->ObserverIndex, 1);
    for (int j = 0; j <= 400; ++j)
        ASSERT_EQ(s->Conditions.CurrentIlluminant[static_cast<std::size_t>(j)], ColorModule::gcillum.at(2, j));
    EXPECT_EQ(s->Conditions.LuminanceAmbient, 200);
    EXPECT_EQ(s->Conditions.Ccoef, 0.69);
    EXPECT_EQ(s->Conditions.ChromInductFactor, 1);
    EXPECT_EQ(s->Conditions.DegreeOfAdapt, 1);
    EXPECT_EQ(s->Tolerance, 0.05);

    // The graph for reflectance, with no curve yet.
    EXPECT_TRUE(s->SpectrumGraph->DataGroups.empty());
    EXPECT_EQ(s->SpectrumGraph->ScaleLabelV, "Reflectance, %");
    EXPECT_EQ(s->SpectrumGraph->ScaleMaxV, 100);
    EXPECT_EQ(s->SpectrumGraph->ScaleDivMajorV, 25);
    EXPECT_EQ(s->SpectrumGraph->ScaleMinH, 380);
    EXPECT_EQ(s->SpectrumGraph->ScaleMaxH, 780);
    EXPECT_TRUE(s->SpectrumGraph->ShowGridH && s->SpectrumGraph->ShowGridV && s->SpectrumGraph->ShowLegend);
    EXPECT_FALSE(s->SpectrumGraph->ShowBackgroundImage);

    // A collection opened later gets no row.
    Collection("C", {});
    EXPECT_EQ(s->LstCollection->rowCount(), 2);

    // Each activation names the export item for the search.
    MenuBar1::Instance().Model().SetText("FileExport", "Export...");
    s->activateWindow();
    QApplication::processEvents();
    // Fresh: Export and Copy wait for a search.
    MenuBar1::Instance().UpdateMenus(s);
    EXPECT_EQ(MenuBar1::Instance().Model().FindItem("FileExport")->Text, "Export Search Results...");
    EXPECT_FALSE(Enabled("FileExport"));
    EXPECT_FALSE(Enabled("EditCopy"));
}

TEST_F(SearchWindowTest, DroppedRowsBecomeCopiesComputedUnderTheSearchConditions)
{
    auto first = Measured("s0", 3, 0.2);
    WinCollection* c = Collection("Chart", {first, Measured("s1"), Measured("s2"), Measured("s3", 3, 0.8)});
    c->Collection().Conditions.observerindex = 0;
    const double collectionLa = first->CIECAM02La;
    const double collectionX = first->Xt;
    application->CollObserver = 1;
    WinSearch* s = Search();
    windowRegistry().notifyActivated(c);  // the drag comes from the collection in front

    s->LstReference_DropObject("3\t0");
    s->LstReference_DropObject("0");
    ASSERT_EQ(s->spec.size(), 3u);
    EXPECT_EQ(s->matches.size(), 3u);
    EXPECT_EQ(Column(s->LstReference, 1), (std::vector<std::string>{"s3", "s0", "s0"}));
    EXPECT_EQ(Column(s->LstReference, 2), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_TRUE(s->LstReference->isColumnHidden(2));
    // Copies under the window's observer and viewing conditions; the
    // collection's own specimen keeps its values.
    EXPECT_NE(s->spec[1], first);
    EXPECT_EQ(s->spec[1]->observer, 1);
    EXPECT_EQ(s->spec[1]->CIECAM02La, 200);
    EXPECT_EQ(first->observer, 0);
    EXPECT_EQ(first->CIECAM02La, collectionLa);
    EXPECT_EQ(first->Xt, collectionX);
    EXPECT_NE(s->spec[1]->Xt, collectionX);
    EXPECT_TRUE(rec.Messages.empty());

    // Text that names no specimen of the front collection adds nothing.
    for (const char* bad : {"hello", "1\t9", "-1", "", "2\t"}) {
        rec.Messages.clear();
        s->LstReference_DropObject(bad);
        EXPECT_EQ(s->spec.size(), 3u) << bad;
        ASSERT_EQ(rec.Messages.size(), 1u) << bad;
        EXPECT_EQ(rec.Messages[0].Text.rfind("** Error ** ", 0), 0u) << bad;
    }
    EXPECT_FALSE(s->Updating);

    // The collection list's own drag of its row 2, dropped on the reference list.
    Select(*c, {2});
    std::unique_ptr<QMimeData> data(c->ListModel()->mimeData({c->ListModel()->index(2, 1)}));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s->LstReference->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s->LstReference->viewport(), &drop);
    ASSERT_EQ(s->spec.size(), 4u);
    EXPECT_EQ(s->spec[3]->Id1, "s2");
    s->spec.pop_back();
    s->matches.pop_back();
    s->LstReference->setRowCount(3);

    // A front collection titled as the search window adds nothing.
    c->setWindowTitle("SEARCH");
    s->LstReference_DropObject("0");
    EXPECT_EQ(s->spec.size(), 3u);
}

TEST_F(SearchWindowTest, PastedRecordsAreAddedThroughTheSharedReader)
{
    WinSearch* s = Search();
    auto a = Measured("pasted a", 3, 0.4);
    auto b = Measured("pasted b", 0, 0.9);
    s->ProcessPasteString(ClipboardRecord::WriteRecords({a, b}));
    EXPECT_EQ(Column(s->LstReference, 1), (std::vector<std::string>{"pasted a", "pasted b"}));
    EXPECT_EQ(s->spec[1]->Type, 0);
    EXPECT_TRUE(s->spec[0]->Data1nmAvailable);
    EXPECT_EQ(s->spec[0]->CIECAM02Nc, 1);

    // A text that is no specimen record shows the reader's message and adds nothing.
    s->ProcessPasteString("Id\tno form feed");
    EXPECT_EQ(s->spec.size(), 2u);
    EXPECT_EQ(rec.Messages.size(), 1u);

    // Through the menu, with the reference list holding the focus.
    rec.Clipboard = ClipboardRecord::WriteRecords({Measured("via menu")});
    s->LstReference->setFocus();
    EXPECT_TRUE(MenuBar1::Instance().Dispatch("EditPaste", s));
    EXPECT_EQ(s->spec.size(), 3u);
    // From the collection list nothing is pasted.
    s->LstCollection->setFocus();
    MenuBar1::Instance().Dispatch("EditPaste", s);
    EXPECT_EQ(s->spec.size(), 3u);
}

TEST_F(SearchWindowTest, SearchShowsTheFirstReferenceWithItsMatchesAndTheMatchesOutliveTheirCollection)
{
    WinCollection* a = Collection("A", {Measured("ref", 3, 0.5), Measured("close", 3, 0.52), Measured("far", 3, 0.9)});
    WinCollection* b = Collection("B", {Measured("closer", 3, 0.51), Measured("REF", 3, 0.5)});
    WinSearch* s = Search();
    windowRegistry().notifyActivated(a);
    s->LstReference_DropObject("0\t2");
    EXPECT_FALSE(s->SearchCompleted);

    s->BtnSearch_Action();
    EXPECT_TRUE(s->SearchCompleted);
    EXPECT_FALSE(s->Updating);
    // The first reference is selected and shown with its first match.
    EXPECT_EQ(s->SelectedReference(), 0);
    EXPECT_EQ(Column(s->LstResults, 1), (std::vector<std::string>{"closer", "close"}));
    EXPECT_EQ(Column(s->LstResults, 2), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(Column(s->LstResults, 3)[0].size(), 6u);  // "0.0050"
    ASSERT_EQ(s->SpectrumGraph->DataGroups.size(), 2u);
    EXPECT_EQ(s->SpectrumGraph->DataGroups[1].Name, "closer");
    EXPECT_EQ(s->ColorPatch1->NumColorsToShow, 2);

    // The reference without matches.
    s->LstReference->selectRow(1);
    EXPECT_EQ(Column(s->LstResults, 1), (std::vector<std::string>{"No matches found"}));
    EXPECT_EQ(s->SpectrumGraph->DataGroups.size(), 1u);
    s->LstResults->selectRow(0);
    EXPECT_EQ(s->SpectrumGraph->DataGroups.size(), 1u);

    // A cleared reference selection reads no row and leaves the display.
    s->LstReference->clearSelection();
    EXPECT_EQ(s->SelectedReference(), -1);
    EXPECT_EQ(s->SpectrumGraph->DataGroups.size(), 1u);

    // Closing a searched collection leaves its matches whole.
    std::weak_ptr<Specimen> closer = s->matches[0].Specimens[0];
    delete b;
    ASSERT_FALSE(closer.expired());
    s->LstReference->selectRow(0);
    s->LstResults->selectRow(0);
    EXPECT_EQ(s->SpectrumGraph->DataGroups[1].Name, "closer");

    // Unchecked collections are skipped: A alone still has "close".
    s->LstCollection->item(0, 0)->setCheckState(Qt::Unchecked);  // "B", now closed
    s->LstCollection->item(1, 0)->setCheckState(Qt::Unchecked);
    s->BtnSearch_Action();
    EXPECT_EQ(Column(s->LstResults, 1), (std::vector<std::string>{"No matches found"}));

    s->BtnClear_Action();
    EXPECT_EQ(s->LstReference->rowCount(), 0);
    EXPECT_EQ(s->LstResults->rowCount(), 0);
    EXPECT_TRUE(s->spec.empty() && s->matches.empty());
    EXPECT_FALSE(s->SearchCompleted);
}

TEST_F(SearchWindowTest, MenusFollowTheSearchAndCopyServesTheSelectedReference)
{
    WinCollection* c = Collection("A", {Measured("one"), Measured("two", 3, 0.8)});
    WinSearch* s = Search();
    windowRegistry().notifyActivated(c);
    s->LstReference_DropObject("1");
    windowRegistry().notifyActivated(s);
    s->LstReference->setFocus();
    MenuBar1& bar = MenuBar1::Instance();

    bar.UpdateMenus(s);
    EXPECT_TRUE(Enabled("EditPaste"));
    EXPECT_FALSE(Enabled("FileExport"));
    EXPECT_FALSE(Enabled("EditCopy"));

    // Return presses Search, also from the list that has the focus.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(s->LstReference, &enter);  // finds nothing, yet completes
    EXPECT_TRUE(s->SearchCompleted);
    bar.UpdateMenus(s);
    EXPECT_TRUE(Enabled("FileExport"));
    EXPECT_TRUE(Enabled("EditCopy"));
    rec.Clipboard.clear();
    EXPECT_TRUE(bar.Dispatch("EditCopy", s));
    std::vector<std::shared_ptr<Specimen>> copied;
    std::string message;
    ASSERT_TRUE(ClipboardRecord::ReadRecords(rec.Clipboard, copied, message)) << message;
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0]->Id1, "two");

    // No reference selected: nothing to copy, so Copy is off.
    s->LstReference->clearSelection();
    bar.UpdateMenus(s);
    EXPECT_FALSE(Enabled("EditCopy"));

    s->BtnClear_Action();
    bar.UpdateMenus(s);
    EXPECT_FALSE(Enabled("FileExport"));
    EXPECT_FALSE(Enabled("EditCopy"));
}

TEST_F(SearchWindowTest, ExportWritesTheResultsFileOrNothing)
{
    WinCollection* c = Collection("Chart", {Measured("a", 3, 0.5), Measured("b", 3, 0.52)});
    WinSearch* s = Search();

    // No reference: no dialog.
    EXPECT_TRUE(s->_FileExport_Action());
    EXPECT_TRUE(rec.FileRequests.empty());

    windowRegistry().notifyActivated(c);
    s->LstReference_DropObject("0");
    s->BtnSearch_Action();
    s->SldTolerance->setValue(10);  // after the search: the file shows the tolerance at export
    EXPECT_EQ(s->Tolerance, 0.1);
    EXPECT_EQ(s->FldTolerance->text(), "0.1");

    s->ExportSearchResults();  // cancelled
    ASSERT_EQ(rec.FileRequests.size(), 1u);
    EXPECT_EQ(rec.FileRequests[0].SuggestedName, "Untitled.txt");

    const TempFolder temp("search_ui");
    const std::filesystem::path path = temp / "results.txt";
    rec.FileAnswers.push_back(path.string());
    s->ExportSearchResults();
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::string written = Slurp(path);
    EXPECT_EQ(written, SearchResultsText(s->spec, s->matches, 0.1));
    EXPECT_NE(written.find("Search Tolerance\t0.1\r\n\r\na\r\n\tb\tChart\t"), std::string::npos) << written;

    rec.FileAnswers.push_back((temp / "no such folder" / "x.txt").string());
    s->ExportSearchResults();
    ASSERT_FALSE(rec.Messages.empty());
    EXPECT_EQ(rec.Messages.back().Text.rfind(kSearchExportOpenMessage, 0), 0u);
}

TEST_F(SearchWindowTest, GraphPageChangesTheGraphAtOnce)
{
    WinSearch* s = Search();
    // A cancelled picker applies the swatch's own colour.
    s->RctGrid_MouseDown(1, 1);
    EXPECT_EQ(s->SpectrumGraph->GridLineColor, Color(240, 240, 240));
    rec.ColorAnswers.push_back(Color(255, 255, 0));
    s->RctBackground_MouseDown(1, 1);
    EXPECT_EQ(s->SpectrumGraph->ScaleLineRectFillColor, Color(255, 255, 0));
    EXPECT_EQ(s->RctBackground->FillColor, Color(255, 255, 0));

    // The arrows bound their own direction only.
    struct Case {
        const char* typed;
        const char* up;
        const char* down;
    };
    for (const Case& c : {Case{"9", "9", "8"}, Case{"1", "2", "1"}, Case{"12", "9", "11"}, Case{"-3", "-2", "1"}}) {
        s->FldLineWidth->setText(c.typed);
        s->UpDownArrows3_Up();
        EXPECT_EQ(s->FldLineWidth->text(), c.up) << c.typed;
        s->FldLineWidth->setText(c.typed);
        s->UpDownArrows3_Down();
        EXPECT_EQ(s->FldLineWidth->text(), c.down) << c.typed;
    }

    // The grid box starts unchecked while the grid shows: the first click keeps it.
    s->ChkShowGrid->click();
    EXPECT_TRUE(s->SpectrumGraph->ShowGridH);
    s->ChkShowGrid->click();
    EXPECT_FALSE(s->SpectrumGraph->ShowGridH || s->SpectrumGraph->ShowGridV);

    s->BvlGraph->click();
    EXPECT_EQ(s->PnlProperties->currentIndex(), 1);
    EXPECT_TRUE(s->BvlGraph->isChecked());
    EXPECT_FALSE(s->BvlDeltaE->isChecked());
    s->BvlDeltaE->click();
    EXPECT_EQ(s->PnlProperties->currentIndex(), 0);
    EXPECT_TRUE(s->BvlDeltaE->isChecked());
    EXPECT_FALSE(s->BvlGraph->isChecked());
}

// With Copy greyed, its key and those of Cut and Paste in the window's lists
// leave both clipboards as they were: a list would copy its current cell by
// itself. A text field still copies its own text.
TEST_F(SearchWindowTest, TheEditKeysOfAGreyedMenuLeaveTheClipboardInTheLists)
{
    WinCollection* a = Collection("A", {Measured("ref", 3, 0.5), Measured("close", 3, 0.52)});
    WinSearch* s = Search();
    windowRegistry().notifyActivated(a);
    s->LstReference_DropObject("0");
    s->BtnSearch_Action();
    ASSERT_GT(s->LstResults->rowCount(), 0);
    s->show();
    s->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s));
    QGuiApplication::clipboard()->setText("kept");
    rec.Clipboard = "kept too";
    for (QTableWidget* list : {s->LstResults, s->LstCollection}) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->setFocus();
        list->setCurrentCell(0, 1);
        MenuBar1::Instance().UpdateMenus(s);
        ASSERT_FALSE(Enabled("EditCopy"));
        // Ctrl+Insert is Copy too; Paste takes the window's own paste when on.
        for (const auto& [key, item] : {std::pair{Qt::Key_C, "EditCopy"}, std::pair{Qt::Key_Insert, "EditCopy"},
                                        std::pair{Qt::Key_X, "EditCut"}, std::pair{Qt::Key_V, "EditPaste"}})
            if (!Enabled(item))
                QTest::keyClick(list, key, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
        EXPECT_EQ(rec.Clipboard, "kept too");
    }

    auto* field = new QLineEdit(QStringLiteral("0.25"), s);
    field->show();
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    field->selectAll();
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "0.25");
}
