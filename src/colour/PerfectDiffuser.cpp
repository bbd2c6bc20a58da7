#include "colour/ColorTables.h"

namespace ColorModule {

void SetColorDefaults5()
{
    for (int i = 0; i < kGridSize; ++i)
        gperfectdiffuser[i] = 1.0;
}

} // namespace ColorModule
