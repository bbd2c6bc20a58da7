/*
 * Drives the light-source form through its own fields and checks the specimens that end up in a
 * collection window. The fixture holds the form; Create fills its three text fields, picks the
 * source type and runs the button's action directly, so a test can look at the result on the next
 * line. Successful input is judged by the names and spectra of the added specimens, refused input
 * by the messages the platform recorder kept. The spectra are compared with what ColorModule
 * computes for the same temperature, so these tests cover the path from form to document rather
 * than the colour formulas.
 */
#include "collection/WinCollection.h"
#include "colour/ColorModule.h"
#include "collection/WinMakeLightSource.h"
#include "testing/RecordingPlatform.h"
#include "specimen/Specimen.h"
#include "support/TopLevelWindows.h"
#include "support/AppWindowTest.h"
#include "support/FiniteColorimetry.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class MakeLightSource : public AppWindowTest {
protected:
    void SetUp() override
    {
        AppWindowTest::SetUp();
        win = WinMakeLightSource::Instance();
    }

    // The windows go before the base fixture is torn down, collections first and then the form.
    void TearDown() override
    {
        // The list is copied into guarded pointers before anything is deleted. Should deleting one
        // window destroy another, its QPointer turns null and the delete does nothing, where a raw
        // pointer would dangle.
        std::vector<QPointer<WinCollection>> open;
        for (WinCollection* w : Collections())
            open.emplace_back(w);
        for (auto& w : open)
            delete w.data();
        delete win.data();
        AppWindowTest::TearDown();
    }

    // The numbers are passed as text because parsing is part of what is tested: "", "abc" and
    // "1e400" must reach the form exactly as typed.
    void Create(bool planckian, const char* initial, const char* increment, const char* quantity)
    {
        (planckian ? win->RdoPlanckian : win->RdoDSeries)->setChecked(true);
        win->FldInitialCCT->setText(QString::fromUtf8(initial));
        win->FldCCTInc->setText(QString::fromUtf8(increment));
        win->FldNumIllum->setText(QString::fromUtf8(quantity));
        win->BtnCreate_Action();
    }

    static std::vector<std::string> Names(const WinCollection* w)
    {
        std::vector<std::string> names;
        for (const auto& s : w->Collection().spec)
            names.push_back(s->Id1);
        return names;
    }

    static std::vector<WinCollection*> Collections() { return CollectionWindows(); }

    // Becomes null by itself if the form is destroyed during a test, which keeps the delete in
    // TearDown harmless.
    QPointer<WinMakeLightSource> win;
};

TEST_F(MakeLightSource, FormStartsWithPlanckianAndOneSpecimen)
{
    EXPECT_EQ(win->windowTitle(), "Create Light Source");
    EXPECT_TRUE(win->RdoPlanckian->isChecked());
    EXPECT_TRUE(win->FldInitialCCT->text().isEmpty());
    EXPECT_TRUE(win->FldCCTInc->text().isEmpty());
    EXPECT_EQ(win->FldNumIllum->text(), "1");
    // Asking for the instance again gives the form already open, not a second one.
    EXPECT_EQ(WinMakeLightSource::Instance(), win.data());
}

TEST_F(MakeLightSource, PlanckianSeriesLandsInTheFrontCollectionInOrder)
{
    WinCollection* coll = application->NewCollectionWindow();
    Create(true, "2000", "500", "3");
    EXPECT_TRUE(rec.Messages.empty());
    // Fatal on a mismatch, because spec[1] is read below. The temperatures are 2000 + k·500 for k
    // = 0, 1, 2.
    ASSERT_EQ(Names(coll), (std::vector<std::string>{"P2000", "P2500", "P3000"}));
    EXPECT_FALSE(coll->UpdateInProgress);
    EXPECT_TRUE(coll->ListModified());

    const std::string today = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
    // One value per nanometre with both ends included: 780 − 380 + 1 = 401.
    std::vector<double> expected(401);
    ColorModule::CreatePlanckianIlluminant(2500, expected);
    const Specimen& s = *coll->Collection().spec[1];
    EXPECT_EQ(s.Type, 0);
    EXPECT_EQ(s.DataStart, 380);
    EXPECT_EQ(s.DataEnd, 780);
    EXPECT_EQ(s.DataInc, 1);
    EXPECT_EQ(s.NumData, 401);
    EXPECT_EQ(s.AcquireDate, today);
    // Index 180 is 380 + 180 = 560 nm, where the spectrum is scaled to exactly 1.
    EXPECT_EQ(s.DataOriginal[180], 1.0);
    // Compared without a tolerance: the form must pass on the computed values unchanged.
    for (int i = 0; i < 401; ++i)
        ASSERT_EQ(s.DataOriginal[i], expected[i]) << 380 + i;
    // The fields keep their text for another series.
    EXPECT_EQ(win->FldInitialCCT->text(), "2000");
}

TEST_F(MakeLightSource, NamesAndSpectraFollowTypeAndTemperature)
{
    struct Case {
        bool planckian;
        const char *initial, *increment, *quantity;
        std::vector<std::string> names;
    };
    // The quantity loses its fraction, so 2.9 makes two lights, 3000 and 3100.
    const Case cases[] = {
        {false, "5000", "1000", "2", {"D5000", "D6000"}},
        {true, "999.6", "1", "1", {"P1000"}},       // the mask rounds the name, not the temperature
        {false, "3000", "10", "1", {"D3000"}},      // extrapolated daylight
        {true, "100000", "1", "1", {"P100000"}},
        {true, "3000", "100", "2.9", {"P3000", "P3100"}},
    };
    for (const auto& c : cases) {
        // A new collection for each case, deleted at the end of the pass, so the names found
        // belong to that case alone.
        WinCollection* coll = application->NewCollectionWindow();
        Create(c.planckian, c.initial, c.increment, c.quantity);
        EXPECT_EQ(Names(coll), c.names) << c.initial;
        delete coll;
    }
    EXPECT_TRUE(rec.Messages.empty());

    // 999.6 K is synthesised at 999.6 K.
    WinCollection* coll = application->NewCollectionWindow();
    Create(true, "999.6", "1", "1");
    std::vector<double> expected(401);
    ColorModule::CreatePlanckianIlluminant(999.6, expected);
    ASSERT_EQ(coll->Collection().spec.size(), 1u);
    // Index 0 is 380 nm, where rounding the temperature to 1000 K would shift the value by about
    // half a percent, enough for the exact comparison to notice.
    EXPECT_EQ(coll->Collection().spec[0]->DataOriginal[0], expected[0]);
    std::vector<double> daylight(401);
    ColorModule::CreateDIlluminant(5000, daylight);
    // Goes to the same collection, after the Planckian light, hence spec[1] below.
    Create(false, "5000", "1", "1");
    EXPECT_EQ(coll->Collection().spec[1]->DataOriginal[100], daylight[100]);
}

TEST_F(MakeLightSource, BadInputShowsTheFirstFailingMessageAndAddsNothing)
{
    struct Case {
        const char *initial, *increment, *quantity, *message;
    };
    // The checks run in the order initial CCT, increment, quantity, and stop at the first failure:
    // "abc", "", "0" is wrong in all three but reports only the CCT. The increment must be
    // positive even for a single light, which never uses it. A quantity of 0.5 counts as none, and
    // 1001 is the first whole number over the limit.
    const Case cases[] = {
        {"", "100", "1", "Error: CCT values must be greater than 0."},
        {"-5", "100", "1", "Error: CCT values must be greater than 0."},
        {"abc", "", "0", "Error: CCT values must be greater than 0."},
        // 1e400 reads as an infinity: a light of NaN.
        {"1e400", "100", "1", "Error: CCT values must be greater than 0."},
        {"-1e400", "100", "1", "Error: CCT values must be greater than 0."},
        {"3000", "1e400", "2", "Error: CCT increment values must be greater than 0."},
        {"3000", "0", "1", "Error: CCT increment values must be greater than 0."},
        {"3000", "", "1", "Error: CCT increment values must be greater than 0."},
        {"3000", "100", "0.5", "Error: Number of illuminants to generate must be greater than 0."},
        {"3000", "100", "", "Error: Number of illuminants to generate must be greater than 0."},
        {"3000", "100", "1001", "Error: Number of illuminants to generate must not be more than 1000."},
        {"3000", "100", "1e12", "Error: Number of illuminants to generate must not be more than 1000."},
    };
    WinCollection* coll = application->NewCollectionWindow();
    for (const auto& c : cases) {
        // The recorder keeps adding messages, so it is emptied for each case to make the count of
        // one meaningful.
        rec.Messages.clear();
        Create(true, c.initial, c.increment, c.quantity);
        ASSERT_EQ(rec.Messages.size(), 1u) << c.initial << " " << c.increment << " " << c.quantity;
        EXPECT_EQ(rec.Messages[0].Text, c.message);
        EXPECT_TRUE(coll->Collection().spec.empty());
        EXPECT_EQ(win->FldNumIllum->text().toStdString(), c.quantity);
    }
}

TEST_F(MakeLightSource, EveryTemperatureMakesFiniteLightsOrIsRefusedBeforeAnyIsMade)
{
    // A Planckian below about 80 K holds values past the largest single a
    // document stores (below about 10 K past the largest double); daylight
    // has finite limits at both ends.
    const std::string coldPrefix = "Error: The illuminant \"";
    struct Case {
        bool planckian;
        const char *initial, *increment, *quantity;
        std::size_t made;
        std::string message;  // its start, where nothing is made
    };
    const std::string notPositive = "Error: CCT values must be greater than 0.";
    const std::string stepNotPositive = "Error: CCT increment values must be greater than 0.";
    // With the value at 560 nm scaled to 1, a Planckian at 80 K reaches roughly 4e38 at 780 nm,
    // past the largest single of about 3.4e38, while 100 K stays far below it. In the series
    // 1.7e308 + 1e308 the second temperature passes the largest double, so light 2 is named. An
    // increment of 5e-324 vanishes when added to 5000, yet two lights are still made.
    const Case cases[] = {
        {true, "1.7976931348623157e308", "100", "1", 1, ""},
        {true, "1.7e308", "100", "1", 1, ""},
        {true, "1e308", "100", "1", 1, ""},
        {true, "3.4e38", "100", "1", 1, ""},
        {true, "1e20", "100", "1", 1, ""},
        {true, "100", "100", "2", 2, ""},
        {true, "80", "100", "1", 0, coldPrefix + "P80\" has a value at 780 nm too large to hold."},
        {true, "36", "100", "1", 0, coldPrefix + "P36\" has a value at"},
        {true, "30", "100", "1", 0, coldPrefix + "P30\" has a value at"},
        {true, "10", "100", "1", 0, coldPrefix + "P10\" has a value at"},
        {true, "1", "100", "1", 0, coldPrefix + "P1\" has a value at"},
        {true, "1e-308", "100", "1", 0, coldPrefix + "P0\" has a value at"},
        {true, "5e-324", "100", "1", 0, coldPrefix + "P0\" has a value at"},
        // Only the first of a series is too cold: none is made.
        {true, "50", "1000", "3", 0, coldPrefix + "P50\" has a value at"},
        {true, "-1.7976931348623157e308", "100", "1", 0, notPositive},
        {true, "-3.4e38", "100", "1", 0, notPositive},
        {true, "-5e-324", "100", "1", 0, notPositive},
        {true, "5000", "3.4e38", "2", 2, ""},
        {true, "5000", "1.7976931348623157e308", "2", 2, ""},
        {true, "5000", "5e-324", "2", 2, ""},
        {true, "5000", "-1e308", "2", 0, stepNotPositive},
        {true, "1.7e308", "1e308", "2", 0, "Error: The CCT of illuminant 2 is too large to hold."},
        {false, "1.7e308", "1e308", "3", 0, "Error: The CCT of illuminant 2 is too large to hold."},
        {false, "1.7976931348623157e308", "100", "1", 1, ""},
        {false, "1e308", "100", "1", 1, ""},
        {false, "3.4e38", "100", "1", 1, ""},
        {false, "1", "10", "4", 4, ""},
        {false, "36", "100", "1", 1, ""},
        {false, "1e-308", "100", "1", 1, ""},
        {false, "5e-324", "100", "1", 1, ""},
        {false, "5000", "3.4e38", "2", 2, ""},
    };
    WinCollection* coll = application->NewCollectionWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.planckian ? "P " : "D ") + c.initial + " + " + c.increment + " x " + c.quantity);
        rec.Messages.clear();
        // All cases share one collection, so each is judged by how much the list grew.
        const std::size_t before = coll->Collection().spec.size();
        Create(c.planckian, c.initial, c.increment, c.quantity);
        const auto& spec = coll->Collection().spec;
        ASSERT_EQ(spec.size(), before + c.made);
        if (c.made == 0) {
            ASSERT_EQ(rec.Messages.size(), 1u);
            // Only the start is compared, since most cold cases leave out the wavelength; the full
            // text is printed on failure.
            EXPECT_EQ(rec.Messages[0].Text.substr(0, c.message.size()), c.message) << rec.Messages[0].Text;
            EXPECT_EQ(win->FldInitialCCT->text().toStdString(), c.initial);
            EXPECT_EQ(win->FldCCTInc->text().toStdString(), c.increment);
            continue;
        }
        EXPECT_TRUE(rec.Messages.empty());
        for (std::size_t k = before; k < spec.size(); ++k) {
            EXPECT_EQ(NonFiniteColorimetry(*spec[k]), std::vector<std::string>{}) << spec[k]->Id1;
            // The bound lies just above the largest single. A NaN fails too, because it never
            // compares less.
            for (int i = 0; i < 401; ++i)
                ASSERT_LT(std::fabs(spec[k]->DataOriginal[i]), 3.5e38) << spec[k]->Id1 << " at " << 380 + i;
        }
    }
}

TEST_F(MakeLightSource, WithNoCollectionOpenASeriesGoesToOneNewCollection)
{
    // Confirms the starting point: an open collection would receive the series instead.
    ASSERT_TRUE(Collections().empty());
    Create(true, "2700", "300", "3");
    const auto all = Collections();
    // One window for three lights shows that the collection is opened once per series, not once
    // per light.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(Names(all[0]), (std::vector<std::string>{"P2700", "P3000", "P3300"}));
    EXPECT_FALSE(all[0]->UpdateInProgress);
}

} // namespace
