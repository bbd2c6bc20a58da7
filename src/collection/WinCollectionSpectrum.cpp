// The collection window's spectrum graph: one curve per selected specimen;
// the scales and curves come from the core (SpectrumDisplay).
#include "collection/WinCollection.h"

#include "settings/AppCollectionDefaults.h"
#include "collection/SpectrumDisplay.h"
#include "graph/Graph2D.h"
#include "specimen/Specimen.h"
#include "ui/Pictures.h"

#include <QPixmap>
#include <QTimer>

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

SpectrumDisplayOptions WinCollection::SpectrumOptions() const
{
    return {DrawWithOriginalData, DrawWithSpectralBackground, SpectrumBackgroundColor, SpectrumLineWidth,
            ScaleEmissiveLight,   YAxisScaling,               mags};
}

void WinCollection::PlotSpectra(const std::vector<const Specimen*>& specimens)
{
    pendingRefresh_.reset();
    SpectraPlot plot(specimens, SpectrumOptions(), AppCollectionDefaults());
    ShowSpectra(plot);
}

void WinCollection::ShowSpectra(SpectraPlot& plot)
{
    Graph2D* g = SpectrumGraph;
    const std::size_t curves = plot.Apply(*g);
    if (curves > 0 && DrawWithSpectralBackground && g->BackgroundImage().isNull())
        if (const QPixmap* band = spectrum_background())
            g->SetBackgroundImage(band->toImage());
    g->NeedsRedrawing = true;
    g->Refresh();
}

void WinCollection::RefreshAverages(const std::vector<int>& rows)
{
    if (rows.size() < kRefreshInSteps) {
        ShowAverages();
        UpdateChromaticityGraph();
        UpdateSpectrumGraph();
        return;
    }
    std::vector<std::shared_ptr<Specimen>> held;
    held.reserve(rows.size());
    for (int r : rows)
        if (std::shared_ptr<Specimen> s = session_.SpecimenAt(RowSpecIndex(r)))
            held.push_back(std::move(s));
    std::vector<const Specimen*> averaged;
    averaged.reserve(held.size());
    for (const std::shared_ptr<Specimen>& s : held)
        averaged.push_back(s.get());
    // The curves may read the samples where the specimens' document keeps
    // them; the plot keeps the specimens until their curves are shown. (The
    // collection keeps every specimen it stored while the window lasts, so
    // those the means read stay too.)
    SpectraPlot plot(std::move(held), SpectrumOptions(), AppCollectionDefaults());
    pendingRefresh_.reset(new PendingRefresh{rows, 0, std::move(plot), std::move(averaged), std::nullopt, 0, false,
                                             false, ThreadPool::Task()});
    StepRefreshLater();
}

void WinCollection::StartMeans(PendingRefresh& pending)
{
    pending.means.reset();
    pending.meansArrived = false;
    pending.meansId = ++meansBegun_;
    PendingRefresh* p = &pending;
    pending.averages = ThreadPool::Shared().Start([this, p, id = pending.meansId](std::stop_token stop) {
        try {
            p->means = MeanQuantities(p->averaged, stop);
        } catch (...) {
            // Worked out again on the window's thread, which says why.
            p->means.reset();
        }
        if (stop.stop_requested())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, id] {
                PendingRefresh* now = pendingRefresh_.get();
                if (!now || now->meansId != id || now->meansArrived)
                    return;
                now->averages.Join();
                now->meansArrived = true;
                if (now->waitingForMeans) {
                    now->waitingForMeans = false;
                    StepRefresh();
                }
            },
            Qt::QueuedConnection);
    });
}

void WinCollection::SpecimensAboutToChange(const std::vector<int64_t>*)
{
    // The means being worked out read the specimens: they are worked out
    // again, of the values as changed, when the steps go on.
    PendingRefresh* pending = pendingRefresh_.get();
    if (!pending || pending->panelsShown >= 2)
        return;
    pending->averages = ThreadPool::Task();
    pending->means.reset();
    pending->meansArrived = false;
    if (pending->waitingForMeans) {
        pending->waitingForMeans = false;
        StepRefreshLater();
    }
}

void WinCollection::StepRefreshLater()
{
    QTimer::singleShot(0, this, [this, generation = ++refreshGeneration_] {
        if (pendingRefresh_ && generation == refreshGeneration_)
            StepRefresh();
    });
}

bool WinCollection::ShowNextPanel(PendingRefresh& pending)
{
    if (pending.panelsShown >= 2)
        return false;
    const std::vector<int>* outer = refreshRows_;
    refreshRows_ = &pending.rows;
    if (pending.panelsShown++ == 0) {
        UpdateChromaticityGraph();
    } else {
        // Worked out here where the pool has not got to them yet (a
        // refresh finished at once).
        pending.averages.Join();
        ShowAveragesOf(&pending);
    }
    refreshRows_ = outer;
    return true;
}

void WinCollection::StepRefresh()
{
    PendingRefresh* pending = pendingRefresh_.get();
    if (!pending)
        return;
    // The means are begun first (and again after the specimens changed):
    // their visit of each specimen completes its row's values with the grid
    // made once for both. The panels, which read those values, come once
    // they are worked out, the curves' steps meanwhile; the task's end goes
    // on with the steps.
    if (!pending->averages.Joinable() && !pending->meansArrived)
        StartMeans(*pending);
    const bool panelDue = pending->meansArrived && pending->panelsShown < 2;
    if (panelDue && ShowNextPanel(*pending)) {
        // One panel a pass.
    } else if (!pending->plot.Done()) {
        pending->plot.Step(kSpectraSlice);
    } else if (pending->panelsShown < 2) {
        pending->waitingForMeans = true;
        return;
    } else {
        // The graph takes the curves in a pass of its own.
        FinishRefresh();
        return;
    }
    StepRefreshLater();
}

void WinCollection::FinishRefresh()
{
    if (!pendingRefresh_)
        return;
    const std::unique_ptr<PendingRefresh> done = std::move(pendingRefresh_);
    while (ShowNextPanel(*done)) {
    }
    ShowSpectra(done->plot);
}

void WinCollection::GiveBackShrunkSelectionLater()
{
    QTimer::singleShot(CollectionMemory::ShrunkSelection::kWaitMs, this, [this, wait = shrunk_.Wait()] {
        if (shrunk_.WaitEnded(wait, RefreshInProgress() || SpectrumGraph->PictureInProgress() ||
                                        GraphChromaticity->PictureInProgress()))
            GiveBackShrunkSelectionLater();
    });
}
