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

// A window that writes through its part must change the one running state,
// and read it back, not a copy or the defaults.
TEST(RunningParts, EachPartIsTheRunningStatesOwn)
{
    Running r;
    AppState& s = r.state;
    EXPECT_TRUE(AppRunning());
    EXPECT_EQ(appCollectionDefaults(), static_cast<CollectionDefaults*>(&s));
    EXPECT_EQ(&AppCollectionDefaults(), static_cast<const CollectionDefaults*>(&s));
    EXPECT_EQ(&AppDisplayItems(), static_cast<const DisplayItems*>(&s));
    EXPECT_EQ(&AppDifferenceDefaults(), static_cast<const DifferenceDefaults*>(&s));
    EXPECT_EQ(&AppReportDefaults(), static_cast<const ReportDefaults*>(&s));
    EXPECT_EQ(appWorkingSpace(), static_cast<WorkingSpace*>(&s));
    EXPECT_EQ(&AppWorkingSpace(), static_cast<const WorkingSpace*>(&s));
    EXPECT_EQ(appWindowPositions(), static_cast<WindowPositions*>(&s));
    EXPECT_EQ(appInstrumentSession(), static_cast<InstrumentSession*>(&s));
    EXPECT_EQ(appMonitorProfile(), static_cast<MonitorProfile*>(&s));
    EXPECT_EQ(&AppMonitorProfile(), static_cast<const MonitorProfile*>(&s));
    EXPECT_EQ(&AppMonitor(), static_cast<const MonitorProfile*>(&s));
    EXPECT_EQ(appDecimalChar(), &s.DecimalChar);
    EXPECT_EQ(appRecentCollections(), &s.RecentCollections);

    appWindowPositions()->WInstrumentLeft = 321;
    EXPECT_EQ(appState()->WInstrumentLeft, 321);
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
