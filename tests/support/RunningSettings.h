#pragma once
// The running settings of a window test that needs no application object: a
// fresh AppState that the windows read for as long as it lives, written to the
// preferences file when a window saves them, as the application does.
#include "common/Platform.h"
#include "settings/AppSettings.h"
#include "settings/Preferences.h"

#include <QObject>

class RunningSettings : public QObject, public AppState {
public:
    RunningSettings()
    {
        SetRunningSettings(this, this, [this] {
            if (!Preferences::SavePreferences(*this))
                platform().MsgBox(Preferences::kSaveErrorMessage);
        });
    }
    // A test that starts afresh makes the next one before this one goes.
    ~RunningSettings() override
    {
        if (appState() == this)
            SetRunningSettings(nullptr, nullptr, nullptr);
    }
    RunningSettings(const RunningSettings&) = delete;
    RunningSettings& operator=(const RunningSettings&) = delete;
};
