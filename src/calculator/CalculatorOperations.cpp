#include "calculator/CalculatorOperations.h"

#include "specimen/GridPieces.h"
#include "specimen/Specimen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace Calculator {

namespace {

constexpr std::size_t kGrid = Specimen::kGridSize;
constexpr double kDivisorFloor = 1e-08;

// A new result on the 380..780 nm grid with its type, date and count.
std::shared_ptr<Specimen> NewResult(int64_t type, const std::string& date, int64_t measurements)
{
    auto r = std::make_shared<Specimen>();
    r->Type = type;
    r->DataStart = 380;
    r->DataEnd = 780;
    r->DataInc = 1;
    r->NumData = static_cast<int64_t>(kGrid);
    r->NMeasurements = measurements;
    r->AcquireDate = date;
    return r;
}

// Builds the 1 nm data of a filled result; null with a message when a sample
// is not finite, so no infinity or NaN reaches a collection.
std::shared_ptr<Specimen> Finish(std::shared_ptr<Specimen> r, std::string& message)
{
    for (std::size_t i = 0; i < kGrid; ++i)
        if (!std::isfinite(r->DataOriginal[i])) {
            message = "** Error ** The result \"" + r->Id1 + "\" has a value at " + std::to_string(380 + i) +
                      " nm too large to hold. The calculation stopped there.";
            return nullptr;
        }
    r->Init1nmData();
    return r;
}

// Every operand present; names the first gap.
bool AllPresent(const std::vector<SpecimenList>& lists, std::string& message)
{
    for (std::size_t l = 0; l < lists.size(); ++l)
        for (std::size_t r = 0; r < lists[l].size(); ++r)
            if (!lists[l][r]) {
                message = "** Error ** Row " + std::to_string(r) + " of List " + std::to_string(l + 1) +
                          " holds no specimen.";
                return false;
            }
    return true;
}

// Grids a calculation holds at most (13 MB): a list up to this long is
// made once however often it is looked at; a longer one is made again, a
// piece at a time, at each look.
constexpr std::size_t kMostKept = 4096;

// The grids of `list` read through pieces made on the pool; `list` must
// stay where it is while the reader lives.
std::shared_ptr<GridPieces::Reader> ReaderOf(const SpecimenList& list, std::size_t whole = GridPieces::kPiece,
                                             GridPieces::Reader::Ahead ahead = GridPieces::Reader::Ahead::No)
{
    return std::make_shared<GridPieces::Reader>(
        list.size(), [&list](std::size_t k) { return &list[k]->Data1nm; }, whole, ahead);
}

// Statistics at each grid index.
struct Statistics {
    std::vector<double> Mean = std::vector<double>(kGrid), Min = Mean, Max = Mean, StdDev = Mean;

    // Into the result's four arrays (on one thread: they take room as written).
    void Store(Specimen& r) const
    {
        for (std::size_t i = 0; i < kGrid; ++i) {
            r.DataOriginal[i] = Mean[i];
            r.DataMin[i] = Min[i];
            r.DataMax[i] = Max[i];
            r.DataStdDev[i] = StdDev[i];
        }
    }
};

// Mean, minimum, maximum and sample standard deviation of `count` operands'
// spectra (grid(o): operand o's values) at grid indexes from .. to - 1. The
// deviations are taken from the mean, so rounding cannot make a variance
// negative; a single operand has a deviation of 0.
template <class Grid>
void FillStatistics(std::size_t count, Grid&& grid, std::size_t from, std::size_t to, Statistics& r)
{
    // Specimen by specimen, every wavelength at once: each spectrum is read
    // straight through, and each wavelength still adds its operands in list
    // order, so the sums are the same to the last bit whatever range of
    // wavelengths a call takes. The deviations need the mean first, so the
    // operands are looked at twice.
    const auto k = static_cast<double>(count);
    std::vector<double> sum(kGrid, 0.0), lo(kGrid), hi(kGrid), squares(kGrid, 0.0), mean(kGrid);
    for (std::size_t o = 0; o < count; ++o) {
        const std::span<const double, kGrid> x = grid(o);
        if (o == 0) {
            std::copy(x.begin() + from, x.begin() + to, lo.begin() + from);
            std::copy(x.begin() + from, x.begin() + to, hi.begin() + from);
        }
        for (std::size_t i = from; i < to; ++i) {
            sum[i] += x[i];
            lo[i] = std::min(lo[i], x[i]);
            hi[i] = std::max(hi[i], x[i]);
        }
    }
    for (std::size_t i = from; i < to; ++i)
        mean[i] = sum[i] / k;
    for (std::size_t o = 0; o < count; ++o) {
        const std::span<const double, kGrid> x = grid(o);
        for (std::size_t i = from; i < to; ++i) {
            const double d = x[i] - mean[i];
            squares[i] += d * d;
        }
    }
    for (std::size_t i = from; i < to; ++i) {
        r.Mean[i] = mean[i];
        r.Min[i] = lo[i];
        r.Max[i] = hi[i];
        r.StdDev[i] = count > 1 ? std::sqrt(std::max(0.0, squares[i] / (k - 1))) : 0.0;
    }
}

char Symbol(Operation op)
{
    switch (op) {
    case Operation::Add: return '+';
    case Operation::Subtract: return '-';
    case Operation::Multiply: return '*';
    case Operation::Divide: return '/';
    }
    return '?';
}

// `lists`: how many lists the operation combines; two lists floor small
// divisors, three and four take them as they are.
double Apply(Operation op, double a, double b, std::size_t lists)
{
    switch (op) {
    case Operation::Add: return a + b;
    case Operation::Subtract: return a - b;
    case Operation::Multiply: return a * b;
    case Operation::Divide: return a / (lists == 2 ? FlooredDivisor(b) : SafeDivisor(b));
    }
    return 0;
}

} // namespace

bool OperationFromText(std::string_view text, Operation& op)
{
    static constexpr std::pair<std::string_view, Operation> rows[] = {
        {"Add", Operation::Add}, {"Subtract", Operation::Subtract},
        {"Multiply", Operation::Multiply}, {"Divide", Operation::Divide}};
    for (const auto& [name, value] : rows)
        if (text == name) {
            op = value;
            return true;
        }
    return false;
}

bool NormReferenceFromText(std::string_view text, NormReference& ref)
{
    if (text == "Maximum")
        ref = NormReference::Maximum;
    else if (text == "560 nm")
        ref = NormReference::At560;
    else if (text == "Wavelength")
        ref = NormReference::Wavelength;
    else
        return false;
    return true;
}

double FlooredDivisor(double b)
{
    if (std::isnan(b) || std::fabs(b) <= kDivisorFloor)
        return b < 0 ? -kDivisorFloor : kDivisorFloor;
    return b;
}

double SafeDivisor(double b)
{
    // Only what would put an infinity or NaN into the result is replaced.
    if (std::isnan(b) || b == 0.0)
        return kDivisorFloor;
    return b;
}

bool PlanAverage(const SpecimenList& list1, const std::string& date, Plan& plan, std::string& message)
{
    if (list1.empty()) {
        message = "List 1 holds no specimen to average.";
        return false;
    }
    if (!AllPresent({list1}, message))
        return false;
    const int64_t type = list1.front()->Type;
    for (std::size_t r = 1; r < list1.size(); ++r)
        if (list1[r]->Type != type) {
            message = "Only specimens of one type can be averaged: \"" + list1[r]->Id1 + "\" in row " +
                      std::to_string(r + 1) + " of List 1 is of another type than \"" + list1.front()->Id1 +
                      "\". Nothing was averaged.";
            return false;
        }
    plan = Plan{};
    plan.Count = 1;
    plan.Make = [list1, date, type](int64_t, std::string& msg) {
        auto r = NewResult(type, date, static_cast<int64_t>(list1.size()));
        const std::size_t count = list1.size();
        Statistics statistics;
        if (count <= kMostKept) {
            // All grids made at once on the pool, then read straight through
            // on this thread: split by wavelength, each thread read a few
            // values of every grid, far slower than one pass over them all.
            const auto grids = ReaderOf(list1, kMostKept);
            const std::span<const double> all = grids->All();
            const auto grid = [&](std::size_t o) { return std::span<const double, kGrid>(all.data() + o * kGrid, kGrid); };
            FillStatistics(count, grid, 0, kGrid, statistics);
        } else {
            // Read through in one go: the next piece is made while one is summed.
            const auto grids = ReaderOf(list1, kMostKept, GridPieces::Reader::Ahead::Next);
            FillStatistics(count, [&](std::size_t o) { return grids->At(o); }, 0, kGrid, statistics);
        }
        statistics.Store(*r);
        r->Id1 = "List1 Average";
        return Finish(std::move(r), msg);
    };
    return true;
}

bool PlanNormalize(const SpecimenList& list1, NormReference ref, double wavelength, const std::string& valueText,
                   const std::string& date, Plan& plan, std::string& message)
{
    if (!AllPresent({list1}, message))
        return false;
    std::size_t at = 0;
    std::string suffix;
    switch (ref) {
    case NormReference::Maximum: suffix = " norm. by max."; break;
    case NormReference::At560: suffix = " norm. by 560"; at = 180; break;
    case NormReference::Wavelength:
        if (!(wavelength >= 380 && wavelength <= 780)) {
            message = "The wavelength must be between 380 and 780 nm, inclusive.";
            return false;
        }
        at = static_cast<std::size_t>(wavelength - 380);
        suffix = " norm. by " + valueText;
        break;
    }
    // The largest signed sample, not the largest magnitude; each worked out
    // once, from the grid the result is then made of.
    const auto operands = std::make_shared<SpecimenList>(list1);
    const auto grids = ReaderOf(*operands, kMostKept);
    const auto divisors = std::make_shared<std::vector<double>>(list1.size());
    for (std::size_t r = 0; r < list1.size(); ++r) {
        const GridPieces::Values x = grids->At(r);
        const double d = ref == NormReference::Maximum ? *std::max_element(x.begin(), x.end()) : x[at];
        (*divisors)[r] = d;
        if (d == 0 || !std::isfinite(d)) {
            message = "\"" + list1[r]->Id1 + "\" in row " + std::to_string(r + 1) + " of List 1 cannot be normalised: " +
                      (ref == NormReference::Maximum ? std::string("its maximum") : "its value at " +
                       std::to_string(380 + at) + " nm") + " is " + (d == 0 ? "zero" : "not a number") +
                      ". Nothing was normalised.";
            return false;
        }
    }
    plan = Plan{};
    plan.Count = static_cast<int64_t>(list1.size());
    plan.Make = [operands, date, suffix, grids, divisors](int64_t k, std::string& msg) {
        const auto row = static_cast<std::size_t>(k);
        const Specimen& s = *(*operands)[row];
        auto r = NewResult(s.Type, date, 1);
        const double d = (*divisors)[row];
        const GridPieces::Values x = grids->At(row);
        for (std::size_t i = 0; i < kGrid; ++i)
            r->DataOriginal[i] = x[i] / d;
        r->Id1 = s.Id1 + suffix;
        return Finish(std::move(r), msg);
    };
    return true;
}

bool PlanScale(const SpecimenList& list1, double factor, const std::string& valueText, const std::string& date,
               Plan& plan, std::string& message)
{
    if (!(factor > 0) || !std::isfinite(factor)) {
        message = "The scale factor must be greater than zero.";
        return false;
    }
    if (!AllPresent({list1}, message))
        return false;
    plan = Plan{};
    plan.Count = static_cast<int64_t>(list1.size());
    const auto operands = std::make_shared<SpecimenList>(list1);
    const auto grids = ReaderOf(*operands);
    plan.Make = [operands, grids, date, factor, valueText](int64_t k, std::string& msg) {
        const auto row = static_cast<std::size_t>(k);
        const Specimen& s = *(*operands)[row];
        auto r = NewResult(s.Type, date, 1);
        const GridPieces::Values x = grids->At(row);
        for (std::size_t i = 0; i < kGrid; ++i)
            r->DataOriginal[i] = x[i] * factor;
        r->Id1 = s.Id1 + " scaled by " + valueText;
        return Finish(std::move(r), msg);
    };
    return true;
}

bool PlanRowAverage(const std::vector<SpecimenList>& lists, const std::string& date, Plan& plan,
                    std::string& message)
{
    if (lists.size() < 2 || lists.size() > 4 || lists.front().empty()) {
        message = "List 1 holds no specimen to average.";
        return false;
    }
    if (!AllPresent(lists, message))
        return false;
    std::size_t n = lists.front().size();
    for (const auto& l : lists)
        n = std::min(n, l.size());
    const int64_t type = lists.front().front()->Type;
    std::size_t rows = 0;
    std::string stop;
    for (; rows < n; ++rows) {
        const bool same = std::all_of(lists.begin(), lists.end(),
                                      [&](const SpecimenList& l) { return l[rows]->Type == type; });
        if (!same) {
            stop = "Processing stopped due to a type mismatch at row " + std::to_string(rows);
            break;
        }
    }
    plan = Plan{};
    plan.Count = static_cast<int64_t>(rows);
    plan.StopMessage = stop;
    // Each list's rows up to the last one averaged, read a piece at a time.
    const auto operands = std::make_shared<std::vector<SpecimenList>>();
    operands->reserve(lists.size());  // each reader reads its list where it lies
    std::vector<std::shared_ptr<GridPieces::Reader>> grids;
    for (const auto& l : lists) {
        operands->emplace_back(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(rows));
        grids.push_back(ReaderOf(operands->back()));
    }
    plan.Make = [operands, grids, date, type](int64_t k, std::string& msg) {
        const auto row = static_cast<std::size_t>(k);
        auto r = NewResult(type, date, static_cast<int64_t>(grids.size()));
        Statistics statistics;
        FillStatistics(grids.size(), [&](std::size_t o) { return grids[o]->At(row); }, 0, kGrid, statistics);
        statistics.Store(*r);
        r->Id1 = operands->front()[row]->Id1 + " averaged";
        return Finish(std::move(r), msg);
    };
    return true;
}

bool PlanArithmetic(Operation op, const std::vector<SpecimenList>& lists, const std::string& date, Plan& plan,
                    std::string& message)
{
    if (lists.size() < 2 || lists.size() > 4) {
        message = "** Error ** Arithmetic takes two to four lists.";
        return false;
    }
    if (!AllPresent(lists, message))
        return false;
    int64_t count = 1;
    for (const auto& l : lists) {
        const auto size = static_cast<int64_t>(l.size());
        if (size != 0 && count > std::numeric_limits<int64_t>::max() / size) {
            message = "** Error ** The lists give too many combinations to calculate.";
            return false;
        }
        count *= size;
    }
    plan = Plan{};
    plan.Count = count;
    // An inner list comes round again for every operand of the lists
    // outside it: short lists are kept whole, so each grid is made once.
    const auto kept = std::make_shared<std::vector<SpecimenList>>(lists);
    std::vector<std::shared_ptr<GridPieces::Reader>> readers;
    for (const auto& l : *kept)
        readers.push_back(ReaderOf(l, kMostKept / kept->size()));
    plan.Make = [kept, readers, date, op](int64_t k, std::string& msg) {
        const std::vector<SpecimenList>& lists = *kept;
        // Mixed-radix digits of k, the last list varying fastest.
        std::vector<const Specimen*> operands(lists.size());
        std::vector<GridPieces::Values> grids;
        grids.reserve(lists.size());
        std::vector<std::size_t> rows(lists.size());
        for (std::size_t l = lists.size(); l-- > 0;) {
            const auto size = static_cast<int64_t>(lists[l].size());
            rows[l] = static_cast<std::size_t>(k % size);
            operands[l] = lists[l][rows[l]].get();
            k /= size;
        }
        for (std::size_t l = 0; l < lists.size(); ++l)
            grids.push_back(readers[l]->At(rows[l]));
        auto r = NewResult(operands.front()->Type, date, 1);
        for (std::size_t i = 0; i < kGrid; ++i) {
            double v = grids.front()[i];
            for (std::size_t l = 1; l < operands.size(); ++l)
                v = Apply(op, v, grids[l][i], operands.size());
            r->DataOriginal[i] = v;
        }
        std::string name = operands.front()->Id1;
        for (std::size_t l = 1; l < operands.size(); ++l)
            name += Symbol(op) + operands[l]->Id1;
        r->Id1 = name;
        return Finish(std::move(r), msg);
    };
    return true;
}

} // namespace Calculator
