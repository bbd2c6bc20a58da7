/*
 * Selects rows in a collection window's specimen list and checks what its list columns and
 * colorimetry panel then show. SetUp fills the window with five specimens whose values are fixed,
 * so expected texts can be written as literals. A test usually calls Choose, which changes the
 * list's selection; the window refills its panel, and PanelTexts, PanelRowTitled and Tag read the
 * result back. One row gives its colour values, two give differences and three or more give means.
 * The list's quantity columns are laid out by SetHeadings and filled by ListRefresh, whatever the
 * panel shows. The window's flags, such as UpdateInProgress and Updating, change what a selection
 * does and must be set before Choose is called.
 */
#include "WinCollectionFixture.h"

#include "PanelSpecimens.h"
#include "collection/DifferenceRows.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

using Cells = std::array<std::string, 7>;

// A window holding, in rows 0 to 4, a reflective, a transmissive, an
// emissive-light and an emissive-monitor specimen of known colorimetry and a
// second reflective one three L* units lighter than the first.
class PanelWindowTest : public CollectionWindowTest {
protected:
    void SetUp() override
    {
        CollectionWindowTest::SetUp();
        w = NewWindow("Panels");
        // The order here fixes both the list row and the index in spec, and the tests use one
        // number for both: row 2 is LightA and so is spec[2]. Add new specimens at the end, and
        // remember that ClearingTheSelectionShowsTheLastRow expects row 4 to be the last.
        const std::vector<Specimen> known = {panel_test::ReflectiveRed(), panel_test::TransmissiveBlue(),
                                             panel_test::LightA(), panel_test::MonitorMagenta(), Lighter()};
        w->UpdateInProgress = true;  // no refresh while the rows are built
        for (const Specimen& s : known) {
            w->AddSpecimen(Measured(s.Id1, s.Type));
            // The known values stand in for those just computed.
            *w->Collection().spec.back() = s;
        }
        // The flag has to be down before a test body runs: while it is set, Choose changes the
        // selection but leaves the panel as it was.
        w->UpdateInProgress = false;
    }

    static Specimen Lighter()
    {
        // Works on a copy and raises L* alone, 53.24 to 56.24. XYZ, L*u*v*'s u* and v*, the
        // densities and the spectrum stay those of the first red, so the pair differs in just the
        // rows that show L*.
        Specimen s = panel_test::ReflectiveRed();
        s.Id1 = "Lighter red";
        s.Derived().Lstar += 3;
        return s;
    }

    // Selects exactly these rows in one change of the selection, as a click
    // does (clearing first would itself select the last row).
    void Choose(std::initializer_list<int> rows)
    {
        // The ranges are gathered first and applied by a single select call, so the window sees
        // one change. The order of the numbers in rows carries no meaning; Choose({4, 1, 0}) and
        // Choose({0, 1, 4}) select the same rows.
        QItemSelection selection;
        for (int r : rows)
            selection.select(w->ListModel()->index(r, 0), w->ListModel()->index(r, w->ListModel()->columnCount() - 1));
        w->LstId->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }

    // Quantity columns between ID1 and the index column.
    void SetHeadings(const std::vector<QString>& headings)
    {
        SpecimenListModel* m = w->ListModel();
        const int rows = m->rowCount();
        // The index cells sit in the last column, and that column moves when the count changes.
        // They are therefore read before SetColumnCount; without them a row could no longer be
        // matched to its specimen.
        std::vector<QString> indices;
        for (int r = 0; r < rows; ++r)
            indices.push_back(m->Cell(r, m->columnCount() - 1));
        // Two fixed columns in front and the index column behind make the three extra. Seven
        // headings give ten columns: quantities in 2 to 8, the index in 9.
        const int count = static_cast<int>(headings.size()) + 3;
        m->SetColumnCount(count);
        // The last column has no entry in headings, so the bounds test gives it an empty heading.
        for (int c = 2; c < count; ++c)
            m->SetHeading(c, c - 2 < static_cast<int>(headings.size()) ? headings[static_cast<std::size_t>(c - 2)]
                                                                       : QString());
        // Blanks the quantity cells as well, so that text found there later must come from a
        // refresh and not from the former layout. The index is written back last, over the blank
        // just stored.
        for (int r = 0; r < rows; ++r) {
            for (int c = 2; c < count; ++c)
                m->SetCell(r, c, QString());
            m->SetCell(r, count - 1, indices[static_cast<std::size_t>(r)]);
        }
    }

    std::vector<std::string> RowCells(int row, int first, int last) const
    {
        // Both ends are included: RowCells(0, 2, 8) returns seven strings, one for each heading
        // set by SetHeadings with seven names.
        std::vector<std::string> out;
        for (int c = first; c <= last; ++c)
            out.push_back(w->ListModel()->Cell(row, c).toStdString());
        return out;
    }

    std::vector<Cells> PanelTexts() const
    {
        // A cell without an item reads as an empty string, just like an item with empty text, so
        // comparisons with these rows do not tell the two apart.
        std::vector<Cells> out;
        for (int r = 0; r < w->LstColorimetry->rowCount(); ++r) {
            Cells row;
            for (int c = 0; c < 7; ++c)
                if (const QTableWidgetItem* item = w->LstColorimetry->item(r, c))
                    row[static_cast<std::size_t>(c)] = item->text().toStdString();
            out.push_back(row);
        }
        return out;
    }

    // The panel row whose title is `title`; empty cells when there is none.
    Cells PanelRowTitled(const std::string& title) const
    {
        // The first match wins. An empty title finds the blank second row, so the RGB row, which
        // has no title either, must be looked up by its "R" label instead.
        for (const Cells& row : PanelTexts())
            if (row[0] == title)
                return row;
        return {};
    }

    QString Tag(int row, int column) const
    {
        // A missing item and an item without a tag both give an empty string.
        const QTableWidgetItem* item = w->LstColorimetry->item(row, column);
        return item ? item->data(Qt::UserRole).toString() : QString();
    }

    WinCollection* w = nullptr;
};

// --- List columns ---

TEST_F(PanelWindowTest, ListColumnsShowEachSpectrumTypesValues)
{
    SetHeadings({"Type", "x", "L*", "R", "CCT", "A:R/C", "M:R/C"});
    w->Collection().Conditions.RelCalculate = false;
    w->ListRefresh();

    using Row = std::vector<std::string>;
    // Columns 2 to 8 follow the order of the headings above. With relative colorimetry off, the
    // two emissive rows leave L* empty, while the reflective and transmissive rows leave CCT
    // empty.
    EXPECT_EQ(RowCells(0, 2, 8), (Row{"Reflective", "0.64000", "53.24", "255", "", "-0.041", ""}));
    EXPECT_EQ(RowCells(1, 2, 8), (Row{"Transmissive", "0.15000", "32.30", "0", "", "2.100", "2.400"}));
    // The light's R carries a triangle because its colour is clipped; the monitor's R is 255 as
    // well but has no mark, so the number alone does not decide it.
    EXPECT_EQ(RowCells(2, 2, 8), (Row{"Light", "0.44757", "", "255\u25B2", "2856", "", ""}));
    EXPECT_EQ(RowCells(3, 2, 8), (Row{"Monitor", "0.32095", "", "255", "OOR", "", ""}));
    // A CCT shows only where a temperature was found for an emissive specimen.
    // The fixed columns stay as the rows were made.
    EXPECT_EQ(w->ListModel()->Cell(2, 1), "Tungsten");
    EXPECT_EQ(w->RowSpecIndex(2), 2);

    // Relative colorimetry shows the emissive CIELAB values once the rows are filled again.
    w->Collection().Conditions.RelCalculate = true;
    w->ListRefresh();
    // Column 4 is the L* heading, the third one counted from column 2. Y = 100.00 gives L* 100.00
    // for the light, and Y = 28.48 gives 60.32 for the monitor.
    EXPECT_EQ(w->ListModel()->Cell(2, 4), "100.00");
    EXPECT_EQ(w->ListModel()->Cell(3, 4), "60.32");
}

TEST_F(PanelWindowTest, ListRefreshLeavesTheColumnsAloneWhileSeveralRowsAreSelected)
{
    // SetHeadings leaves the Type cells blank, so a cell still blank after ListRefresh shows that
    // the refresh did not write it.
    SetHeadings({"Type"});
    Choose({0, 1});
    w->ListRefresh();
    EXPECT_EQ(w->ListModel()->Cell(0, 2), "");

    Choose({1});
    w->ListRefresh();
    // Row 0 is read although row 1 is selected: with a single row selected, the refresh fills the
    // other rows too.
    EXPECT_EQ(w->ListModel()->Cell(0, 2), "Reflective");
}

// --- One specimen ---

TEST_F(PanelWindowTest, OneSelectedRowShowsItsSpecimensColourValues)
{
    // One panel row worth naming in a failure message, checked on top of the full comparison with
    // panels. The same specimen may appear in several cases; its row number must have an entry in
    // panels, as at() throws for a missing key.
    struct Case {
        int row;
        std::string title;
        Cells cells;
    };
    const std::vector<Case> cases = {
        {0, "xyY", {"xyY", "x", "0.64000", "y", "0.33000", "Y", "21.27"}},
        {0, "Status A", {"Status A", "R/C", "-0.041", "G/M", "1.500", "B/Y", "1.235"}},
        {1, "Status M", {"Status M", "R/C", "2.400", "G/M", "2.200", "B/Y", "0.380"}},
        {2, "lux", {"lux", "", "1000.0", "", "", "", ""}},
        {2, "CCT", {"CCT", "", "2856 K", "", "", "", ""}},
        {3, "cd/m^2", {"cd/m^2", "", "120.0", "", "", "", ""}},
        {3, "CCT", {"CCT", "", "OOR", "", "", "", ""}},
    };
    // Every row of the panel, each value the fixture's own rounded by its mask.
    const std::map<int, std::vector<Cells>> panels = {
        {0, panel_test::ReflectiveRedPanel("")},  // the window names no RGB space
        {1, {
            {"Colorimetry", "", "", "", "", "", ""},
            {"", "", "", "", "", "", ""},
            {"Spectrum", "∑", "98.77", "Max.", "0.8100", "nm", "451"},
            {"XYZ", "X", "18.04", "Y", "7.22", "Z", "95.03"},
            {"xyY", "x", "0.15000", "y", "0.06000", "Y", "7.22"},
            {"L*a*b*", "L*", "32.30", "a*", "79.19", "b*", "-107.86"},
            {"L*C*h(ab)", "L*", "32.30", "C*", "133.81", "h", "306.28"},
            {"L*u*v*", "L*", "32.30", "u*", "-9.41", "v*", "-130.34"},
            {"L*C*h(uv)", "L*", "32.30", "C*", "130.68", "h", "265.87"},
            {"CAM02 JCh", "J", "25.50", "C", "110.25", "h", "282.75"},
            {"CAM02 Jab", "J", "25.50", "ac", "24.10", "bc", "-107.60"},
            {"Dom. wl.", "nm", "464.5", "pe", "0.95", "", ""},
            {"UCS 1976", "u'", "0.17544", "v'", "0.15789", "", ""},
            {"", "R", "0", "G", "0", "B", "255"},
            {"Indices", "SNI", "40.13", "WI", "oor", "TI", "oor"},
            {"Status V", "", "1.142", "", "", "", ""},
            {"Status A", "R/C", "2.100", "G/M", "1.900", "B/Y", "0.350"},
            {"Status M", "R/C", "2.400", "G/M", "2.200", "B/Y", "0.380"},
        }},
        {2, {
            {"Colorimetry", "", "", "", "", "", ""},
            {"", "", "", "", "", "", ""},
            {"Spectrum", "∑", "3.12", "Max.", "0.0124", "nm", "780"},
            {"XYZ", "X", "109.85", "Y", "100.00", "Z", "35.59"},
            {"xyY", "x", "0.44757", "y", "0.40745", "Y", "100.00"},
            {"Dom. wl.", "nm", "582.9", "pe", "0.55", "", ""},
            {"", "R", "255", "G", "170", "B", "87"},
            {"lux", "", "1000.0", "", "", "", ""},
            {"CCT", "", "2856 K", "", "", "", ""},
        }},
        {3, {
            {"Colorimetry", "", "", "", "", "", ""},
            {"", "", "", "", "", "", ""},
            {"Spectrum", "∑", "0.57", "Max.", "0.0021", "nm", "451"},
            {"XYZ", "X", "59.29", "Y", "28.48", "Z", "96.96"},
            {"xyY", "x", "0.32095", "y", "0.15420", "Y", "28.48"},
            {"Dom. wl.", "nm", "-495.3", "pe", "0.65", "", ""},
            {"", "R", "255", "G", "0", "B", "255"},
            {"cd/m^2", "", "120.0", "", "", "", ""},
            {"CCT", "", "OOR", "", "", "", ""},
        }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Choose({c.row});
        const std::vector<Cells> shown = PanelTexts();
        // The next lines index rows 0 and 1 directly, so a shorter panel has to end the test here.
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown[0][0], "Colorimetry");
        EXPECT_EQ(shown[1], Cells{});
        EXPECT_EQ(PanelRowTitled(c.title), c.cells);
        // Every row as the panel's texts give them for this specimen.
        EXPECT_EQ(shown, panels.at(c.row));
        EXPECT_EQ(w->LblViewCon->text().toStdString(), w->ObsIllum);

        // isHidden tells whether the widget itself was hidden, and so does not depend on the
        // window being on screen, as isVisible would.
        EXPECT_TRUE(w->GrpDifferences->isHidden());
        EXPECT_TRUE(w->BtnAppendAverage->isHidden());
        EXPECT_FALSE(w->ColorPatch1->isHidden());
        EXPECT_EQ(w->ColorPatch1->NumColorsToShow, 1);
        // Compares identity, not values: the patch has to refer to the collection's own specimen.
        EXPECT_EQ(w->ColorPatch1->RefSpecimen, w->Collection().spec[static_cast<std::size_t>(c.row)]);
        EXPECT_FALSE(w->FldIdentifier1->isHidden());
    }
}

TEST_F(PanelWindowTest, ARefreshShowsTheLightUnitsInForce)
{
    Choose({2});
    EXPECT_EQ(PanelRowTitled("lux")[2], "1000.0");
    w->Collection().Conditions.LightUnits = 1;
    w->UpdateList();
    EXPECT_EQ(PanelRowTitled("W/(m^2)")[2], "3.123");
    // The unit changes the row's title as well as its value. PanelRowTitled gives empty cells for
    // a title that is not there, so an empty first cell means the lux row is gone.
    EXPECT_EQ(PanelRowTitled("lux")[0], "");
}

TEST_F(PanelWindowTest, AClippedColourIsTaggedForTheYellowBackground)
{
    Choose({2});
    const std::vector<Cells> shown = PanelTexts();
    // The RGB row has no title, so it is found by the label in column 1. The -1 stays when there
    // is no such row, and the assertion below stops the test before it is used as a row number.
    int rgbRow = -1;
    for (int r = 0; r < static_cast<int>(shown.size()); ++r)
        if (shown[static_cast<std::size_t>(r)][1] == "R")
            rgbRow = r;
    ASSERT_GE(rgbRow, 0);
    // All three value cells are tagged, although of R 255, G 170 and B 87 only R stands at the
    // limit. The label cells stay untagged.
    for (int c : {2, 4, 6})
        EXPECT_EQ(Tag(rgbRow, c), "Clipped");
    EXPECT_EQ(Tag(rgbRow, 1), "");

    // The next specimen's rows carry no tag from before.
    Choose({0});
    for (int r = 0; r < w->LstColorimetry->rowCount(); ++r)
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(Tag(r, c), "") << r << "," << c;
}

// The colour values are a list of rows: a click takes whole rows, Shift and
// Ctrl add to them, and Tab and Shift+Tab go on to the neighbouring controls
// with the rows still selected.
TEST_F(PanelWindowTest, TheColourValuesAreRowsThatTabLeavesSelected)
{
    Choose({0});
    QTableWidget* list = w->LstColorimetry;
    ASSERT_GE(list->rowCount(), 6);
    w->show();
    w->activateWindow();
    // Focus moves and QApplication::focusWidget need an active window, so the test waits for
    // activation before sending clicks and keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const auto click = [&](int row, int column, Qt::KeyboardModifiers held) {
        // visualRect answers in viewport coordinates, which is why the click goes to the viewport
        // and not to the table itself.
        const QRect cell = list->visualRect(list->model()->index(row, column));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, held, cell.center());
    };
    const auto rows = [&] {
        std::vector<int> out;
        for (const QModelIndex& i : list->selectionModel()->selectedRows())
            out.push_back(i.row());
        // selectedRows promises no order, so the numbers are sorted before they are compared.
        std::sort(out.begin(), out.end());
        return out;
    };
    click(2, 4, Qt::NoModifier);
    EXPECT_EQ(rows(), std::vector<int>{2});
    // Every cell of the row, the empty ones too.
    EXPECT_EQ(list->selectionModel()->selectedIndexes().size(), 7);
    // Shift extends from the row clicked before, 2, to 4 and so brings in row 3; Ctrl then adds
    // row 0 and keeps the rest. That makes 0, 2, 3, 4.
    click(4, 1, Qt::ShiftModifier);
    click(0, 6, Qt::ControlModifier);
    const std::vector<int> chosen = {0, 2, 3, 4};
    EXPECT_EQ(rows(), chosen);

    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
        // The first key moves the focus away, so each round puts it back. The current index is
        // read after that, so that the comparison below covers the effect of the key alone.
        list->setFocus(Qt::OtherFocusReason);
        const QModelIndex current = list->currentIndex();
        QTest::keyClick(list, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* now = QApplication::focusWidget();
        // The focus must also not land on a child of the list, such as its viewport, which would
        // still count as being in the list.
        EXPECT_TRUE(now && now != list && !list->isAncestorOf(now)) << "the focus stays in the list";
        EXPECT_EQ(rows(), chosen);
        EXPECT_EQ(list->currentIndex(), current);
    }
}

TEST_F(PanelWindowTest, AnObserverSpecimenShowsOnlyTheHeaderRows)
{
    w->Collection().spec[3]->Type = 2;
    Choose({3});
    EXPECT_EQ(PanelTexts(), (std::vector<Cells>{{"Colorimetry"}, {}}));
}

TEST_F(PanelWindowTest, ClearingTheSelectionShowsTheLastRow)
{
    Choose({1});
    w->LstId->clearSelection();
    EXPECT_EQ(w->SelectedRows(), std::vector<int>{4});
    EXPECT_EQ(w->LstId->currentIndex().row(), 4);
    EXPECT_EQ(PanelRowTitled("L*a*b*")[2], "56.24");
    EXPECT_EQ(w->ColorPatch1->RefSpecimen, w->Collection().spec[4]);
}

TEST_F(PanelWindowTest, NothingChangesWhileABulkUpdateRuns)
{
    Choose({0});
    const std::vector<Cells> before = PanelTexts();
    w->UpdateInProgress = true;
    // Without the flag, three rows would hide the colour patch and show the append button, so the
    // two checks below would fail if the selection were acted on.
    Choose({1, 2, 3});
    EXPECT_EQ(PanelTexts(), before);
    EXPECT_FALSE(w->ColorPatch1->isHidden());
    EXPECT_TRUE(w->BtnAppendAverage->isHidden());
}

// --- Two specimens ---

TEST_F(PanelWindowTest, TwoSelectedRowsShowTheirDifferencesAndBothColours)
{
    Choose({4});
    // Row 0 joins later and still comes first: the list's order decides.
    w->LstId->selectionModel()->select(w->ListModel()->index(0, 1),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const std::vector<Cells> shown = PanelTexts();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0][0], "Differences");
    EXPECT_EQ(shown[0][1], w->ObsIllum);
    // The two differ only in L*, by three units.
    const std::vector<Cells> differences = {
        {"Differences", "2°/D65", "", "", "", "", ""},
        {"", "", "", "", "", "", ""},
        {"Spectrum", "∆∑", "0.00", "", "", "", ""},
        {"XYZ", "ΔX", "0.00", "ΔY", "0.00", "ΔZ", "0.00"},
        {"xyY", "Δx", "0.00000", "Δy", "0.00000", "ΔY", "0.00"},
        {"L*a*b*", "ΔL*", "3.00", "Δa*", "0.00", "Δb*", "0.00"},
        {"L*C*H*(ab)", "ΔL*", "3.00", "ΔC*", "0.00", "ΔH*", "0.00"},
        {"L*u*v*", "ΔL*", "3.00", "Δu*", "0.00", "Δv*", "0.00"},
        {"L*C*H*s(uv)", "ΔL*", "3.00", "ΔC*", "0.00", "ΔH*", "0.00"},
        {"CAM02 JCH", "ΔJ", "0.00", "ΔC", "0.00", "ΔH", "0.00"},
        {"CAM02 Jab", "ΔJ", "0.00", "Δac", "0.00", "Δbc", "0.00"},
        {"UCS", "Δu'", "0.00000", "Δv'", "0.00000", "", ""},
        {"SNI", "ΔSNI", "0.00", "", "", "", ""},
        {"Status V", "∆V", "0.000", "", "", "", ""},
        {"Status A", "∆R/C", "0.000", "∆G/M", "0.000", "∆B/Y", "0.000"},
        {"Status E", "∆R/C", "0.000", "∆G/M", "0.000", "∆B/Y", "0.000"},
        {"Status I", "∆R/C", "0.000", "∆G/M", "0.000", "∆B/Y", "0.000"},
        {"Status T", "∆R/C", "0.000", "∆G/M", "0.000", "∆B/Y", "0.000"},
    };
    // The sign fixes the direction: the later row minus the earlier one, 56.24 - 53.24 = 3.00. It
    // is positive although row 4 was selected first.
    EXPECT_EQ(shown, differences);

    EXPECT_FALSE(w->GrpDifferences->isHidden());
    // With a* and b* equal, the colour difference is the L* step itself, the root of 3² + 0² + 0².
    // The copied spectrum is identical, which gives an RMSE of 0.000.
    EXPECT_EQ(w->LbldEab->text(), "3.00");
    EXPECT_EQ(w->LblRMSE->text(), "0.000");
    EXPECT_FALSE(w->BtnAppendAverage->isHidden());
    EXPECT_FALSE(w->ColorPatch1->isHidden());
    EXPECT_EQ(w->ColorPatch1->NumColorsToShow, 2);
    EXPECT_EQ(w->ColorPatch1->RefSpecimen, w->Collection().spec[0]);
    EXPECT_EQ(w->ColorPatch1->TestSpecimen, w->Collection().spec[4]);
    EXPECT_TRUE(w->FldIdentifier1->isHidden());
    EXPECT_FALSE(w->Selection_In_Progress);

    // One row again: the box goes, the identifier field comes back.
    Choose({4});
    EXPECT_TRUE(w->GrpDifferences->isHidden());
    EXPECT_FALSE(w->FldIdentifier1->isHidden());
}

TEST_F(PanelWindowTest, TwoSpectrumTypesGiveNoColourDifference)
{
    // Reflective against transmissive: the box still opens, but its figures stay empty and the
    // tooltip says why. The comparable pair that follows must clear that tooltip again.
    Choose({0, 1});
    EXPECT_FALSE(w->GrpDifferences->isHidden());
    EXPECT_EQ(w->LbldEab->text(), "");
    EXPECT_EQ(w->LblRMSE->text(), "");
    EXPECT_EQ(w->GrpDifferences->toolTip().toStdString(), kNotComparableNote);

    Choose({0, 4});
    EXPECT_EQ(w->GrpDifferences->toolTip(), "");
}

// --- Three or more ---

TEST_F(PanelWindowTest, ThreeSelectedRowsShowTheMeansOfTheSelection)
{
    Choose({0});
    Choose({4, 1, 0});
    const std::vector<Cells> shown = PanelTexts();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0][0], "Averages");
    // Means in list order; the last selected row's reflective specimen picks the groups.
    // Worked out by hand from the fixture; hue angles are averaged on the circle.
    const std::vector<Cells> averages = {
        {"Averages", "2°/D65", "", "", "", "", ""},
        {"", "", "", "", "", "", ""},
        {"Spectrum", "µ∑", "115.23", "", "", "", ""},
        {"XYZ", "µX", "33.51", "µY", "16.58", "µZ", "32.97"},
        {"xyY", "µx", "0.47667", "µy", "0.24000", "µY", "16.58"},
        {"L*a*b*", "µL*", "47.26", "µa*", "79.79", "µb*", "8.85"},
        {"L*C*h(ab)", "µL*", "47.26", "µC*", "114.30", "µh", "12.72"},
        {"L*u*v*", "μL*", "47.26", "μu*", "113.54", "μv*", "-18.28"},
        {"L*C*hs(uv)", "μL*", "47.26", "μC*", "162.92", "μh", "343.00"},
        {"CAM02 JCH", "µJ", "39.45", "µC", "106.10", "µH", "2.67"},
        {"CAM02 Jab", "µJ", "39.45", "µac", "66.75", "µbc", "-72.78"},
        {"UCS", "µu'", "0.35895", "µv'", "0.40122", "", ""},
        {"SNI", "µSNI", "71.61", "", "", "", ""},
        {"Status V", "µV", "0.829", "", "", "", ""},
        {"Status A", "µR/C", "0.673", "µG/M", "1.633", "µB/Y", "0.940"},
        {"Status E", "µR/C", "0.767", "µG/M", "1.733", "µB/Y", "0.987"},
        {"Status I", "µR/C", "0.807", "µG/M", "1.833", "µB/Y", "1.057"},
        {"Status T", "µR/C", "0.887", "µG/M", "2.033", "µB/Y", "1.197"},
    };
    // L* is (53.24 + 32.30 + 56.24) / 3 = 47.26. The ab hues, two near 40 and one of 306.28, give
    // 12.72 as the direction of their summed unit vectors; a plain mean would give about 129.
    EXPECT_EQ(shown, averages);
    // Row 1 on its own shows Status M and no Status E, so finding Status E here shows that the
    // transmissive specimen did not pick the groups.
    EXPECT_NE(PanelRowTitled("Status E")[0], "");

    EXPECT_TRUE(w->GrpDifferences->isHidden());
    EXPECT_TRUE(w->ColorPatch1->isHidden());
    EXPECT_FALSE(w->BtnAppendAverage->isHidden());
    EXPECT_TRUE(w->FldIdentifier1->isHidden());
    EXPECT_FALSE(w->Selection_In_Progress);

    // While the window fills its own controls the differences box keeps its state.
    Choose({0, 4});
    // The pair has just opened the box. Three rows would normally hide it, as checked above, so it
    // stays open only because Updating is set during the change.
    w->Updating = true;
    Choose({0, 1, 4});
    w->Updating = false;
    EXPECT_FALSE(w->GrpDifferences->isHidden());
}

// --- Guards and waits ---

TEST_F(PanelWindowTest, TheSelectionFlagIsClearedWhenARowNamesNoSpecimen)
{
    // A damaged index cell: the panels leave the pair or the means out, the
    // inspector's fields work again afterwards.
    SpecimenListModel* m = w->ListModel();
    // The collection holds five specimens, so 99 lies outside it. Each selection below includes
    // row 1, once as part of a pair and twice among three rows.
    m->SetCell(1, m->columnCount() - 1, "99");
    for (std::initializer_list<int> rows : {std::initializer_list<int>{0, 1}, {0, 1, 2}, {1, 2, 3}}) {
        Choose(rows);
        EXPECT_FALSE(w->Selection_In_Progress);
    }
    // Called directly while rows 1 to 3 are still selected, so ShowDifferences meets three rows
    // here instead of two, one of them with the bad index.
    w->ShowDifferences();
    EXPECT_FALSE(w->Selection_In_Progress);
    w->ShowAverages();
    EXPECT_FALSE(w->Selection_In_Progress);
}

TEST_F(PanelWindowTest, RefreshingHandlesNoOtherEvents)
{
    SetHeadings({"X", "Type"});
    bool ran = false;
    // A zero timer fires as soon as events are handled. If one of the calls below ran the event
    // loop, ran would already be true at the first check.
    QTimer::singleShot(0, w, [&ran] { ran = true; });
    w->ListRefresh();
    Choose({0});
    Choose({0, 1});
    Choose({0, 1, 2});
    w->UpdateList();
    EXPECT_FALSE(ran);
    // Handling events now must set the flag, which proves that the timer was pending all along and
    // that the check before it meant something.
    QApplication::processEvents();
    EXPECT_TRUE(ran);
}

} // namespace
