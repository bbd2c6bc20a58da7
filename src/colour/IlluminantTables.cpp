#include "colour/ColorTables.h"

namespace ColorModule {

// Fills the standard illuminants.
void SetColorDefaults3()
{
}

} // namespace ColorModule
