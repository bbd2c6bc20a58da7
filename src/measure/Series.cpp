/*
 * Gathers the repeated readings of one specimen into running totals per wavelength and turns them
 * into stored statistics, a relative transmittance and a finished record. Readings go in through
 * Add; Store or StoreRelative then writes the statistics to a Specimen, and FillSpecimen supplies
 * its metadata separately. StoreRelative also needs a measured reference in the session, which
 * Store does not.
 */
#include "measure/Series.h"

#include "common/NumberFormat.h"
#include "common/TextCompare.h"
#include "instruments/InstrumentSession.h"
#include "specimen/SpecModule.h"
#include "specimen/Specimen.h"

#include <algorithm>
#include <stdexcept>

Series::Series(int64_t points) { Reset(points); }

void Series::Reset(int64_t points)
{
    // The check comes before any assignment, so a refused size leaves the earlier readings and
    // totals intact.
    if (points < 1 || points > kMaxPoints)
        throw std::out_of_range("a reading has 1 to 3001 values");
    points_ = points;
    const auto n = static_cast<std::size_t>(points);
    sum_.assign(n, 0.0);
    sumSq_.assign(n, 0.0);
    min_.assign(n, 0.0);
    max_.assign(n, 0.0);
    count_ = 0;
}

void Series::Clear() { Reset(points_); }

std::size_t Series::Index(int64_t j) const
{
    // The range is tested while j is still signed: -1 would turn into a huge index after the cast.
    // With 36 points, 35 is the last index accepted.
    if (j < 0 || j >= points_)
        throw std::out_of_range("no such wavelength in the series");
    return static_cast<std::size_t>(j);
}

void Series::Add(const std::vector<double>& values)
{
    // A longer reading is accepted and its surplus values are ignored.
    if (static_cast<int64_t>(values.size()) < points_)
        throw std::out_of_range("a reading is shorter than the series");
    // The zeros that Reset puts in min_ and max_ are no readings, so the first reading replaces
    // them. Otherwise readings of 0.4 and 0.6 would keep a minimum of 0.
    const bool first = count_ == 0;
    for (std::size_t j = 0; j < sum_.size(); ++j) {
        const double x = values[j];
        sum_[j] += x;
        sumSq_[j] += x * x;
        min_[j] = first ? x : std::min(min_[j], x);
        max_[j] = first ? x : std::max(max_[j], x);
    }
    ++count_;
}

double Series::Mean(int64_t j) const
{
    const std::size_t i = Index(j);
    return count_ > 0 ? sum_[i] / static_cast<double>(count_) : 0.0;
}

double Series::StdDev(int64_t j) const
{
    const std::size_t i = Index(j);
    // The totals are enough, no single reading is kept: 1, 2 and 3 leave a sum of 6 and squares of
    // 14, and (14 - 36/3) / 2 gives a variance of 1.
    return SpecModule::SampleStdDev(sum_[i], sumSq_[i], count_);
}

void Series::Store(Specimen& s) const
{
    for (int64_t j = 0; j < points_; ++j) {
        const auto i = static_cast<std::size_t>(j);
        s.DataOriginal[i] = Mean(j);
        s.DataMin[i] = min_[i];
        s.DataMax[i] = max_[i];
        s.DataStdDev[i] = StdDev(j);
    }
}

// --- Relative transmittance ---

bool RelativeReferenceReady(const InstrumentSession& session, std::string& message)
{
    // Both the flag and the pointer must be set, because StoreRelative dereferences RelSpecimen on
    // the strength of this answer.
    if (session.RelSpecDefined && session.RelSpecimen)
        return true;
    message = kNoLightBoxReference;
    return false;
}

bool ReferenceUsable(double refMean, double refStdDev, double threshold)
{
    // A dark or unmeasured reference gives no quotient at all.
    if (refMean <= 0.0)
        return false;
    // A noisy reference wavelength is unusable; a deviation of 0 passes.
    if (refStdDev > 0.0 && refMean / refStdDev < 5.0)
        return false;
    return threshold <= refMean;
}

double RelativeTransmittance(double sum, int64_t n, double refMean, double refStdDev, double threshold)
{
    if (n < 1 || !ReferenceUsable(refMean, refStdDev, threshold))
        return 0.0;
    // With a sum of 1.2 over 3 readings and a reference mean of 0.8 this is 1.2 / 2.4 = 0.5; a sum
    // of 3 would give 1.25 and is held at 1.
    return std::min(sum / (refMean * static_cast<double>(n)), 1.0);
}

bool StoreRelative(const Series& series, const InstrumentSession& session, Specimen& s, std::string& message)
{
    if (!RelativeReferenceReady(session, message))
        return false;
    // Store goes first because it puts raw means into DataOriginal, which the loop then replaces.
    // The specimen must not be the reference itself, whose means are read afterwards.
    series.Store(s);
    const Specimen& ref = *session.RelSpecimen;
    for (int64_t j = 0; j < series.Points(); ++j) {
        const auto i = static_cast<std::size_t>(j);
        s.DataOriginal[i] = RelativeTransmittance(series.Sum(j), series.Count(), ref.DataOriginal[i],
                                                  ref.DataStdDev[i], session.RelSpecimenThreshold);
    }
    return true;
}

// --- The completed record ---

void FillSpecimen(Specimen& s, const MeasureFields& f, const InstrumentSession& session, bool withSerialNumber,
                  const SpectralGrid& grid, const std::string& acquireDate)
{
    s.Id1 = f.Identifier1;
    s.Id2 = f.Identifier2;
    s.Id3 = f.Identifier3;
    s.Material = f.Material;
    s.Manufacturer = f.Manufacturer;
    s.Model = f.Model;
    s.SerialNumber = f.SerialNum;
    s.ProductionDate = EqualsIgnoringCase(f.ProdDate, "YYYY-MM-DD") ? std::string() : f.ProdDate;
    s.Surface = f.Surface;
    s.Originator = f.Originator;
    s.Note = f.InfoNotes;
    s.Instrument = session.InstrumentName;
    if (withSerialNumber)
        s.InstrSerNum = session.InstrumentSerialNumber;
    s.Type = f.Type;
    const MeasuringConditions conditions = ConditionsFor(session, f.Type);
    s.Filter = conditions.InstrumentFilter;
    s.Geometry = conditions.InstrumentGeometry;
    s.Aperture = conditions.InstrumentAperture;
    s.Reference = "Absolute";
    s.InstrIlluminant = conditions.InstrumentIlluminant;
    s.Backing = f.Backing;
    // The count comes from the field's text, not from a Series.
    s.NMeasurements = TruncateToInt64(ValLocal(f.NMeasure));
    s.AcquireNote = f.AcquireNotes;
    s.DataStart = grid.Start;
    s.DataEnd = grid.End;
    s.DataInc = grid.Inc;
    s.NumData = grid.NumData;
    s.AcquireDate = acquireDate;
}

int64_t NextIdNum(int64_t idNum, const std::string& incrementText)
{
    // Truncating after the sum matters for negative steps: 10 and "-2.5" give 7, not 8.
    return TruncateToInt64(static_cast<double>(idNum) + ValLocal(incrementText));
}
