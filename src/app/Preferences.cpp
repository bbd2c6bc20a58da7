// The preferences file "Vantorel 5 Preferences": the settings store reads it
// at start-up and writes it when the Preferences window closes.
#include "app/App.h"

#include <QString>

void App::Open_Preferences() {}

void App::Save_Preferences() {}
