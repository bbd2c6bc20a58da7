#include "colour/ColorTables.h"

namespace ColorModule {

// Fills the TM-30 samples and colours.
void SetColorDefaults6()
{
}

} // namespace ColorModule
