#pragma once
// The application's settings and shared state whole, for the application
// object and the preferences window; a window that reads one part includes
// that part's header (settings/App*.h) instead.
#include "settings/AppMonitor.h"
#include "settings/AppRunning.h"
#include "settings/AppState.h"

#include <functional>

class QObject;

// The application object makes its settings the running ones when it starts,
// with the object windows watch for its end and how the preferences are
// written; null clears them.
void SetRunningSettings(AppState* state, QObject* owner, std::function<void()> save);

// The running application's settings and state, or null while there is no
// application object.
AppState* appState();
// Its settings, or the defaults while there is no application object.
const AppState& AppSettings();
// Writes the running application's settings to the preferences file, saying
// so when it cannot; nothing without an application object.
void SaveAppPreferences();
