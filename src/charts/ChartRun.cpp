/*
 * Keeps the state of a measuring run: loading fills the patch arrays and sets the pointer, then
 * each patch goes through a cycle of readings. The order per reading is BeginReading, the caller's
 * gathering into the record and the sums, then CountReading. Once CountReading returns true,
 * CompletePatch hands over the record and moves to the next patch. The members pindex, cursample
 * and PatchRecord tie these calls together.
 */
#include "charts/ChartRun.h"

#include "common/NumberFormat.h"
#include "measure/MeasureRules.h"
#include "specimen/Specimen.h"

#include <algorithm>

namespace {

constexpr Color kChartWhite{255, 255, 255};

// The smaller of the two sizes bounds the fill, so a shorter vector is zeroed whole and a longer
// one keeps its elements from kClearedSamples on.
void ZeroLeading(std::vector<double>& sums)
{
    std::fill_n(sums.begin(), std::min(sums.size(), ChartRun::kClearedSamples), 0.0);
}

double ChartNumber(const std::string& text) { return ValAnySeparator(text); }

} // namespace

ChartRun::ChartRun()
    : sumx(Specimen::kRawSize), sumx2(Specimen::kRawSize), avgdata(Specimen::kRawSize)
{
}

ChartRun::~ChartRun() = default;

void ChartRun::SetPatchPointer(int64_t index)
{
    pindex = index;
    // With 24 patches, index 23 selects the last one. Index 24 keeps curpindex at 23 and names the
    // specimen "Untitled-0", and index 25 gives "Untitled-1".
    if (index >= 0 && index < npatches) {
        curpindex = index;
        curpatchname = pid[static_cast<std::size_t>(index)];
    } else {
        curpindex = npatches - 1;
        curpatchname = "Untitled-" + std::to_string(index - npatches);
    }
}

std::string ChartRun::Instruction() const
{
    return npatches > 0 ? "Measure patch: " + curpatchname : std::string();
}

std::string ChartRun::CurrentSurface() const
{
    if (curpindex < 0 || curpindex >= static_cast<int64_t>(psurface.size()))
        return {};
    return psurface[static_cast<std::size_t>(curpindex)];
}

int64_t ChartRun::LoadChart(const ChartFile::ChartData& chart, ChartFile::ChartType type)
{
    if (chart.Width)
        chartxmax = ChartNumber(*chart.Width);
    if (chart.Height)
        chartymax = ChartNumber(*chart.Height);

    // A chart that never says how many patches it has, or says none, stores
    // none: patches without a row would have no place on the map.
    const std::size_t stored = chart.Sets && *chart.Sets > 0 ? chart.Rows.size() : 0;
    // Set before SetPatchPointer runs below, which compares the index with it.
    npatches = static_cast<int64_t>(stored);
    for (auto* v : {&pid, &psurface})
        v->assign(stored, std::string());
    for (auto* v : {&pleft, &ptop, &pwidth, &pheight})
        v->assign(stored, 0.0);
    prgb.assign(stored, kChartWhite);

    // Reflective rows: ID, surface, left, top, width, height; transmissive
    // rows have no surface.
    const std::size_t geometry = type == ChartFile::ChartType::Reflective ? 2 : 1;
    for (std::size_t i = 0; i < stored; ++i) {
        const ChartFile::Row& row = chart.Rows[i];
        // A row shorter than expected yields empty text for its missing fields instead of reading
        // past its end.
        auto field = [&row](std::size_t k) { return k < row.size() ? row[k] : std::string(); };
        pid[i] = field(0);
        if (geometry == 2)
            psurface[i] = field(1);
        pleft[i] = ChartNumber(field(geometry));
        ptop[i] = ChartNumber(field(geometry + 1));
        pwidth[i] = ChartNumber(field(geometry + 2));
        pheight[i] = ChartNumber(field(geometry + 3));
    }

    if (npatches > 0) {
        SetPatchPointer(0);
    } else {
        // SetPatchPointer(0) would give curpindex -1 and the name "Untitled-0" for an empty chart,
        // so the members are set directly.
        pindex = curpindex = 0;
        curpatchname.clear();
    }
    return npatches;
}

void ChartRun::ClearReadings()
{
    for (auto* sums : {&sumx, &sumx2, &avgdata})
        ZeroLeading(*sums);
    cursample = 1;
    PatchRecord.reset();
}

std::string ChartRun::ClearedLabel() const { return MeasureRules::ClearedProgress(nsamples); }

Specimen& ChartRun::BeginReading()
{
    // The second condition covers a patch in progress whose record is gone: it gets a new record
    // and zeroed sums, while cursample stays as it is.
    if (BeginsPatch() || !PatchRecord) {
        for (auto* sums : {&sumx, &sumx2, &avgdata})
            ZeroLeading(*sums);
        PatchRecord = std::make_shared<Specimen>();
    }
    return *PatchRecord;
}

bool ChartRun::CountReading()
{
    ++cursample;
    // With nsamples 3, cursample goes 1, 2, 3, 4, and the third call returns true.
    return cursample > nsamples;
}

std::string ChartRun::NextReadingLabel() const
{
    return MeasureRules::MeasureProgress(cursample, nsamples);
}

std::shared_ptr<Specimen> ChartRun::CompletePatch(Color specimenColor)
{
    // Colours the patch before the pointer advances; extra patches past the chart have no element
    // in prgb.
    if (pindex >= 0 && pindex < npatches)
        prgb[static_cast<std::size_t>(pindex)] = specimenColor;
    cursample = 1;
    // The other two sums are zeroed by the next BeginReading, which sees cursample 1.
    ZeroLeading(avgdata);
    AdvancePatchPointer();
    // Moving the pointer out leaves PatchRecord null, so the finished record belongs to the caller
    // and is not written to by the next patch.
    return std::move(PatchRecord);
}
