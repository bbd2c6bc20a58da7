#pragma once
// The running application's working RGB space.
#include "colour/WorkingSpace.h"

// Null while there is no application object.
WorkingSpace* appWorkingSpace();
// The defaults a fresh application holds while there is no application object.
const WorkingSpace& AppWorkingSpace();
