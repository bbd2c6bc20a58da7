// Filing a measured specimen: the target collection, the selection and the
// routes to the Lighting and Difference windows.
#include "FilingFixture.h"
#include "common/ScopedFlag.h"
#include "lighting/CustomListBoxLighting.h"
#include "lighting/LightSources.h"
#include "measure/Filing.h"

#include <QTableWidget>

namespace {

class FilingRoutesTest : public FilingTest {
protected:
    // Gives the rows distinct values that rise from 0.2 and stay below 0.7: with two rows, 0.2 and
    // about 0.367. Zero rows gives an empty front window.
    WinCollection* FrontCollection(int rows)
    {
        WinCollection* w = Front();
        {
            // The flag is held for the inner block alone, so it is released before a test gets the
            // window.
            const ScopedFlag bulk(w->UpdateInProgress);
            for (int r = 0; r < rows; ++r)
                w->AddSpecimen(Measured("patch " + std::to_string(r), 3, 0.2 + 0.5 * r / (rows + 1.0)));
        }
        return w;
    }

    static int Rows(const QAbstractItemView* list) { return list->model()->rowCount(); }
};

} // namespace

TEST_F(FilingRoutesTest, NewRowBecomesTheOnlySelectedRowInOneChange)
{
    WinCollection* w = FrontCollection(500);
    // Scattered rows are selected first, so filing has an old selection to replace.
    Select(*w, {3, 120, 499});
    ASSERT_EQ(w->SelectedRows().size(), 3u);
    int changes = 0;
    // Connected after the selection above, so that the counter sees just the changes made by
    // filing.
    QObject::connect(w->LstId->selectionModel(), &QItemSelectionModel::selectionChanged, [&] { ++changes; });

    auto s = Measured("new");
    Filing::FileSpecimen(Filing::TargetCollection(), s);

    EXPECT_EQ(w->ListModel()->rowCount(), 501);
    EXPECT_EQ(w->SelectedRows(), std::vector<int>{500});
    // Clearing the old rows and then selecting the new one as two steps would count 2 here.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Filing::FirstSelectedSpecimen(*w), s); // the record itself, not a copy
    EXPECT_TRUE(w->ListModified());
    // Qt keeps the current index apart from the selection, so it has to move to the new row as
    // well.
    EXPECT_EQ(w->LstId->selectionModel()->currentIndex().row(), 500);
}

TEST_F(FilingRoutesTest, WithoutACollectionWindowANewUntitledOneTakesIt)
{
    ASSERT_EQ(application->GetFrontDocWindow(), nullptr);
    WinCollection& target = Filing::TargetCollection();
    EXPECT_TRUE(target.windowTitle().startsWith("Untitled"));
    auto s = Measured("kept");
    Filing::FileSpecimen(target, s);
    // The new window must become the front one, because the next call finds its target that way.
    // Otherwise every specimen would open another window.
    EXPECT_EQ(application->GetFrontDocWindow(), &target);
    EXPECT_EQ(RowIds(target), std::vector<std::string>{"kept"});
    EXPECT_EQ(target.SelectedRows(), std::vector<int>{0});
    // The next specimen goes to the same window.
    EXPECT_EQ(&Filing::TargetCollection(), &target);
}

TEST_F(FilingRoutesTest, DifferenceRoutesOpenTheClosedWindow)
{
    WinCollection* w = FrontCollection(2);
    struct Case {
        int route;
        int references, tests;
    } cases[] = {{Filing::kRouteTest, 0, 1}, {Filing::kRouteReference, 1, 0}, {Filing::kRouteNone, 0, 0}};
    for (const Case& c : cases) {
        // Deleting null does nothing, so this also works before the first case. Later cases start
        // without the window of the one before, whose list entries would otherwise add to the
        // counts.
        delete WinDifference::Existing();
        auto s = Measured("routed " + std::to_string(c.route));
        Filing::FileSpecimen(*w, s);
        // Even kRouteNone opens the window, but it puts the specimen in neither list.
        Filing::RouteToDifference(*Filing::FirstSelectedSpecimen(*w), c.route);
        WinDifference* d = WinDifference::Existing();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(Rows(d->LstReference), c.references) << c.route;
        EXPECT_EQ(Rows(d->LstTest), c.tests) << c.route;
    }
}

TEST_F(FilingRoutesTest, LightingGetsACopyAsTestSourceAndTheCriExport)
{
    WinCollection* w = FrontCollection(0);
    auto light = LightFromIlluminant(1, "A");
    light->Data1nmAvailable = false;
    Filing::FileSpecimen(*w, light);
    Filing::RouteToLighting(*Filing::FirstSelectedSpecimen(*w));
    WinLighting* l = WinLighting::Existing();
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->isVisible());
    EXPECT_TRUE(l->EnableExportCRI);
    ASSERT_EQ(l->LstTestSrc->rowCount(), 1);
    ASSERT_EQ(l->src_spec.size(), 1u);
    // Unlike the collection, which keeps the filed record itself, the Lighting window holds its
    // own object. The identifier below shows that the content came along.
    EXPECT_NE(l->src_spec[0], light);
    EXPECT_EQ(l->src_spec[0]->Id1, "A");
}
