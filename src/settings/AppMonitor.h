#pragma once
// The running application's monitor space, for windows that draw swatches or
// convert colours for the screen.
#include "colour/MonitorProfile.h"

// Throws std::logic_error when there is no application object.
const MonitorProfile& AppMonitor();
// Null while there is no application object.
MonitorProfile* appMonitorProfile();
// The defaults a fresh application holds while there is no application object.
const MonitorProfile& AppMonitorProfile();
