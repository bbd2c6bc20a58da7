#pragma once
// The running application's monitor space, for windows that draw swatches and
// read no other setting.
#include "colour/MonitorProfile.h"

// Throws std::logic_error when there is no application object.
const MonitorProfile& AppMonitor();
