/*
 * Turns chart readings into filed specimens, both for members that read one condition and for
 * those that read several together. Each entry point checks its input, folds the reading into
 * running statistics held by the window, and returns nothing until CountReading reports the patch
 * complete. The specimens are then stored from those statistics, filled from the window's fields
 * by PatchFields and handed to FilePatch. Progress between calls lives in the window (cursample,
 * PatchRecord, series, conditionPass), so the readings of one patch must all go through the same
 * window.
 */
#include "charts/ChartAcquisition.h"

#include "collection/WinCollection.h"
#include "formats/TextExport.h"
#include "measure/AcquisitionGrids.h"
#include "measure/Filing.h"
#include "specimen/Specimen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <stdexcept>
#include "ui/QtText.h"

namespace ChartAcquisition {

namespace {


// Extra values are accepted; a grid of no points is refused even when the reading is empty too.
// Callers run this before they touch the window, so a refused reading leaves the statistics as
// they were.
void RequireValues(const std::vector<double>& values, int64_t points)
{
    if (points < 1 || static_cast<int64_t>(values.size()) < points)
        throw std::out_of_range("a chart reading shorter than its grid");
}

// Files the patch's specimens in order, the last one's row the only
// selection, paints the patch in the colouring specimen's colour, frames the
// next patch and routes the specimens in order where the member routes.
void FilePatch(WinMeasChart& w, const ChartMembers::Row& row, const std::vector<std::shared_ptr<Specimen>>& specimens)
{
    // front() needs at least one specimen, and its date stands for the whole patch.
    w.TxtAcquireDate->setText(QString::fromStdString(specimens.front()->AcquireDate));
    WinCollection& collection = Filing::TargetCollection();
    for (const auto& s : specimens)
        Filing::FileSpecimen(collection, s);
    w.PatchDone(specimens.at(ChartMembers::ColouringSpecimen(row))->DisplayColor());
    if (row.RoutesToDifference && w.ChkDifference->isChecked()) {
        // Read once, so that all specimens of the patch take the same route.
        const int route = w.PopRouteDiff->currentIndex();
        for (const auto& s : specimens)
            Filing::RouteToDifference(*s, route);
    }
}

} // namespace

MeasureFields PatchFields(const WinMeasChart& w, const ChartMembers::Row& row)
{
    MeasureFields f;
    f.Type = w.SpectrumTypeCode();
    f.Identifier1 = w.curpatchname;
    f.Material = S(w.FldMaterial->text());
    f.Manufacturer = S(w.FldManufacturer->text());
    f.Model = ChartMembers::ModelOf(row, w.Session());
    f.SerialNum = S(w.FldSerialNum->text());
    f.ProdDate = S(w.FldProdDate->text());
    f.Originator = S(w.FldOriginator->text());
    f.InfoNotes = S(w.FldInfoNotes->toPlainText());
    f.AcquireNotes = S(w.FldAcquireNotes->toPlainText());
    f.NMeasure = S(w.FldNMeasure->text());
    f.Surface = w.CurrentSurface();
    // The backing box may be absent, which gives an empty backing; the other fields are used
    // without a test and must exist.
    f.Backing = w.CmbBacking ? S(w.CmbBacking->currentText()) : std::string();
    return f;
}

std::shared_ptr<Specimen> TakeReading(WinMeasChart& w, const ChartMembers::Row& row, std::vector<double> values,
                                      const SpectralGrid& grid)
{
    RequireValues(values, grid.NumData);
    const InstrumentSession& a = w.Session();
    // The members ask for the light box before reading.
    if (row.Relative && !(a.RelSpecDefined && a.RelSpecimen))
        throw std::logic_error("a transmissive chart reading without a light-box reference");
    const MeasuringConditions conditions = w.OwnConditions();
    // Works on this call's own copy of the values and has to come before series.Add, or the uncut
    // values would enter the sums and extremes.
    if (ChartMembers::ClearsUV(row, conditions.InstrumentIlluminant, conditions.InstrumentFilter))
        AcquisitionGrids::CutUV(values);
    // Readings of another length cannot join the patch's: it begins again.
    if (w.series.Points() != grid.NumData)
        w.cursample = 1;
    // Taken before StartReading, so it describes the window as the reading found it. A missing
    // PatchRecord also counts as a beginning, which keeps old sums out of a new record.
    const bool first = w.BeginsPatch() || !w.PatchRecord;
    Specimen& record = w.StartReading();
    if (first)
        w.series.Reset(grid.NumData);
    w.series.Add(values);
    // The window's sums and the record's running extremes follow the series.
    for (int64_t i = 0; i < grid.NumData && i < static_cast<int64_t>(w.avgdata.size()); ++i) {
        const auto k = static_cast<std::size_t>(i);
        // avgdata receives the running sum here, the same number as sumx, and not a mean.
        w.avgdata[k] = w.sumx[k] = w.series.Sum(i);
        w.sumx2[k] = w.series.SumSquares(i);
        record.DataMin[k] = w.series.Min(i);
        record.DataMax[k] = w.series.Max(i);
    }
    record.Type = w.SpectrumTypeCode();
    if (!w.CountReading()) {
        w.ReadingDone();
        return nullptr;
    }
    std::shared_ptr<Specimen> specimen = w.PatchRecord;
    std::string message;
    if (row.Relative)
        StoreRelative(w.series, a, *specimen, message);
    else
        w.series.Store(*specimen);
    // The fields are read before FilePatch runs, because PatchDone moves on to the next patch and
    // curpatchname has to name this one.
    FillSpecimen(*specimen, PatchFields(w, row), a, row.WithSerialNumber, grid, SqlDateTimeNow());
    FilePatch(w, row, {specimen});
    return specimen;
}

std::vector<std::shared_ptr<Specimen>> TakeConditionReading(WinMeasChart& w, const ChartMembers::Row& row,
                                                            const std::vector<std::vector<double>>& spectra)
{
    if (!row.Conditions)
        throw std::logic_error("a condition reading of a single-condition member");
    const ConditionMethod& method = *row.Conditions;
    if (spectra.size() != method.Conditions.size())
        throw std::out_of_range("a condition reading without every condition");
    // All spectra are checked before any is added, so one short spectrum cannot leave the pass
    // half updated.
    for (const auto& spectrum : spectra)
        RequireValues(spectrum, method.Grid.NumData);
    // A pass another member began holds no sums of these conditions.
    if (!w.conditionPass.HeldBy(method))
        w.cursample = 1;
    const bool first = w.BeginsPatch();
    w.StartReading();
    if (first)
        w.conditionPass.Start(method);
    w.conditionPass.Add(spectra);
    if (!w.CountReading()) {
        w.ReadingDone();
        return {};
    }
    const InstrumentSession& a = w.Session();
    const MeasureFields fields = PatchFields(w, row);
    const std::string date = SqlDateTimeNow();
    // Each series that Finish hands over becomes a specimen of its own. Fields and date are
    // fetched once beforehand, so the specimens of a patch agree in both.
    auto specimens = w.conditionPass.Finish([&](const Series& series) {
        auto s = std::make_shared<Specimen>();
        series.Store(*s);
        FillSpecimen(*s, fields, a, row.WithSerialNumber, method.Grid, date);
        return s;
    });
    FilePatch(w, row, specimens);
    return specimens;
}

} // namespace ChartAcquisition
