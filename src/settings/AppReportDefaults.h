#pragma once
// The running application's report settings (the logo).
#include "settings/ReportDefaults.h"

// The defaults a fresh application holds while there is no application object.
const ReportDefaults& AppReportDefaults();
