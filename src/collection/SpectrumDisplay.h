#pragma once
// What the collection's spectrum graph shows of the selected specimens: the
// wavelength scale of the data shown, a vertical axis chosen by the spectrum
// types plotted (the last plotted specimen decides it) and one curve per
// specimen that has a spectrum. Qt-free, so the plots can be checked on a
// graph core.
#include "common/Color.h"

#include <cstdint>
#include <vector>

class Graph2DCore;
class Specimen;
struct CollectionDefaults;

struct SpectrumDisplayOptions {
    bool OriginalData = true;        // the measured samples, or the 1 nm grid
    bool SpectralBackground = false; // the spectrum band under the data
    Color BackgroundColor{255, 255, 255};
    int64_t LineWidth = 2;
    int64_t ScaleEmissiveLight = 0; // 0 own maximum, 1 common maximum, 2 at 560 nm
    int64_t YAxisScaling = 0;       // 0 linear, otherwise logarithmic
    std::vector<double> Magnifications;
};

// The reflectance axis the graph starts with, linear or logarithmic.
void SetSpectrumVAxis(Graph2DCore& g, const CollectionDefaults& st, int64_t yAxisScaling);

// Replaces the graph's curves by those of `specimens` (null entries and
// specimens without a spectrum draw nothing); how many curves it drew. The
// caller redraws the graph.
std::size_t PlotCollectionSpectra(Graph2DCore& g, const std::vector<const Specimen*>& specimens,
                                  const SpectrumDisplayOptions& o, const CollectionDefaults& st);
