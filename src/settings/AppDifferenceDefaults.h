#pragma once
// The running application's defaults for difference windows.
#include "difference/DifferenceDefaults.h"

// The defaults a fresh application holds while there is no application object.
const DifferenceDefaults& AppDifferenceDefaults();
