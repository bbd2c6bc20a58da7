#include "settings/AppCollectionDefaults.h"
#include "settings/AppDifferenceDefaults.h"
#include "settings/AppDisplayItems.h"
#include "settings/AppInstrumentSession.h"
#include "settings/AppReportDefaults.h"
#include "settings/AppSettings.h"
#include "settings/AppSharedState.h"
#include "settings/AppWindowPositions.h"
#include "settings/AppWorkingSpace.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The running settings for as long as it lives.
struct Running {
    AppState state;
    Running() { SetRunningSettings(&state, nullptr, nullptr); }
    ~Running() { SetRunningSettings(nullptr, nullptr, nullptr); }
};

} // namespace

// What a window writes through its part is what every other reader of the
// running settings sees, and a change made to the running state reaches each
// part's reader: no part is a copy or a fresh object's defaults.
TEST(RunningParts, WhatOnePartWritesEveryReaderSees)
{
    Running r;
    AppState& s = r.state;
    const AppState fresh;
    EXPECT_TRUE(AppRunning());

    appCollectionDefaults()->CollIlluminant = 9;
    EXPECT_EQ(AppCollectionDefaults().CollIlluminant, 9);
    EXPECT_EQ(s.CollIlluminant, 9);

    appWorkingSpace()->LinkRGBToIlluminant = !fresh.LinkRGBToIlluminant;
    EXPECT_EQ(AppWorkingSpace().LinkRGBToIlluminant, !fresh.LinkRGBToIlluminant);
    EXPECT_EQ(s.LinkRGBToIlluminant, !fresh.LinkRGBToIlluminant);

    appWindowPositions()->WInstrumentLeft = 321;
    EXPECT_EQ(appState()->WInstrumentLeft, 321);

    appInstrumentSession()->InstrumentName = "PR-655";
    EXPECT_EQ(s.InstrumentName, "PR-655");

    appMonitorProfile()->MonRGBName = "the monitor's own";
    EXPECT_EQ(AppMonitorProfile().MonRGBName, "the monitor's own");
    EXPECT_EQ(AppMonitor().MonRGBName, "the monitor's own");

    appRecentCollections()->push_back("/a/b.vantorel");
    ASSERT_EQ(s.RecentCollections.size(), 1u);
    EXPECT_EQ(s.RecentCollections.front(), "/a/b.vantorel");

    s.DecimalChar = ",";
    EXPECT_EQ(*appDecimalChar(), ",");
    s.ShowReflRGB = !fresh.ShowReflRGB;
    EXPECT_EQ(AppDisplayItems().ShowReflRGB, !fresh.ShowReflRGB);
    s.DiffObserver = 1 - fresh.DiffObserver;
    EXPECT_EQ(AppDifferenceDefaults().DiffObserver, 1 - fresh.DiffObserver);
    s.PDFReportUseLogo = !fresh.PDFReportUseLogo;
    EXPECT_EQ(AppReportDefaults().PDFReportUseLogo, !fresh.PDFReportUseLogo);
}

// Without an application the pointer forms are null and the reference forms
// give a fresh application's defaults; the swatch's monitor refuses.
TEST(RunningParts, WithoutAnApplicationPointersAreNullAndValuesAreDefaults)
{
    ASSERT_EQ(appState(), nullptr);
    EXPECT_FALSE(AppRunning());
    EXPECT_EQ(appCollectionDefaults(), nullptr);
    EXPECT_EQ(appWorkingSpace(), nullptr);
    EXPECT_EQ(appWindowPositions(), nullptr);
    EXPECT_EQ(appInstrumentSession(), nullptr);
    EXPECT_EQ(appMonitorProfile(), nullptr);
    EXPECT_EQ(appDecimalChar(), nullptr);
    EXPECT_EQ(appRecentCollections(), nullptr);
    EXPECT_THROW(AppMonitor(), std::logic_error);

    {
        Running r;
        r.state.CollIlluminant = 9;
        r.state.DiffObserver = 1;
        r.state.ShowReflRGB = false;
        EXPECT_EQ(AppCollectionDefaults().CollIlluminant, 9);
    }
    const AppState fresh;
    EXPECT_EQ(AppCollectionDefaults().CollIlluminant, fresh.CollIlluminant);
    EXPECT_EQ(AppDifferenceDefaults().DiffObserver, fresh.DiffObserver);
    EXPECT_EQ(AppDisplayItems().ShowReflRGB, fresh.ShowReflRGB);
    EXPECT_EQ(AppWorkingSpace().LinkRGBToIlluminant, fresh.LinkRGBToIlluminant);
    EXPECT_EQ(AppMonitorProfile().MonRGBName, fresh.MonRGBName);
    EXPECT_FALSE(AppReportDefaults().PDFReportUseLogo);
}
