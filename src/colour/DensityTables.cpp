#include "colour/ColorTables.h"

namespace ColorModule {

// Fills the density responses.
void SetColorDefaults2()
{
}

} // namespace ColorModule
