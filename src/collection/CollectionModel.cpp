/*
 * Keeps specimens, the rows that point at them and the viewing conditions in step. A row reaches
 * its specimen through an index into `spec`, so removing, sorting and moving work on rows alone
 * and leave `spec` untouched. A specimen is computed when it is appended, and those with rows are
 * computed again when ChangeConditions finds a difference their values depend on. The two static
 * helpers at the end only fill in a conditions object; what they set counts for a model once that
 * object is its Conditions.
 */
#include "collection/CollectionModel.h"

#include "collection/ViewConditions.h"
#include "colour/ColorModule.h"
#include "common/GrowVector.h"
#include "common/TextCompare.h"
#include "specimen/Specimen.h"
#include "specimen/SpecimenMemory.h"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>

// The memory guard counts a row at what its record and the list's view take.
static_assert(sizeof(CollectionRow) <= SpecimenMemory::kListRowBytes / 2);

int64_t CollectionModel::SpecIndex(int64_t row) const
{
    // The -1 for a missing row is itself outside the range At accepts, so RowSpecimen gets null
    // for it without a check of its own.
    return row >= 0 && row < RowCount() ? Rows[static_cast<std::size_t>(row)].Index : -1;
}

Specimen* CollectionModel::At(int64_t index) const
{
    return index >= 0 && index < static_cast<int64_t>(spec.size()) ? spec[static_cast<std::size_t>(index)].get()
                                                                    : nullptr;
}

Specimen* CollectionModel::RowSpecimen(int64_t row) const { return At(SpecIndex(row)); }

std::vector<std::shared_ptr<Specimen>> CollectionModel::RowSpecimens() const
{
    std::vector<std::shared_ptr<Specimen>> ordered;
    ordered.reserve(Rows.size());
    // At checks the index before `spec` is read with it, and a null keeps the place of a row
    // without a specimen, so positions still match row numbers.
    for (const CollectionRow& r : Rows)
        ordered.push_back(At(r.Index) ? spec[static_cast<std::size_t>(r.Index)] : nullptr);
    return ordered;
}

int64_t CollectionModel::Append(std::shared_ptr<Specimen> s)
{
    if (!s)
        throw std::invalid_argument("No specimen to add");
    spec.push_back(std::move(s));
    PrepareWeights(Conditions);
    spec.back()->ComputeColorimetry(Conditions);
    // The colorimetry keeps the observer and CIECAM02 inputs; the illuminant code is ours to give.
    spec.back()->IlluminantIndex = Conditions.illuminantindex;
    return static_cast<int64_t>(spec.size()) - 1;
}

int64_t CollectionModel::Add(std::shared_ptr<Specimen> s) { return AddRow(Append(std::move(s))); }

bool CollectionModel::Grow(int64_t n) { return GrowBy(spec, n); }

int64_t CollectionModel::AddRow(int64_t index)
{
    CollectionRow r;
    r.Index = index;
    Rows.push_back(std::move(r));
    return RowCount() - 1;
}

void CollectionModel::RemoveRows(std::vector<int64_t> rows)
{
    // Rows are marked first and dropped in one pass, so the given numbers all mean positions
    // before the removal, and repeats or numbers out of range do no harm: {1, 1, 9} on four rows
    // leaves old rows 0, 2 and 3.
    std::vector<bool> gone(Rows.size(), false);
    for (int64_t r : rows)
        if (r >= 0 && r < RowCount())
            gone[static_cast<std::size_t>(r)] = true;
    std::vector<CollectionRow> staying;
    staying.reserve(Rows.size());
    for (std::size_t r = 0; r < Rows.size(); ++r)
        if (!gone[r])
            staying.push_back(std::move(Rows[r]));
    Rows = std::move(staying);
}

bool CollectionModel::Reorder(const std::vector<int64_t>& order)
{
    if (order.size() != Rows.size())
        return false;
    // The right length with no repeat and nothing out of range proves that every old row appears
    // exactly once. This is settled before a row moves, so a refusal leaves the order as it was.
    std::vector<bool> seen(Rows.size(), false);
    for (int64_t old : order) {
        if (old < 0 || old >= RowCount() || seen[static_cast<std::size_t>(old)])
            return false;
        seen[static_cast<std::size_t>(old)] = true;
    }
    // Moved in place, cycle by cycle: a copy of 100,000 rows would be
    // allocated and faulted in on every sort.
    constexpr int kProbeAhead = 8;
    // After the check every mark in `seen` is true; from here a true mark means the place is still
    // to be filled. With order {2, 0, 1} and rows A, B, C, A is set aside, C goes to 0, B to 2,
    // and A ends the cycle at 1, giving C, A, B.
    for (std::size_t start = 0; start < Rows.size(); ++start) {
        if (!seen[start])
            continue;
        seen[start] = false;
        std::size_t at = start;
        auto from = static_cast<std::size_t>(order[at]);
        if (from == start)
            continue;
        // The first place of the cycle is overwritten first, so its row must be held until the
        // last place falls free.
        CollectionRow first = std::move(Rows[start]);
        // The rows of a cycle lie anywhere: a second walk a few steps ahead
        // asks for them before they are moved.
        std::size_t probe = from;
        for (int k = 0; k < kProbeAhead && probe != start; ++k) {
            probe = static_cast<std::size_t>(order[probe]);
            __builtin_prefetch(&Rows[probe]);
        }
        while (from != start) {
            // Once the probe is back at the start, the rest of the cycle has been asked for. The
            // prefetch is only a hint and has no effect on the resulting order.
            if (probe != start) {
                probe = static_cast<std::size_t>(order[probe]);
                __builtin_prefetch(&Rows[probe]);
            }
            Rows[at] = std::move(Rows[from]);
            seen[from] = false;
            at = from;
            from = static_cast<std::size_t>(order[at]);
        }
        Rows[at] = std::move(first);
    }
    return true;
}

std::vector<int64_t> CollectionModel::ExistingRows(std::vector<int64_t> rows) const
{
    // unique drops only equal neighbours, so the sort must come first. With three rows, {3, 1, 3,
    // -1} comes down to {1}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int64_t r) { return r < 0 || r >= RowCount(); }),
               rows.end());
    return rows;
}

void CollectionModel::MoveRows(std::vector<int64_t> rows, int64_t destination)
{
    rows = ExistingRows(std::move(rows));
    if (rows.empty())
        return;
    destination = std::clamp<int64_t>(destination, 0, RowCount());
    std::vector<bool> moving(Rows.size(), false);
    for (int64_t r : rows)
        moving[static_cast<std::size_t>(r)] = true;
    std::vector<int64_t> order;
    order.reserve(Rows.size());
    // The loop runs one past the last row so that a destination equal to the row count puts the
    // moved rows at the end. Moving rows 1 and 3 of five before 4 gives the order 0, 2, 1, 3, 4.
    for (int64_t r = 0; r <= RowCount(); ++r) {
        if (r == destination)
            order.insert(order.end(), rows.begin(), rows.end());
        if (r < RowCount() && !moving[static_cast<std::size_t>(r)])
            order.push_back(r);
    }
    // ExistingRows left no repeats and nothing out of range, so the order names each row once and
    // Reorder accepts it.
    Reorder(order);
}

std::string CollectionModel::Recalculate(bool spectraAsComputed)
{
    std::string failure;
    if (Rows.empty())
        return failure;
    PrepareWeights(Conditions);
    // Shared by the specimens whose values beyond their rows' wait to be asked for.
    auto conditions = std::make_shared<CollectionConditions>(Conditions);
    // The flag is set on the copy, so it holds for this calculation and does not stay behind in
    // Conditions.
    conditions->SpectraAsComputed = spectraAsComputed;
    for (const CollectionRow& row : Rows) {
        Specimen* s = At(row.Index);
        if (!s)
            continue;
        try {
            // What nobody asked for yet waits to be asked for under the new
            // conditions; what was asked for is shown, or soon will be.
            if (s->ColorimetryPending())
                s->ComputeRowColorimetry(conditions);
            else
                s->ComputeColorimetry(*conditions);
        } catch (const std::exception& e) {
            // Only the first failure is worded, led by the specimen's Id1; later ones are caught
            // and passed over.
            if (failure.empty())
                failure = "\"" + s->Id1 + "\": " + e.what();
        }
    }
    return failure;
}

ConditionsChange CollectionModel::ChangeConditions(CollectionConditions next)
{
    // A reference, not a copy: every comparison has to come before `next` is moved into
    // Conditions, after which `was` would read the new values.
    const CollectionConditions& was = Conditions;
    ConditionsChange c;
    c.Observer = next.observerindex != was.observerindex;
    // The spectrum is compared as well as the index, because another custom light can come into
    // force while the index stays at 30.
    c.Illuminant = next.illuminantindex != was.illuminantindex || next.CurrentIlluminant != was.CurrentIlluminant;
    c.CustomIlluminant =
        next.CustomIlluminant != was.CustomIlluminant || next.CustomIlluminantDefined != was.CustomIlluminantDefined;
    c.Units = next.LightUnits != was.LightUnits || next.MonitorUnits != was.MonitorUnits;
    c.Appearance = next.LuminanceAmbient != was.LuminanceAmbient || next.Ccoef != was.Ccoef ||
                   next.ChromInductFactor != was.ChromInductFactor || next.DegreeOfAdapt != was.DegreeOfAdapt;
    c.Relative = next.RelCalculate != was.RelCalculate || next.RelSpec != was.RelSpec ||
                 next.RelRefCalculate != was.RelRefCalculate || next.RelRefSpec != was.RelRefSpec;
    // A name that differs only in spelling ("Colormatch") converts the same.
    const bool conversion = next.minvgamma != was.minvgamma || next.compand != was.compand ||
                            !(next.matXYZtoRGB == was.matXYZtoRGB);
    // A new name with the same matrix, gamma and companding is reported as a change of space but
    // causes no recalculation.
    c.RGBSpace = conversion || next.RGBspace != was.RGBspace;
    Conditions = std::move(next);
    if (c.Illuminant)
        for (const CollectionRow& row : Rows)
            if (Specimen* s = At(row.Index))
                s->IlluminantIndex = Conditions.illuminantindex;
    // The units only change how values are shown; a custom light only
    // counts once "Custom" puts it in force, which changes the illuminant.
    if (c.Observer || c.Illuminant || c.Appearance || c.Relative || conversion) {
        // True is right here because only conditions changed, not the specimens' spectra.
        c.Failure = Recalculate(true);
        c.Recalculated = true;
    }
    return c;
}

void CollectionModel::PutIlluminantInForce(CollectionConditions& c)
{
    // Zeros go in first, so an unknown code, or a source shorter than the grid, leaves no values
    // of the previous illuminant behind.
    c.CurrentIlluminant.assign(Specimen::kGridSize, 0.0);
    if (c.illuminantindex == 30 && c.CustomIlluminantDefined && c.CustomIlluminant) {
        const Spectrum1nm::Values grid = c.CustomIlluminant->Data1nm.Read();
        std::copy_n(grid.begin(), std::min(grid.size(), Specimen::kGridSize), c.CurrentIlluminant.begin());
        return;
    }
    // Code 30 without a defined custom light also gets this far and leaves with zeros, even if the
    // table has a row of that number.
    if (c.illuminantindex < 0 || static_cast<std::size_t>(c.illuminantindex) >= ColorModule::gcillum.rows() ||
        c.illuminantindex >= 30)
        return;
    const auto row = static_cast<std::size_t>(c.illuminantindex);
    for (std::size_t i = 0; i < Specimen::kGridSize && i < ColorModule::gcillum.cols(); ++i)
        c.CurrentIlluminant[i] = ColorModule::gcillum.at(row, i);
}

void CollectionModel::SetRGBSpace(CollectionConditions& c, const std::string& name, double xr, double yr, double xg,
                                  double yg, double xb, double yb, double xw, double yw, double gamma)
{
    Array2D<double> matrix(3, 3);
    double inverse = 0;
    ColorModule::CreateXYZtoRGBMatrix(name, xr, yr, xg, yg, xb, yb, xw, yw, gamma, matrix, inverse);
    c.RGBspace = name;
    c.matXYZtoRGB = matrix;
    c.minvgamma = inverse;
    // An inverse gamma of 0.5 gives a gamma of 2; zero gives 0 instead of a division by zero.
    c.mgamma = inverse != 0 ? 1.0 / inverse : 0;
    // Reset first, so changing from sRGB to a space with no companding code of its own does not
    // keep the 1.
    c.compand = 0;
    if (EqualsIgnoringCase(c.RGBspace, "sRGB"))
        c.compand = 1;
    else if (EqualsIgnoringCase(c.RGBspace, "eciRGB v2"))
        c.compand = 2;
}
