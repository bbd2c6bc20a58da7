/*
 * Runs the six table fillers in turn; its own makes the perfect diffuser reflect 1.0 at every grid
 * wavelength.
 */
#include "colour/ColorTables.h"

namespace ColorModule {

void SetColorDefaults5()
{
    for (int i = 0; i < kGridSize; ++i)
        gperfectdiffuser[i] = 1.0;
}

void FillStandardTables()
{
    SetColorDefaults1();
    SetColorDefaults2();
    SetColorDefaults3();
    SetColorDefaults4();
    SetColorDefaults5();
    SetColorDefaults6();
}

} // namespace ColorModule
