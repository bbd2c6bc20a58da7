#include "settings/AppSettings.h"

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
    gOwner = state ? owner : nullptr;
    gSave = state ? std::move(save) : nullptr;
}

AppState* appState() { return gState; }
QObject* appObject() { return gOwner; }

const AppState& AppSettings()
{
    static const AppState defaults;
    return gState ? *gState : defaults;
}

const MonitorProfile& AppMonitor()
{
    if (gState == nullptr)
        throw std::logic_error("The colour swatch needs the application's monitor settings");
    return *gState;
}

void SaveAppPreferences()
{
    if (gSave)
        gSave();
}
