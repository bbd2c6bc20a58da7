#pragma once
// The application's collection settings that a new collection window copies
// when it opens, with their defaults. The settings store overwrites them
// from the preferences file.
#include "common/Color.h"

#include <cstdint>

struct CollectionDefaults {
    int64_t CollObserver = 0;
    int64_t CollIlluminant = 4;  // D65
    bool CollSpecDrawWithOriginalData = false;
    bool CollSpecDrawWithSpectralBackground = false;
    Color CollSpecGridLineColor{240, 240, 240};
    int64_t CollSpecLineWidth = 2;
    bool CollSpecShowGridH = true;
    bool CollSpecShowGridV = true;
};

// The one set of collection settings of the running application.
inline CollectionDefaults& collectionDefaults()
{
    static CollectionDefaults defaults;
    return defaults;
}
