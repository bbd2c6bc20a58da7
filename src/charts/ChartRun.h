#pragma once
// The measuring run of a chart-measuring window: the chart's patches, the
// patch to measure next, the reading cycle of the patch in progress and the
// record that gathers its readings. The windows inherit it, so the
// acquisitions read and write `pindex`, `cursample` and the sums directly.
#include "charts/ChartFile.h"
#include "common/Color.h"
#include "measure/ConditionSeries.h"
#include "measure/Series.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Specimen;

struct ChartRun {
    ChartRun();
    ~ChartRun();

    // Per patch, in the order of the chart file; always npatches elements.
    std::vector<std::string> pid;
    std::vector<std::string> psurface;  // empty strings in the transmissive window
    std::vector<double> ptop, pleft, pwidth, pheight;
    std::vector<Color> prgb;  // white until the patch is measured

    double chartxmax = 0, chartymax = 0;    // chart size in its own unit
    int64_t chartixmax = 0, chartiymax = 0; // chart size in pixels at the last paint
    int64_t npatches = 0;

    // The patch pointer: always set together through SetPatchPointer.
    int64_t pindex = 0;    // patch to measure next; may run past the chart
    int64_t curpindex = 0; // chart patch the specimen in progress belongs to
    std::string curpatchname;

    int64_t nsamples = 0;  // readings per patch
    int64_t cursample = 0; // 1-based number of the next reading; 1 begins a patch
    std::vector<double> sumx, sumx2, avgdata; // 3001 elements each

    // The record of the patch in progress: made by its first reading and
    // kept until it completes, whatever record a tick hands the acquisition.
    std::shared_ptr<Specimen> PatchRecord;
    // The statistics of the patch in progress, restarted by its first
    // reading: one series, or one per condition of a multi-condition reading.
    Series series;
    ConditionPass conditionPass;

    // Elements of the running sums that clearing zeroes; every instrument's
    // own spectrum fits.
    static constexpr std::size_t kClearedSamples = 401;

    // --- Patch pointer ---
    // Points at patch `index`, or past the chart ("Untitled-0", "Untitled-1"
    // ..., the surface of the last patch).
    void SetPatchPointer(int64_t index);
    // The patch after the one just completed.
    void AdvancePatchPointer() { SetPatchPointer(pindex + 1); }
    // "Measure patch: " and the name the next specimen receives; empty while
    // the window holds no patch.
    std::string Instruction() const;
    // The surface of the patch in progress.
    std::string CurrentSurface() const;

    // --- Loading ---
    // Replaces the patches by the chart's rows and makes the first current.
    // Only rows within a positive NUMBER_OF_SETS count: a chart without one
    // stores none. Width and height change only when the chart has them.
    // Returns npatches.
    int64_t LoadChart(const ChartFile::ChartData& chart, ChartFile::ChartType type);

    // --- Readings ---
    // Drops the readings of the patch in progress: sums zeroed, cursample 1.
    void ClearReadings();
    // "Measuring 1 of " and nsamples, the label after clearing.
    std::string ClearedLabel() const;
    // The record to gather the next reading into; a reading with cursample 1
    // begins a patch, zeroing the sums and making a new record.
    Specimen& BeginReading();
    bool BeginsPatch() const { return cursample <= 1; }
    // Counts the reading just taken; true when it completes the patch.
    bool CountReading();
    // "Measure " and the next reading's number " of " nsamples.
    std::string NextReadingLabel() const;
    // Completes the patch: colours it (while it is a chart patch), starts the
    // next patch from its first reading and advances the pointer. Returns the
    // finished record.
    std::shared_ptr<Specimen> CompletePatch(Color specimenColor);
};
