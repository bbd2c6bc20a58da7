#pragma once
// Linear mapping of points from a world window to a viewport.
namespace GraphicsModule {

// Maps (x, y) of the window wx1..wx2, wy1..wy2 into the viewport vx1..vx2, vy1..vy2.
// Nothing is clamped and no axis is flipped; pass vy1 > vy2 for y growing downwards.
// A window of zero width or height leaves vx and vy as they were.
void gmWindowToViewport2D(double x, double y, double wx1, double wx2, double wy1, double wy2,
                          double vx1, double vx2, double vy1, double vy2, double& vx, double& vy);

} // namespace GraphicsModule
