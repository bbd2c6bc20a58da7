#pragma once
// How the 2D graph draws: axes, grid, arrows, connecting lines, markers, the
// spectrum locus and the quantities on its axes.
#include "common/Color.h"

#include <cstdint>

struct GraphStyle {
    bool Graph2DShowAxes = false;
    Color Graph2DAxesLineColor{192, 192, 192};
    bool Graph2DShowGridH = false;
    bool Graph2DShowGridV = false;
    Color Graph2DGridLineColor{240, 240, 240};
    Color Graph2DBackgroundColor{255, 255, 255};
    bool Graph2DShowArrows = false;
    int64_t Graph2DArrowLength = 0;
    int64_t Graph2DArrowWidth = 0;
    bool Graph2DConnectPoints = false;
    int64_t Graph2DConnectLineWidth = 1;
    Color Graph2DConnectLineColor{0, 0, 0};
    bool Graph2DJoinEnds = false;
    int64_t Graph2DPairLineWidth = 1;
    Color Graph2DPairLineColor{0, 0, 0};
    int64_t Graph2DMarkerSize = 0;
    Color Graph2DMarkerOutlineColor{0, 0, 0};
    Color Graph2DMarkerColor{0, 0, 0};
    bool Graph2DDrawWithGroupAttributes = false; // true: the group's marker colours
    bool Graph2DShowLocus = false;
    int64_t Graph2DLocusType = 0; // 0 CIE 1931, 1 CIE 1964
    int64_t Graph2DLocusLineWidth = 2;
    Color Graph2DLocusColor{0, 0, 0};
    int64_t Graph2DHAxis = 0; // position in the axis-quantity table
    int64_t Graph2DVAxis = 0;
};
