#include "colour/ColorTables.h"

namespace ColorModule {

// Fills the test colour samples and daylight basis.
void SetColorDefaults4()
{
}

} // namespace ColorModule
