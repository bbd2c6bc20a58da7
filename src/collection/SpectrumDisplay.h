#pragma once
// What the collection's spectrum graph shows of the selected specimens: the
// wavelength scale of the data shown, a vertical axis chosen by the spectrum
// types plotted (the last plotted specimen decides it) and one curve per
// specimen that has a spectrum. Qt-free, so the plots can be checked on a
// graph core.
#include "common/Color.h"

#include <cstddef>
#include <cstdint>
#include <memory>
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

// The same plot made in steps: the curves' samples a slice at a time (the
// specimens must stay as they are until Apply), then the graph's scales and
// groups at once.
//
// A curve keeps what its values are made from (a grid's samples, or the
// measured samples) and makes them whenever the graph reads them. Given the
// specimens' owners, a curve of a document's specimen reads the samples laid
// beside it where they lie (they are never written there) and keeps the
// specimen alive; otherwise it keeps a copy of them.
class SpectraPlot {
public:
    SpectraPlot(const std::vector<const Specimen*>& specimens, const SpectrumDisplayOptions& o,
                const CollectionDefaults& st);
    SpectraPlot(std::vector<std::shared_ptr<Specimen>> specimens, const SpectrumDisplayOptions& o,
                const CollectionDefaults& st);
    ~SpectraPlot();
    SpectraPlot(const SpectraPlot&) = delete;
    SpectraPlot(SpectraPlot&&) = default;
    SpectraPlot& operator=(const SpectraPlot&) = delete;

    // Works out the samples of up to `count` more curves; true once every
    // curve has its samples.
    bool Step(std::size_t count);
    bool Done() const { return made_ == plotted_.size(); }
    // Works out what is left, then replaces the graph's curves; how many
    // curves it drew. Once only.
    std::size_t Apply(Graph2DCore& g);

private:
    struct CurveScale;
    struct Book;
    // The wavelengths of a curve's samples.
    struct Wavelengths {
        int64_t start = 380, step = 1;
    };
    // `withFactor` false leaves the plot factor out, and the grid unread.
    CurveScale ScaleOf(const Specimen* s, bool withFactor = true) const;
    void Plot(const std::vector<const Specimen*>& specimens);

    SpectrumDisplayOptions o_;
    double F_ = 1, logMin_ = 0;
    bool factorWording_ = false;
    std::vector<const Specimen*> plotted_;
    std::vector<std::shared_ptr<Specimen>> owners_;  // beside plotted_, or empty
    double maxVal_ = -999999, maxVal1nm_ = -999999;
    int64_t minStart_ = 999999, maxEnd_ = -999999;
    bool mixed_ = false;
    std::shared_ptr<Book> book_;
    std::vector<Wavelengths> wavelengths_;
    std::size_t made_ = 0;
};
