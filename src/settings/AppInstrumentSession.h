#pragma once
// The running application's instrument session: the connected instrument and
// its references.
#include "instruments/InstrumentSession.h"

// Null while there is no application object.
InstrumentSession* appInstrumentSession();
