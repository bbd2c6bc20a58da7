#pragma once
// The running application's defaults for new collections.
#include "collection/CollectionDefaults.h"

// Null while there is no application object.
CollectionDefaults* appCollectionDefaults();
// The defaults a fresh application holds while there is no application object.
const CollectionDefaults& AppCollectionDefaults();
