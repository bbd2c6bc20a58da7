/*
 * Maps each axis on its own by linear interpolation.
 */
#include "specimen/GraphicsModule.h"

namespace GraphicsModule {

void gmWindowToViewport2D(double x, double y, double wx1, double wx2, double wy1, double wy2,
                          double vx1, double vx2, double vy1, double vy2, double& vx, double& vy)
{
    if (wx2 - wx1 == 0.0 || wy2 - wy1 == 0.0)
        return;
    vx = vx1 + ((vx2 - vx1) * (x - wx1)) / (wx2 - wx1);
    // With window 0..10 and viewport 100..0, y = 2 gives 80.
    vy = vy1 + ((vy2 - vy1) * (y - wy1)) / (wy2 - wy1);
}

} // namespace GraphicsModule
