/*
 * Keeps one pointer to the running application's state and hands it out whole or as the part a
 * window needs. The accessors that return pointers give null while no state is registered; those
 * that return references fall back to a constant object of defaults, except AppMonitor, which
 * throws. SetRunningSettings has to register the state before live values can be seen here.
 */
#include "settings/AppSettings.h"
#include "settings/AppCollectionDefaults.h"
#include "settings/AppDifferenceDefaults.h"
#include "settings/AppDisplayItems.h"
#include "settings/AppInstrumentSession.h"
#include "settings/AppReportDefaults.h"
#include "settings/AppSharedState.h"
#include "settings/AppWindowPositions.h"
#include "settings/AppWorkingSpace.h"

#include <stdexcept>
#include <utility>

namespace {

AppState* gState = nullptr;
QObject* gOwner = nullptr;
std::function<void()> gSave;

} // namespace

void SetRunningSettings(AppState* state, QObject* owner, std::function<void()> save)
{
    gState = state;
    // The owner and the save function go together with the state, so after clearing, appObject()
    // is null and SaveAppPreferences() does nothing.
    gOwner = state ? owner : nullptr;
    gSave = state ? std::move(save) : nullptr;
}

AppState* appState() { return gState; }
bool AppRunning() { return gState != nullptr; }
QObject* appObject() { return gOwner; }

const AppState& AppSettings()
{
    // Built on the first call and shared by later ones; it has not been through
    // SetStartUpValues().
    static const AppState defaults;
    return gState ? *gState : defaults;
}

// Each part is the running state's own, or the same part of the defaults.
CollectionDefaults* appCollectionDefaults() { return gState; }
const CollectionDefaults& AppCollectionDefaults() { return AppSettings(); }
const DisplayItems& AppDisplayItems() { return AppSettings(); }
const DifferenceDefaults& AppDifferenceDefaults() { return AppSettings(); }
const ReportDefaults& AppReportDefaults() { return AppSettings(); }
WorkingSpace* appWorkingSpace() { return gState; }
const WorkingSpace& AppWorkingSpace() { return AppSettings(); }
WindowPositions* appWindowPositions() { return gState; }
InstrumentSession* appInstrumentSession() { return gState; }
MonitorProfile* appMonitorProfile() { return gState; }
const MonitorProfile& AppMonitorProfile() { return AppSettings(); }

const MonitorProfile& AppMonitor()
{
    if (gState == nullptr)
        throw std::logic_error("The colour swatch needs the application's monitor settings");
    return *gState;
}

const std::string* appDecimalChar() { return gState ? &gState->DecimalChar : nullptr; }
std::vector<std::filesystem::path>* appRecentCollections() { return gState ? &gState->RecentCollections : nullptr; }

void SaveAppPreferences()
{
    if (gSave)
        gSave();
}
