/*
 * Holds plain starting values and no behaviour: a default-constructed object carries the full set,
 * and nothing here checks one value against another. Each threshold is an upper limit in the unit
 * of its own quantity, so their sizes cannot be compared with one another.
 */
#pragma once
// What a new Difference window starts with: its conditions, the
// colour-difference weights, the thresholds, the pass/fail metric and the
// spectrum drawing.
#include "common/Color.h"

#include <cstdint>
#include <string>
#include <vector>

struct DifferenceDefaults {
    int64_t DiffObserver = 0;
    int64_t DiffIlluminant = 4;
    Color DiffChartSurroundColor{0, 0, 0};
    // The CMC l and c and the k weights below are divisors in the colour-difference formulas: 1.0
    // leaves a term as it is, 2.0 halves it, and 0 would divide by zero.
    double DiffCMCc = 1.0;
    double DiffCMCl = 1.0;
    double DiffCcoef = 0.0;
    double DiffChromInductFactor = 0.0;
    double DiffDegreeOfAdapt = 0.0;
    double DiffLuminanceAmbient = 200.0;
    double DiffkC94 = 1.0;
    double DiffkH94 = 1.0;
    double DiffkL94 = 1.0;
    double DiffkC2000 = 1.0;
    double DiffkH2000 = 1.0;
    double DiffkL2000 = 1.0;
    Color DiffSpecAxesLineColor{192, 192, 192};
    Color DiffSpecBackgroundColor{255, 255, 255};
    Color DiffSpecLineColor{0, 0, 0};
    int64_t DiffSpecLineWidth = 2;
    bool DiffSpecShowGridH = false;
    bool DiffSpecShowGridV = false;
    Color DiffSpecGridLineColor{240, 240, 240};
    // Given as a count, the 4 makes four zeros; std::vector<double>{4} would make a single element
    // holding 4.0.
    std::vector<double> DiffZoneValues = std::vector<double>(4); // chart-map zone limits; never resized
    std::string DiffPassFailMetric;

    double DiffThreshdEab = 5.0;
    double DiffThreshdECMC = 5.0;
    double DiffThreshdE94 = 5.0;
    double DiffThreshdE2000 = 5.0;
    double DiffThreshdXt = 5.0;
    double DiffThreshdYt = 5.0;
    double DiffThreshdZt = 5.0;
    // Chromaticity coordinates of real colours lie between 0 and 1, so the 5.0 used for X, Y and Z
    // would pass every pair here.
    double DiffThreshdxc = 0.002;
    double DiffThreshdyc = 0.002;
    double DiffThreshdJCIE = 5.0;
    double DiffThreshdCCIE = 5.0;
    double DiffThreshdHCIE = 5.0;
    double DiffThreshdacCIE = 5.0;
    double DiffThreshdbcCIE = 5.0;
    double DiffThreshdLstar = 5.0;
    double DiffThreshdastar = 5.0;
    double DiffThreshdbstar = 5.0;
    double DiffThreshdCstarab = 5.0;
    double DiffThreshdhab = 5.0;
    double DiffThreshdEC = 5.0;
    double DiffThreshdustar = 5.0;
    double DiffThreshdvstar = 5.0;
    double DiffThreshdCstaruv = 5.0;
    double DiffThreshdhuv = 5.0;
    double DiffThreshdsuv = 5.0;
    double DiffThreshdcd = 5.0;
    double DiffThreshdlux = 10.0;
    // Correlated colour temperature is in kelvin and runs in the thousands: 6500 against 6420
    // differs by 80 and is within the limit, 6390 differs by 110 and is not.
    double DiffThreshdCCT = 100.0;
    double DiffThreshdVdens = 0.2;
    double DiffThreshdISO1 = 0.2;
    double DiffThreshdISO2 = 0.2;
    double DiffThreshdAdensR = 0.2;
    double DiffThreshdAdensG = 0.2;
    double DiffThreshdAdensB = 0.2;
    double DiffThreshdEdensR = 0.2;
    double DiffThreshdEdensG = 0.2;
    double DiffThreshdEdensB = 0.2;
    double DiffThreshdIdensR = 5.0; // status I starts at 5.0, unlike the other densities
    double DiffThreshdIdensG = 5.0;
    double DiffThreshdIdensB = 5.0;
    double DiffThreshdMdensR = 0.2;
    double DiffThreshdMdensG = 0.2;
    double DiffThreshdMdensB = 0.2;
    double DiffThreshdTdensR = 0.2;
    double DiffThreshdTdensG = 0.2;
    double DiffThreshdTdensB = 0.2;
    double DiffThreshdSum = 1.0; // spectral sum; kept for the run only
};
