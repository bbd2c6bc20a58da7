#pragma once
// The running settings of a window test that needs no application object: a
// fresh AppState that the windows read for as long as it lives.
#include "settings/AppSettings.h"

#include <QObject>

class RunningSettings : public QObject, public AppState {
public:
    RunningSettings() { SetRunningSettings(this, this, [] {}); }
    ~RunningSettings() override { SetRunningSettings(nullptr, nullptr, nullptr); }
};
