#pragma once
// The worked example's axes: data rectangle 0.85, 0.28 of 6 by 2.5 inches,
// frame gap 0.04, 380-780 nm by 0-1. The canvas is sized first.
#include "graph/Graph2DCore.h"

inline void SetUpSpectrumAxes(Graph2DCore& g)
{
    g.SetDataRectangle(0.85, 0.28, 6, 2.5);
    g.SetDataRectSpacing(0.04);
    g.Initialize();
    g.SetScaleLimitsH(380, 780);
    g.SetScaleLimitsV(0, 1);
    g.SetScaleH("linear", 380, 780, 100, 10);
    g.SetScaleV("linear", 0, 1, 0.5, 0.1);
}
