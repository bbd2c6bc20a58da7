// The collection window's spectrum graph: one curve per selected specimen;
// the scales and curves come from the core (SpectrumDisplay).
#include "collection/WinCollection.h"

#include "settings/AppCollectionDefaults.h"
#include "collection/SpectrumDisplay.h"
#include "graph/Graph2D.h"
#include "specimen/Specimen.h"
#include "ui/Pictures.h"

#include <QPixmap>

#include <vector>

void WinCollection::SetSpectrumGraphVAxis() { SetSpectrumVAxis(*SpectrumGraph, AppCollectionDefaults(), YAxisScaling); }

void WinCollection::UpdateSpectrumGraph()
{
    // The selected specimens, top to bottom in the list's order.
    std::vector<const Specimen*> plotted;
    for (int r : SelectedRows()) {
        const int64_t i = RowSpecIndex(r);
        if (const Specimen* s = Collection().At(i))
            plotted.push_back(s);
    }
    PlotSpectra(plotted);
}

void WinCollection::PlotSpectra(const std::vector<const Specimen*>& specimens)
{
    Graph2D* g = SpectrumGraph;
    const SpectrumDisplayOptions options{DrawWithOriginalData, DrawWithSpectralBackground, SpectrumBackgroundColor,
                                         SpectrumLineWidth,    ScaleEmissiveLight,         YAxisScaling,
                                         mags};
    const std::size_t curves = PlotCollectionSpectra(*g, specimens, options, AppCollectionDefaults());
    if (curves > 0 && DrawWithSpectralBackground && g->BackgroundImage().isNull())
        if (const QPixmap* band = spectrum_background())
            g->SetBackgroundImage(band->toImage());
    g->NeedsRedrawing = true;
    g->Refresh();
}
