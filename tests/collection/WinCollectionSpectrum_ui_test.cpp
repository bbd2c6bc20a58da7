/*
 * Checks the graphs of a specimen window against the specimens selected in its list. The fixtures
 * build on one another: the first makes the window and adds specimens, a test then sets the
 * plotting options and selects rows, and the curves, axis, title and legend are read back from the
 * graph. Later tests stop a drawing or the worker pool part-way, to see what the window does with
 * keys, new selections, saving and closing meanwhile. The last ones compare pictures with drawings
 * made from scratch, and follow the keyboard focus through a save dialog. Options are set before
 * the selection or the explicit update that reads them.
 */
#include "WinCollectionFixture.h"

#include "collection/CollectionDocument.h"
#include "graph/GraphPainterQt.h"
#include "graph/Graph2D.h"
#include "support/PictureHold.h"
#include "support/SharedPoolHeld.h"
#include "specimen/GridParts.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Gives each test a fresh window `w` and its spectrum graph `g`, with helpers to add specimens,
// select rows and read curves. Changing a specimen or an option through a plain member redraws
// nothing by itself: a test follows it with Choose or UpdateSpectrumGraph.
class SpectrumGraphTest : public CollectionWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, since NewWindow belongs to it and `g` is then taken from the
        // window it returns.
        CollectionWindowTest::SetUp();
        w = NewWindow("Spectra");
        g = w->SpectrumGraph;
    }

    // Adds a specimen measured from 380 to 730 nm at 10 nm, rising from half
    // of `peak` to `peak` at 730 nm.
    Specimen& Add(const std::string& id, int64_t type, double peak)
    {
        // With the flag raised the list does not select the new row on its own, so a test's first
        // curves come from its own Choose.
        w->UpdateInProgress = true;
        w->AddSpecimen(Measured(id, type, peak));
        w->UpdateInProgress = false;
        // The specimen in the collection itself is returned, not a copy, so a test can alter its
        // samples or range after adding it and see the change at the next update.
        return *w->Collection().spec.back();
    }

    // Replaces the selection with the given zero-based rows. They are gathered into one
    // QItemSelection and applied in one call, so the window sees a single change from the old set
    // to the new one and no partial sets between.
    void Choose(std::initializer_list<int> rows)
    {
        QItemSelection selection;
        for (int r : rows)
            selection.select(w->ListModel()->index(r, 0), w->ListModel()->index(r, 1));
        w->LstId->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // A curve's samples.
    static std::size_t N(const G2DGroup& group) { return group.CurveSize(); }
    // The wavelengths are reached through a pointer and the values directly, so a group needs its
    // CurveX set before X may be called. N counts the samples of both.
    static double X(const G2DGroup& group, std::size_t i) { return group.CurveX->at(i); }
    static double Y(const G2DGroup& group, std::size_t i) { return group.CurveY.at(i); }

    // Starts far below any plotted value, so curves of negative logarithms work too; an empty
    // curve gives -1e300. A NaN sample is passed over, because comparing with it is false, so a
    // peak alone does not show that a curve is finite: AllFinite does.
    static double PeakY(const G2DGroup& group)
    {
        double peak = -1e300;
        for (std::size_t i = 0; i < N(group); ++i)
            peak = std::max(peak, Y(group, i));
        return peak;
    }

    // True for a curve without samples, so a test that relies on it also needs to know that there
    // is something in the curve.
    static bool AllFinite(const G2DGroup& group)
    {
        for (std::size_t i = 0; i < N(group); ++i)
            if (!std::isfinite(X(group, i)) || !std::isfinite(Y(group, i)))
                return false;
        return true;
    }

    // Set in SetUp. A test that closes the window deletes what `w` points to, and must not use
    // either pointer after that.
    WinCollection* w = nullptr;
    Graph2D* g = nullptr;
};

TEST_F(SpectrumGraphTest, OneReflectiveSpecimenIsPlottedFromItsMeasuredSamples)
{
    // Peak 0.5 gives samples rising from 0.25 at 380 nm to 0.5 at 730 nm, which the percentage
    // scale shows as 25 and 50.
    Specimen& s = Add("tile", 3, 0.5);
    s.DrawWithSpecColor = true;
    s.SpecColor = Color(200, 30, 40);
    w->DrawWithOriginalData = true;
    Choose({0});

    ASSERT_EQ(g->DataGroups.size(), 1u);
    const G2DGroup& group = g->DataGroups[0];
    EXPECT_TRUE(group.Group.empty());
    // From 380 to 730 in steps of 10 there are 350 / 10 + 1 = 36 samples, both ends counted.
    ASSERT_EQ(N(group), 36u);
    EXPECT_DOUBLE_EQ(X(group, 0), 380);
    EXPECT_DOUBLE_EQ(X(group, 35), 730);
    EXPECT_DOUBLE_EQ(Y(group, 0), 25);  // 0.25 as per cent
    EXPECT_DOUBLE_EQ(Y(group, 35), 50);

    EXPECT_EQ(group.Name, "tile");
    EXPECT_EQ(group.LineColor, Color(200, 30, 40));
    EXPECT_EQ(group.FillColor, Color(200, 30, 40));
    EXPECT_DOUBLE_EQ(group.LineWidth, static_cast<double>(w->SpectrumLineWidth));
    EXPECT_DOUBLE_EQ(group.Size, static_cast<double>(w->SpectrumLineWidth));
    EXPECT_TRUE(group.Connect);
    EXPECT_TRUE(group.DrawWithGroupAttributes);
    EXPECT_DOUBLE_EQ(group.LegendMarkerSize, 10);
    EXPECT_DOUBLE_EQ(group.OutlineOpacity, 0);

    EXPECT_EQ(g->ScaleTypeV, "linear");
    EXPECT_DOUBLE_EQ(g->ScaleMinV, 0);
    EXPECT_DOUBLE_EQ(g->ScaleMaxV, 100);
    // The divisions follow the top of the axis: a half of 100 and a tenth of it.
    EXPECT_DOUBLE_EQ(g->ScaleDivMajorV, 50);
    EXPECT_DOUBLE_EQ(g->ScaleDivMinorV, 10);
    EXPECT_EQ(g->ScaleLabelV, "Reflectance, %");
    EXPECT_DOUBLE_EQ(g->ScaleMinH, 380);
    EXPECT_DOUBLE_EQ(g->ScaleMaxH, 730);
    // A single curve is named by the title, so the legend stays off.
    EXPECT_EQ(g->TitleText, "tile");
    EXPECT_FALSE(g->ShowLegend);
    EXPECT_TRUE(g->NeedsRedrawing);
}

TEST_F(SpectrumGraphTest, OneNanometreDataRunOverTheWholeGrid)
{
    Add("tile", 3, 0.5);
    w->DrawWithOriginalData = false;
    Choose({0});
    ASSERT_EQ(g->DataGroups.size(), 1u);
    const G2DGroup& group = g->DataGroups[0];
    // The 1 nm grid runs from 380 to 780, so 400 + 1 samples, although the measurement ends at
    // 730. The horizontal axis follows the plotted grid, not the measured range.
    ASSERT_EQ(N(group), 401u);
    EXPECT_DOUBLE_EQ(X(group, 0), 380);
    EXPECT_DOUBLE_EQ(X(group, 400), 780);
    // Index 180 is 380 + 180 = 560 nm. The expected value is read from the specimen, so this
    // checks the scaling by 100 and not how the grid was interpolated.
    EXPECT_DOUBLE_EQ(Y(group, 180), w->Collection().spec[0]->Data1nm.Read()[180] * 100);
    EXPECT_DOUBLE_EQ(g->ScaleMinH, 380);
    EXPECT_DOUBLE_EQ(g->ScaleMaxH, 780);
}

TEST_F(SpectrumGraphTest, AReflectanceAboveOneRaisesTheAxisToTheNextTenth)
{
    // `peak` is a reflectance factor, while `top` is in the units of the axis, that is, after
    // multiplying by `factor`.
    struct Case {
        double factor;
        const char* scale;
        double peak;
        double top;
        const char* label;
    };
    // A peak of 0.93 leaves the axis at its full 100. A peak of 1.23 goes up to 1.3, shown as 130
    // with factor 100 and as 1.3 with factor 1.
    const Case cases[] = {
        {100, "0-100%", 0.93, 100, "Reflectance, %"},
        {100, "0-100%", 1.23, 130, "Reflectance, %"},
        {1, "0-1", 1.23, 1.3, "Reflectance factor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peak);
        application->CollSpecRTScaleFactor = c.factor;
        application->CollSpecRTScale = c.scale;
        // The scale settings belong to the application, so the window's axis is set up again after
        // they change and before anything is plotted.
        w->SetSpectrumGraphVAxis();
        Specimen& s = Add("tile", 3, c.peak);
        // The top follows the data that are not plotted: here the 1 nm maximum.
        s.MaxVal1nm = c.peak;
        // Specimens of earlier passes stay in the list; the last row is the one just added, so an
        // earlier peak cannot raise this axis.
        Choose({static_cast<int>(w->Collection().spec.size()) - 1});
        // Compared with a tolerance, because rounding up to a tenth and multiplying need not give
        // exactly 1.3 or 130.
        EXPECT_NEAR(g->ScaleMaxV, c.top, 1e-9);
        EXPECT_EQ(g->ScaleLabelV, c.label);
    }
}

// Type 0 specimens are plotted as lights. With ScaleEmissiveLight at 0 a curve is divided by its
// own maximum, so lamp A peaks at 2 / 2 = 1; at 1 the curves keep their values, and the axis ends
// at the larger maximum, 3.
TEST_F(SpectrumGraphTest, EmissiveLightsScaleToTheirOwnOrToTheCommonMaximum)
{
    Add("lamp A", 0, 2.0);
    Add("lamp B", 0, 3.0);
    w->DrawWithOriginalData = true;

    w->ScaleEmissiveLight = 0;
    Choose({0});
    ASSERT_EQ(g->DataGroups.size(), 1u);
    EXPECT_DOUBLE_EQ(PeakY(g->DataGroups[0]), 1);
    EXPECT_DOUBLE_EQ(g->ScaleMaxV, 1);
    EXPECT_DOUBLE_EQ(g->ScaleDivMajorV, 0.5);
    EXPECT_EQ(g->ScaleLabelV, "Emission, W/m^2");
    EXPECT_EQ(g->TickMarkLabelFormatV, "-0.00e-0");
    EXPECT_EQ(g->TitleText, "lamp A");

    w->ScaleEmissiveLight = 1;
    Choose({0, 1});
    ASSERT_EQ(g->DataGroups.size(), 2u);
    EXPECT_DOUBLE_EQ(PeakY(g->DataGroups[0]), 2);
    EXPECT_DOUBLE_EQ(PeakY(g->DataGroups[1]), 3);
    EXPECT_DOUBLE_EQ(g->ScaleMaxV, 3);
    // The label, tick format and title were set by the single lamp above. They must be emptied
    // here, or those of the earlier selection would remain beside two curves.
    EXPECT_EQ(g->ScaleLabelV, "");
    EXPECT_EQ(g->TickMarkLabelFormatV, "");
    EXPECT_EQ(g->TitleText, "");
    EXPECT_TRUE(g->ShowLegend);
}

TEST_F(SpectrumGraphTest, ALightBesideAReflectiveSpecimenIsNormalised)
{
    Add("lamp", 0, 2.0);
    Add("tile", 3, 0.5);
    w->DrawWithOriginalData = true;
    Choose({0, 1});
    // The groups follow the order of the rows. The lamp is divided by its maximum, 2 / 2 = 1, and
    // the tile keeps its factor, so both fit one axis from 0 to 1.
    ASSERT_EQ(g->DataGroups.size(), 2u);
    EXPECT_DOUBLE_EQ(PeakY(g->DataGroups[0]), 1);
    EXPECT_DOUBLE_EQ(PeakY(g->DataGroups[1]), 0.5);  // factor 1, not per cent
    // The reflective specimen comes last and decides the axis.
    EXPECT_DOUBLE_EQ(g->ScaleMaxV, 1);
    EXPECT_EQ(g->ScaleLabelV, "Relative Response, %");
    EXPECT_EQ(g->TickMarkLabelFormatV, "0.0");
}

TEST_F(SpectrumGraphTest, ALogarithmicAxisStoresTheLogarithmsOfThePercentages)
{
    Add("tile", 3, 0.5);
    w->DrawWithOriginalData = true;
    w->YAxisScaling = 1;
    // Nothing is selected yet: the limits checked next come from the axis set-up alone, which is
    // run again because the scaling has just changed.
    w->SetSpectrumGraphVAxis();
    // The limits are logarithms of percentages: -2 stands for 0.01 % and log10(400), about 2.6,
    // for 400 %. The axis itself ends at 2, which is 100 %.
    EXPECT_DOUBLE_EQ(g->ScaleLimitMinV, -2);
    EXPECT_NEAR(g->ScaleLimitMaxV, std::log10(400.0), 1e-12);
    Choose({0});
    EXPECT_EQ(g->ScaleTypeV, "log");
    EXPECT_NEAR(g->ScaleMinV, -2, 1e-12);
    EXPECT_NEAR(g->ScaleMaxV, 2, 1e-12);
    EXPECT_EQ(g->ScaleLabelV, "Log Reflectance, %");
    EXPECT_EQ(g->TickMarkLabelFormatV, "-0.0###");
    ASSERT_EQ(g->DataGroups.size(), 1u);
    // The last sample is 0.5, or 50 %, so its stored value is log10(50), about 1.7.
    EXPECT_NEAR(Y(g->DataGroups[0], N(g->DataGroups[0]) - 1), std::log10(50.0), 1e-12);
}

TEST_F(SpectrumGraphTest, ALogarithmicAxisAlwaysStepsUpwards)
{
    w->YAxisScaling = 1;
    // The major step comes from the logarithm of half the factor. Half of 1 has a negative
    // logarithm, half of 2 gives log10(1) = 0, and half of 100 gives about 1.7, so the first two
    // need another step to keep the axis rising.
    for (double factor : {1.0, 2.0, 100.0}) {
        application->CollSpecRTScaleFactor = factor;
        w->SetSpectrumGraphVAxis();
        EXPECT_GT(g->ScaleDivMajorV, 0) << factor;
        EXPECT_GT(g->ScaleDivMinorV, 0) << factor;
        EXPECT_TRUE(std::isfinite(g->ScaleDivMajorV)) << factor;
    }
    // Reads what the last pass of the loop left, so 100 has to stay the last factor in the list.
    EXPECT_NEAR(g->ScaleDivMajorV, std::log10(50.0), 1e-12);  // where half the factor is above 1
}

TEST_F(SpectrumGraphTest, NoCurveGetsInfiniteValues)
{
    // An emissive spectrum of zeros has no maximum to normalise by.
    Add("dark", 0, 0.0);
    w->DrawWithOriginalData = true;
    w->ScaleEmissiveLight = 0;
    Choose({0});
    ASSERT_EQ(g->DataGroups.size(), 1u);
    EXPECT_TRUE(AllFinite(g->DataGroups[0]));
    EXPECT_DOUBLE_EQ(PeakY(g->DataGroups[0]), 0);

    // The same specimen through the 1 nm data, which take a separate path to the curve. The
    // selection has not changed, so the update is asked for directly.
    w->DrawWithOriginalData = false;
    w->UpdateSpectrumGraph();
    EXPECT_TRUE(AllFinite(g->DataGroups[0]));

    // Samples of 0 and below have no logarithm: they lie at the foot of the axis.
    Specimen& tile = Add("tile", 3, 0.5);
    // The samples are altered after the specimen is added and before it is selected, so the curve
    // is built from them.
    tile.DataOriginal[0] = 0;
    tile.DataOriginal[1] = -0.01;
    w->DrawWithOriginalData = true;
    w->YAxisScaling = 1;
    w->SetSpectrumGraphVAxis();
    Choose({1});
    ASSERT_EQ(g->DataGroups.size(), 1u);
    EXPECT_TRUE(AllFinite(g->DataGroups[0]));
    // log10(0) is minus infinity and the logarithm of -0.01 is NaN. Both samples are put at -2,
    // the lower end of the axis, and the curve keeps its points.
    EXPECT_NEAR(Y(g->DataGroups[0], 0), -2, 1e-12);
    EXPECT_NEAR(Y(g->DataGroups[0], 1), -2, 1e-12);
}

TEST_F(SpectrumGraphTest, WithoutASelectionTheGraphIsEmptyOverTheVisibleRange)
{
    Add("tile", 3, 0.5);
    w->DrawWithOriginalData = true;
    Choose({0});
    ASSERT_EQ(g->DataGroups.size(), 1u);
    // Kept to show that emptying the graph leaves the vertical axis label as the last selection
    // set it.
    const std::string label = g->ScaleLabelV;

    w->UpdateInProgress = true;  // keep the list from selecting its last row
    w->LstId->clearSelection();
    w->UpdateInProgress = false;
    w->UpdateSpectrumGraph();
    EXPECT_TRUE(g->DataGroups.empty());
    // With no curve to follow, the range goes from the tile's 380 to 730 back to the full 380 to
    // 780.
    EXPECT_DOUBLE_EQ(g->ScaleMinH, 380);
    EXPECT_DOUBLE_EQ(g->ScaleMaxH, 780);
    EXPECT_EQ(g->ScaleLabelV, label);
}

TEST_F(SpectrumGraphTest, TheWavelengthRangeSpansTheSelectionAndAZeroStepGivesNoPoints)
{
    Add("narrow", 3, 0.5);
    Specimen& wide = Add("wide", 3, 0.5);
    // Only the declared range is changed, not the samples. The axis takes the lowest start and the
    // highest end of the two specimens: 360 and 750.
    wide.DataStart = 360;
    wide.DataEnd = 750;
    w->DrawWithOriginalData = true;
    Choose({0, 1});
    EXPECT_DOUBLE_EQ(g->ScaleMinH, 360);
    EXPECT_DOUBLE_EQ(g->ScaleMaxH, 750);

    // No number of samples can be worked out from a step of zero. The specimen still gets a group,
    // an empty one, so groups and selected rows keep matching one to one, and its neighbour's 36
    // samples are untouched.
    wide.DataInc = 0;
    w->UpdateSpectrumGraph();
    ASSERT_EQ(g->DataGroups.size(), 2u);
    EXPECT_EQ(N(g->DataGroups[0]), 36u);
    EXPECT_EQ(N(g->DataGroups[1]), 0u);
}

TEST_F(SpectrumGraphTest, TheLegendShowsForTwoToFourCurves)
{
    for (int i = 0; i < 5; ++i)
        Add("tile " + std::to_string(i), 3, 0.5);
    // Four curves are the most the legend names. With a fifth it goes, while the five curves are
    // still drawn.
    Choose({0, 1, 2, 3});
    EXPECT_TRUE(g->ShowLegend);
    Choose({0, 1, 2, 3, 4});
    EXPECT_FALSE(g->ShowLegend);
    EXPECT_EQ(g->DataGroups.size(), 5u);
}

// Notes when the list handles a key the window has no use for, and whether
// the work `busy` tells of was going on then.
class KeyNote : public QObject {
public:
    // `busy` is called from within the event filter, at the moment the key arrives, and not when
    // the note is made. What it captures must outlive the filter.
    explicit KeyNote(std::function<bool()> busy) : busy_(std::move(busy)) {}
    bool handled = false;
    bool whileBusy = false;

protected:
    // Lets other events through untouched, so the list still acts on Ctrl+A. F13 is taken here and
    // goes no further.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F13)
            return false;
        handled = true;
        whileBusy = busy_();
        return true;
    }

private:
    std::function<bool()> busy_;
};

// Each drawing of the window's graphs held in progress until released.
class HeldDrawingTest : public SpectrumGraphTest {
protected:
    // The peaks run from 0.2 up to about 0.794 and repeat after 97 rows, so neighbouring curves
    // differ: tile 3 peaks at 0.2 + 0.6 * 3 / 97, about 0.219. The flag is raised once around the
    // whole batch.
    void AddTiles(int count)
    {
        w->UpdateInProgress = true;
        for (int i = 0; i < count; ++i)
            w->AddSpecimen(Measured("tile " + std::to_string(i), 3, 0.2 + 0.6 * (i % 97) / 97.0));
        w->UpdateInProgress = false;
    }

    // Runs events in slices of about 5 ms, looking at the condition between them, for at most a
    // minute. The result is the condition asked once more at the end, so a false means that time
    // ran out.
    template <typename Done>
    static bool ProcessUntil(Done done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }

    // Attached just before the drawing a test is about, so that pictures made while the window is
    // set up are neither held nor counted.
    PictureHold hold;
};

TEST_F(HeldDrawingTest, AKeyPressedWhileTenThousandCurvesAreDrawnIsHandledAtOnce)
{
    AddTiles(10000);
    w->DrawWithOriginalData = false;
    w->resize(1200, 800);
    w->show();
    Choose({0});
    QApplication::processEvents();
    // The picture of the first selection is finished before the hold is attached; otherwise
    // PictureInProgress and the count of drawings could tell of that one.
    g->WaitForPicture();

    KeyNote note([this] { return g->PictureInProgress(); });
    w->LstId->installEventFilter(&note);
    // The key comes from outside the window's thread, as a user's would,
    // once the drawing is under way.
    hold.WhenHeld = [this] {
        // postEvent may be called from any thread and takes ownership of the event, which is why
        // the key is allocated and never deleted here.
        QCoreApplication::postEvent(w->LstId, new QKeyEvent(QEvent::KeyPress, Qt::Key_F13, Qt::NoModifier));
    };
    hold.Attach(*g);
    QTest::keyClick(w->LstId, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(ProcessUntil([&] { return note.handled; }));
    EXPECT_TRUE(note.whileBusy);

    // Released only after the key has been checked. Until then the drawing cannot end, so a
    // handled key proves that the window did not wait for it.
    hold.Released = true;
    EXPECT_TRUE(ProcessUntil([&] { return !g->PictureInProgress(); }));
    EXPECT_EQ(g->DataGroups.size(), 10000u);
    // The window's own repaint and its marks draw the curves once.
    EXPECT_EQ(hold.Started, 1);
    w->LstId->removeEventFilter(&note);
}

TEST_F(HeldDrawingTest, AWindowClosedWhileItsGraphIsDrawnGoesCleanly)
{
    AddTiles(400);
    // Set to zero so that a selection of only 400 curves is still drawn in a way the hold can
    // catch and PictureInProgress reports.
    g->DrawAwayFromSamples = 0;
    w->show();
    hold.Attach(*g);
    QTest::keyClick(w->LstId, Qt::Key_A, Qt::ControlModifier);
    // Waits until the drawing has really been stopped part-way, so that the close below falls in
    // the middle of it.
    ASSERT_TRUE(ProcessUntil([&] { return hold.Held.load(); }));
    ASSERT_TRUE(g->PictureInProgress());

    QPointer<WinCollection> closing(w);
    // With the session marked unmodified, the tiles added above have no say in whether close() is
    // accepted.
    w->Session().SetModified(false);
    EXPECT_TRUE(w->close());
    // processEvents does not deliver deferred deletions posted at this level, so they are sent
    // explicitly. The QPointer turns null once the window is destroyed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
    // Gives whatever the drawing had queued a chance to run now that the window is gone.
    QApplication::processEvents();
}

// The panel's texts, row by row.
std::vector<std::string> PanelTexts(const WinCollection& w)
{
    // Cells without an item are left out, so a panel after clearContents gives an empty list. Row
    // and column stand before the text: the same text in another cell compares as different.
    std::vector<std::string> out;
    for (int r = 0; r < w.LstColorimetry->rowCount(); ++r)
        for (int c = 0; c < w.LstColorimetry->columnCount(); ++c)
            if (const QTableWidgetItem* item = w.LstColorimetry->item(r, c))
                out.push_back(std::to_string(r) + "," + std::to_string(c) + " " + item->text().toStdString());
    return out;
}

// Twenty thousand rows are refreshed in steps between events: a key pressed
// after Ctrl+A is answered before they are done, and what they show at the
// end is what the same refresh shows done at once.
TEST_F(HeldDrawingTest, ALargeSelectionShownInStepsEndsAsOneShownAtOnce)
{
    AddTiles(20000);
    w->resize(1200, 800);
    w->show();
    Choose({0});
    QApplication::processEvents();
    g->WaitForPicture();
    // Until the steps are done and neither graph has a picture being drawn.
    const auto settled = [this] {
        if (!ProcessUntil([this] { return !w->RefreshInProgress(); }))
            return false;
        // Handling events can start a new picture after one has ended, so one wait is not enough.
        // Each round runs the events first and then waits; after twenty rounds the graphs count as
        // not settling.
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            if (!g->PictureInProgress() && !w->GraphChromaticity->PictureInProgress())
                return true;
            g->WaitForPicture();
            w->GraphChromaticity->WaitForPicture();
        }
        return false;
    };

    KeyNote arrival([this] { return w->RefreshInProgress(); });
    w->LstId->installEventFilter(&arrival);
    QTest::keyClick(w->LstId, Qt::Key_A, Qt::ControlModifier);
    // keyClick delivers the key before it returns, so the refresh is already under way here, with
    // its steps still to come.
    EXPECT_TRUE(w->RefreshInProgress());
    // Posted, not sent, so the key has to pass through the event loop like the steps do; a key
    // sent directly would reach the list whatever the steps were doing.
    QCoreApplication::postEvent(w->LstId, new QKeyEvent(QEvent::KeyPress, Qt::Key_F13, Qt::NoModifier));
    ASSERT_TRUE(ProcessUntil([&] { return arrival.handled; }));
    EXPECT_TRUE(arrival.whileBusy);
    w->LstId->removeEventFilter(&arrival);
    ASSERT_TRUE(settled());
    EXPECT_EQ(g->DataGroups.size(), 20000u);
    const std::vector<std::string> texts = PanelTexts(*w);
    const QImage spectrum = g->OffscreenPicture();
    ASSERT_GT(texts.size(), 10u);

    // The same selection's panel and curves, worked out at once.
    w->LstColorimetry->clearContents();
    // The panel has just been cleared, so the texts compared below come from this call and not
    // from the steps before it.
    w->ShowAverages();
    w->UpdateSpectrumGraph();
    EXPECT_FALSE(w->RefreshInProgress());
    // The kept pictures are dropped and the graph marked before Refresh; otherwise the picture
    // from the steps could be compared with itself.
    g->ForgetPictures();
    g->NeedsRedrawing = true;
    g->Refresh();
    ASSERT_TRUE(settled());
    EXPECT_EQ(PanelTexts(*w), texts);
    EXPECT_TRUE(g->OffscreenPicture() == spectrum);

    // A selection made before the steps are done is the one shown.
    Choose({0});
    ASSERT_TRUE(settled());
    QTest::keyClick(w->LstId, Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(w->RefreshInProgress());
    // Replaces the selection of 20000 rows while its steps are pending. What is left of them must
    // not add curves to the one shown for row 3.
    Choose({3});
    ASSERT_TRUE(settled());
    QApplication::processEvents();
    EXPECT_EQ(g->DataGroups.size(), 1u);
    EXPECT_EQ(g->DataGroups[0].Name, "tile 3");
}

// Select All's means are worked out on the pool while the window goes on:
// held there, the steps end waiting for them with the key answered and the
// panel not yet of the averages. What comes meanwhile (a new selection, a
// delete, an edit, a change of illuminant, a close) leaves the panel as the
// same end shown at once; a stale result is never shown.
TEST_F(HeldDrawingTest, SelectAllsMeansComeFromThePoolAndWhatComesMeanwhileWins)
{
    AddTiles(20000);
    w->resize(1200, 800);
    w->show();
    // Events run once more after the pictures are done, and the refresh is looked at again, in
    // case they began another.
    const auto settled = [this] {
        if (!ProcessUntil([this] { return !w->RefreshInProgress(); }))
            return false;
        g->WaitForPicture();
        w->GraphChromaticity->WaitForPicture();
        QApplication::processEvents();
        return !w->RefreshInProgress();
    };
    // The panel is cleared first, so averages left from the steps cannot pass for the result of
    // ShowAverages.
    const auto averagesAtOnce = [this] {
        w->LstColorimetry->clearContents();
        w->ShowAverages();
        return PanelTexts(*w);
    };
    // Reads the panel straight after selecting, without waiting: one row is shown within the
    // selection change itself.
    const auto one = [this](int row) {
        Choose({row});
        return PanelTexts(*w);
    };
    Choose({0});
    ASSERT_TRUE(settled());
    const std::vector<std::string> tile3 = one(3);
    ASSERT_GT(tile3.size(), 10u);
    Choose({0});
    ASSERT_TRUE(settled());
    QTest::keyClick(w->LstId, Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(settled());
    const std::vector<std::string> averages = PanelTexts(*w);
    ASSERT_EQ(averages, averagesAtOnce());
    // The cases below tell the two outcomes apart by these texts, which works only while the
    // averages differ from tile 3's panel.
    ASSERT_NE(averages, tile3);

    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        // The panel as the same end shows it at once; empty: no rows.
        std::function<std::vector<std::string>()> expected;
    };
    // The order matters. Delete empties the list, which the loop then fills again, and the
    // illuminant comes last because `averages` was taken under the first one. The edit changes Id2
    // alone, so its means stay equal to `averages`.
    const Case cases[] = {
        {"none to several", [] {}, [&] { return averages; }},
        {"several to one", [&] { Choose({3}); }, [&] { return tile3; }},
        {"Select All then Delete", [&] { w->DeleteSpecimens(); }, [] { return std::vector<std::string>(); }},
        // The means are begun again on the edited specimens.
        {"an edit of every selected specimen",
         [&] { EXPECT_EQ(w->EditSelected([](Specimen& s) { s.Id2 = "edited"; }), 20000); }, [&] { return averages; }},
        {"a change of illuminant",
         [&] { w->PopIlluminant->setCurrentIndex(w->PopIlluminant->currentIndex() == 0 ? 1 : 0); },
         averagesAtOnce},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (w->RowCount() == 0)
            AddTiles(20000);
        Choose({0});
        ASSERT_TRUE(settled());
        // Taken only after the window has settled, since settling may need the pool. With its
        // workers held, the means cannot be finished before Release.
        SharedPoolHeld pool;
        ASSERT_TRUE(pool.All());
        KeyNote arrival([this] { return w->RefreshInProgress(); });
        w->LstId->installEventFilter(&arrival);
        QTest::keyClick(w->LstId, Qt::Key_A, Qt::ControlModifier);
        QCoreApplication::postEvent(w->LstId, new QKeyEvent(QEvent::KeyPress, Qt::Key_F13, Qt::NoModifier));
        // A fixed number of rounds, because there is no end to wait for: the refresh stays in
        // progress as long as the pool is held.
        for (int i = 0; i < 200; ++i)
            QApplication::processEvents();
        w->LstId->removeEventFilter(&arrival);
        EXPECT_TRUE(arrival.handled && arrival.whileBusy);
        // Every step the window takes is done; the means are still to come.
        EXPECT_TRUE(w->RefreshInProgress());
        EXPECT_NE(PanelTexts(*w), averages);
        c.meanwhile();
        // Released after the change, so the means begun for the old state come back to a window
        // that has moved on.
        pool.Release();
        ASSERT_TRUE(settled());
        const std::vector<std::string> shown = PanelTexts(*w);
        // `expected` is called only now, so that averagesAtOnce works under the illuminant just
        // chosen.
        EXPECT_EQ(shown, c.expected());
        if (std::string(c.name) == "a change of illuminant") {
            EXPECT_NE(shown, averages);
        }
    }

    // Closed while the means are worked out: the window goes, and nothing
    // of it runs after.
    Choose({0});
    ASSERT_TRUE(settled());
    {
        // The hold has a block of its own that ends after the window is destroyed, so the means
        // are still outstanding when it goes.
        SharedPoolHeld pool;
        ASSERT_TRUE(pool.All());
        QTest::keyClick(w->LstId, Qt::Key_A, Qt::ControlModifier);
        for (int i = 0; i < 50; ++i)
            QApplication::processEvents();
        ASSERT_TRUE(w->RefreshInProgress());
        QPointer<WinCollection> closing(w);
        w->Session().SetModified(false);
        EXPECT_TRUE(w->close());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(closing.isNull());
    }
    // Late results would arrive through these events. Nothing from here on may touch `w`, which is
    // deleted.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

// Select All of a read document's specimens, their values left to compute:
// the row's values, the survey and the means of each specimen read its grid
// made once, before the curves (which make it again as they are drawn).
TEST_F(HeldDrawingTest, SelectAllOfAReadDocumentMakesEachGridOnceBeforeTheCurves)
{
    constexpr int kCount = 20000;  // enough to be shown in steps
    std::vector<std::shared_ptr<Specimen>> tiles;
    for (int i = 0; i < kCount; ++i)
        tiles.push_back(Measured("tile " + std::to_string(i), 3, 0.2 + 0.6 * (i % 97) / 97.0));
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("tiles.vantorel")).toStdString();
    std::string error;
    // The tiles are written without passing through the window, so the specimens it opens come
    // from the file with their values not yet worked out.
    ASSERT_TRUE(SaveCollectionDocument(path, kCollectionVersionCurrent, tiles, CollectionSettings{}, error)) << error;
    w->DrawWithOriginalData = false;
    w->resize(1200, 800);
    ASSERT_TRUE(w->OpenCollection(QString::fromStdString(path)));
    ASSERT_TRUE(ProcessUntil([this] { return w->RowCount() == kCount && !w->RefreshInProgress(); }));
    w->show();
    Choose({0});
    ASSERT_TRUE(ProcessUntil([this] { return !w->RefreshInProgress() && !g->PictureInProgress(); }));
    // Checks the starting point on a row far from the selected one: if its values were already
    // computed, the count below would prove nothing.
    ASSERT_TRUE(w->Collection().spec[kCount / 2]->ColorimetryPending());

    hold.Attach(*g);
    // Taken after opening and the first selection have settled, so grids made for those are not in
    // the difference.
    const uint64_t before = MadeGrids::MadeCount();
    QTest::keyClick(w->LstId, Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(ProcessUntil([&] { return hold.Held.load(); }));
    // The drawing is held at this point: the panels are finished and the curves are not, so the
    // count read next leaves out the grids made again for drawing.
    EXPECT_FALSE(w->RefreshInProgress());
    // Each once, and a few for what the panels show of one specimen.
    EXPECT_LE(MadeGrids::MadeCount() - before, uint64_t{kCount + 10});
    hold.Released = true;
    ASSERT_TRUE(ProcessUntil([this] { return !g->PictureInProgress(); }));
    EXPECT_EQ(g->DataGroups.size(), std::size_t{kCount});
}

// File > Save Graph while a large selection is still shown in steps saves
// the graph of that selection, not the one before it.
TEST_F(HeldDrawingTest, AGraphSavedWhileItsCurvesComeInStepsIsTheNewSelections)
{
    AddTiles(20000);
    w->show();
    Choose({3});
    QApplication::processEvents();
    g->WaitForPicture();
    // Set by hand, since saving takes the graph that has the focus and this test clicks on none.
    g->HasFocus = true;
    QTest::keyClick(w->LstId, Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(w->RefreshInProgress());

    w->_FileSaveGraph_Action();  // no file chosen
    // No events were run by the test since the key, so the save itself has brought the pending
    // steps to their end.
    EXPECT_FALSE(w->RefreshInProgress());
    EXPECT_EQ(g->DataGroups.size(), 20000u);
    ASSERT_EQ(rec.FileRequests.size(), 1u);
    // Several curves leave the title empty, and the suggested name falls back to a general one. A
    // graph still of row 3 would offer that tile's name.
    EXPECT_EQ(rec.FileRequests[0].SuggestedName, "Untitled Graph");  // not "tile 3"
}

// Select All's crowded curves and chromaticity points, shown and saved, are
// the pictures drawn laying every line and marker, byte for byte: what is
// passed over because it changes no pixel changes none.
TEST_F(HeldDrawingTest, WhatIsPassedOverLeavesTheShownAndSavedGraphsAsTheyWere)
{
    AddTiles(3000);
    w->resize(1200, 800);
    w->show();
    Choose({0});
    QApplication::processEvents();
    g->WaitForPicture();
    QTest::keyClick(w->LstId, Qt::Key_A, Qt::ControlModifier);
    Graph2D* chroma = w->GraphChromaticity;
    // Forces a full drawing and waits for it, so the picture returned was made under the current
    // SetPassingOver setting.
    const auto drawn = [&](Graph2D& graph) {
        graph.ForgetPictures();
        graph.NeedsRedrawing = true;
        graph.Refresh();
        EXPECT_TRUE(ProcessUntil([&] { return !w->RefreshInProgress() && !graph.PictureInProgress(); }));
        graph.WaitForPicture();
        return graph.OffscreenPicture();
    };
    QTemporaryDir dir;
    // The path is queued before the action asks for it, and the focus decides which graph is
    // saved. The bytes of the written file are returned.
    const auto saved = [&](const char* name) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        rec.FileAnswers.push_back(path.toStdString());
        g->HasFocus = true;
        w->_FileSaveGraph_Action();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    ASSERT_TRUE(ProcessUntil([&] { return !w->RefreshInProgress(); }));
    ASSERT_EQ(g->DataGroups.size(), 3000u);
    const QImage spectrum = drawn(*g), chromaticity = drawn(*chroma);
    const QByteArray file = saved("passed.png");
    // The setting is static and so shared by both graphs and later tests. It is turned back on
    // before the assertions below, which may leave the test early.
    GraphPainterQt::SetPassingOver(false);
    const QImage laidSpectrum = drawn(*g), laidChromaticity = drawn(*chroma);
    const QByteArray laidFile = saved("laid.png");
    GraphPainterQt::SetPassingOver(true);
    // Two null images, like two empty files, would compare equal, so it is first made sure that
    // there is something to compare.
    ASSERT_FALSE(spectrum.isNull());
    EXPECT_TRUE(spectrum == laidSpectrum);
    EXPECT_TRUE(chromaticity == laidChromaticity);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(file == laidFile);
}

// After each kind of change the window's graphs show what a drawing from
// scratch shows, and a graph the change does not touch draws nothing.
class RedrawTest : public SpectrumGraphTest {
protected:
    void SetUp() override
    {
        SpectrumGraphTest::SetUp();
        chroma = w->GraphChromaticity;
        w->UpdateInProgress = true;
        // Row i uses the exponent 0.2 + (i % 17) / 4 and the height 1 - 0.4 * (i % 5) / 5. Row 0
        // rises from 0.1 to 0.9, row 4 from 0.1 to 0.1 + 0.8 * 0.68 = 0.644. The pairs repeat
        // after 17 * 5 = 85 rows.
        for (int i = 0; i < 120; ++i) {
            auto s = Measured("tile " + std::to_string(i), 3, 0.5);
            // Shapes of their own, so the chromaticities differ too.
            for (int k = 0; k < 36; ++k)
                s->DataOriginal[static_cast<std::size_t>(k)] =
                    0.1 + 0.8 * std::pow(k / 35.0, 0.2 + (i % 17) / 4.0) * (1 - 0.4 * (i % 5) / 5.0);
            // Added after its samples are rewritten, so what the window works out for it rests on
            // the new shape.
            w->AddSpecimen(s);
        }
        w->UpdateInProgress = false;
        w->resize(1200, 800);
        w->show();
        for (Graph2D* graph : {g, chroma})
            graph->DrawAwayFromSamples = 0;
        spectrumDrawings.Count(*g);
        chromaDrawings.Count(*chroma);
        SelectFirst(120);
        Settle();
    }

    // Selects rows 0 to rows - 1 as one range; `rows` has to be at least 1, or the lower index
    // would be invalid.
    void SelectFirst(int rows)
    {
        QItemSelection selection;
        selection.select(w->ListModel()->index(0, 0), w->ListModel()->index(rows - 1, 0));
        w->LstId->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // Until neither graph has a picture being drawn.
    void Settle()
    {
        // A finished picture may be followed by another once events run, hence the rounds. Giving
        // up is reported as a failure, and the test goes on.
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            if (!g->PictureInProgress() && !chroma->PictureInProgress())
                return;
            g->WaitForPicture();
            chroma->WaitForPicture();
        }
        ADD_FAILURE() << "the graphs do not settle";
    }

    void RepaintGraphs()
    {
        for (Graph2D* graph : {g, chroma}) {
            // repaint() paints before it returns, unlike update(), so the mark can be checked on
            // the next line. It must be cleared even where the graph finds nothing to draw.
            graph->CanGraph()->repaint();
            EXPECT_FALSE(graph->NeedsRedrawing);
        }
    }

    QImage FromScratch(Graph2D& graph)
    {
        graph.ForgetPictures();
        graph.NeedsRedrawing = true;
        graph.Refresh();
        Settle();
        return graph.OffscreenPicture();
    }

    // Used here to count drawings through Started, not to hold them.
    PictureHold spectrumDrawings, chromaDrawings;
    Graph2D* chroma = nullptr;
};

TEST_F(RedrawTest, AfterEachChangeTheGraphsShowWhatADrawingFromScratchShows)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        bool spectrumChanges, chromaChanges;
    };
    // The cases share one window and run in this order, each starting from what the last one left:
    // the edit, for instance, meets 40 selected rows. The two flags say which of the graphs must
    // look different afterwards.
    const Case cases[] = {
        {"selection", [&] { SelectFirst(40); }, true, true},
        {"edit",
         [&] {
             // The answer is queued before the click, which asks for a colour. A line colour
             // concerns the spectrum alone, so the chromaticity graph must stay still.
             rec.ColorAnswers = {Color{200, 30, 40}};
             w->CSelLine_MouseDown(0, 0);
         },
         true, false},
        {"condition", [&] { w->PopIlluminant->setCurrentIndex(0); }, false, true},
        {"preference",
         [&] {
             application->CollSpecRTScale = "0-1";
             application->CollSpecRTScaleFactor = 1;
             w->SetSpectrumGraphVAxis();
             w->UpdateSpectrumGraph();
         },
         true, false},
        {"style",
         [&] {
             rec.ColorAnswers = {Color{40, 50, 60}};
             w->CSelGrid_MouseDown(0, 0);
         },
         true, false},
        {"resize",
         [&] {
             for (Graph2D* graph : {g, chroma})
                 graph->resize(graph->width() + 60, graph->height() + 30);
         },
         true, true},
        {"focus",
         [&] {
             w->activateWindow();
             g->CanGraph()->setFocus(Qt::MouseFocusReason);
             QApplication::processEvents();
             EXPECT_TRUE(g->HasFocus);
         },
         false, false},
        // The marks of the window's paint handler and of its deactivation,
        // each followed by the graphs' repaint, which looks at them.
        {"repaint",
         [&] {
             w->Content()->repaint();
             RepaintGraphs();
         },
         false, false},
        {"deactivation",
         [&] {
             w->Event_Deactivate();
             RepaintGraphs();
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage spectrumBefore = g->OffscreenPicture();
        const QImage chromaBefore = chroma->OffscreenPicture();
        // Reset after the earlier case's drawings from scratch, so the counts belong to this
        // change alone.
        spectrumDrawings.Started = 0;
        chromaDrawings.Started = 0;
        c.change();
        Settle();
        const QImage spectrum = g->OffscreenPicture();
        const QImage chromaticity = chroma->OffscreenPicture();
        EXPECT_EQ(spectrum != spectrumBefore, c.spectrumChanges);
        EXPECT_EQ(chromaticity != chromaBefore, c.chromaChanges);
        // An equal picture is not enough here: a graph drawn again with the same result would pass
        // the comparison above, but not this count.
        if (!c.spectrumChanges) {
            EXPECT_EQ(spectrumDrawings.Started, 0);
        }
        if (!c.chromaChanges) {
            EXPECT_EQ(chromaDrawings.Started, 0);
        }
        // Comes last, because FromScratch draws the graph again and would spoil the counts checked
        // before it.
        EXPECT_TRUE(spectrum == FromScratch(*g));
        EXPECT_TRUE(chromaticity == FromScratch(*chroma));
    }
}

} // namespace

namespace {

// A save dialog as some window systems show it: a window of its own takes
// the keyboard focus and closes without handing it back.
class FocusTakingDialogs : public RecordingPlatform {
public:
    // The line edit has no parent and is therefore a window of its own. Whether it got the focus
    // is noted while it is still open; the answer itself comes from the base class, out of its
    // queued FileAnswers.
    std::string SaveFileDialog(const std::string& title, const std::string& suggestedName,
                               const std::vector<FileType>& types) override
    {
        QLineEdit dialog;
        dialog.show();
        dialog.activateWindow();
        dialog.setFocus();
        QApplication::processEvents();
        TookFocus = QApplication::focusWidget() == &dialog;
        dialog.close();
        QApplication::processEvents();
        return RecordingPlatform::SaveFileDialog(title, suggestedName, types);
    }
    bool TookFocus = false;
};

} // namespace

TEST_F(SpectrumGraphTest, SaveGraphAgainSavesTheGraphTheFocusWasGivenBackTo)
{
    FocusTakingDialogs dialogs;
    // Replaces the fixture's platform for this test. `dialogs` is a local, so `rec` is put back
    // before it goes.
    setPlatform(&dialogs);
    Add("Tile", 3, 0.6);
    w->show();
    w->activateWindow();
    QApplication::processEvents();
    auto* canvas = g->findChild<Graph2DCanvas*>();
    ASSERT_NE(canvas, nullptr);
    // A real click gives the canvas the focus, so HasFocus comes about as it does for a user and
    // is not set by hand.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), canvas);
    const QSize spectrum(static_cast<int>(g->OffscreenPictureWidth), static_cast<int>(g->OffscreenPictureHeight));
    const QSize chromaticity(static_cast<int>(w->GraphChromaticity->OffscreenPictureWidth),
                             static_cast<int>(w->GraphChromaticity->OffscreenPictureHeight));
    // The size of the saved image is what tells which graph was written, so the two sizes have to
    // differ.
    ASSERT_NE(spectrum, chromaticity);

    QTemporaryDir dir;
    // The first save takes the focus away and must give it back. The second shows that it really
    // came back, since it saves the spectrum again without another click.
    for (const char* name : {"first.png", "second.png"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name));
        dialogs.FileAnswers.push_back(path.toStdString());
        w->_FileSaveGraph_Action();
        EXPECT_TRUE(dialogs.TookFocus);
        // Lets focus changes that are still queued take effect before the focus is looked at.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), canvas);
        EXPECT_TRUE(g->HasFocus);
        EXPECT_FALSE(w->GraphChromaticity->HasFocus);
        EXPECT_EQ(QImage(path).size(), spectrum);
    }
    EXPECT_TRUE(dialogs.Messages.empty());
    setPlatform(&rec);
}
