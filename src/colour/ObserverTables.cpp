#include "colour/ColorTables.h"

namespace ColorModule {

// Fills the observer, locus and isotemperature tables.
void SetColorDefaults1()
{
}

} // namespace ColorModule
