#pragma once
// Where the running application places its measuring and connection windows.
#include "settings/WindowPositions.h"

// Null while there is no application object.
WindowPositions* appWindowPositions();
