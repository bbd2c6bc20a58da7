#pragma once
// What a window reads and sets of the application: its settings and shared
// state, without the application object itself.
#include "settings/AppMonitor.h"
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
// The running application object as a QObject (to tell when it is gone), or null.
QObject* appObject();
// Its settings, or the defaults while there is no application object.
const AppState& AppSettings();
// Writes the running application's settings to the preferences file, saying
// so when it cannot; nothing without an application object.
void SaveAppPreferences();
