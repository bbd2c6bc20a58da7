#pragma once
// Which colour values the running application lists for each specimen type.
#include "collection/DisplayItems.h"

// The defaults a fresh application holds while there is no application object.
const DisplayItems& AppDisplayItems();
