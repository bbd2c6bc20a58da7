#include "calculator/CalculatorOperations.h"

#include "common/BinaryIO.h"
#include "common/Dispatch.h"
#include "common/NumberFormat.h"
#include "specimen/GridPieces.h"
#include "specimen/Specimen.h"

#include <algorithm>
#include <array>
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

// The first grid index of `x` whose value a document could not store, or
// kGrid where there is none.
template <class Values>
std::size_t FirstNotHeld(const Values& x)
{
    for (std::size_t i = 0; i < kGrid; ++i)
        if (!HeldAsSingle(x[i]))
            return i;
    return kGrid;
}

std::string TooLarge(const std::string& name, std::size_t i)
{
    return "** Error ** The result \"" + name + "\" has a value at " + std::to_string(380 + i) +
           " nm too large to hold.";
}

// Builds the 1 nm data of a filled result; null with a message when a sample
// is one no document can store, so no infinity or NaN reaches a collection
// and its colorimetry, and every result can be saved.
std::shared_ptr<Specimen> Finish(std::shared_ptr<Specimen> r, std::string& message)
{
    if (const std::size_t i = FirstNotHeld(r->DataOriginal); i < kGrid) {
        message = TooLarge(r->Id1, i) + " The calculation stopped there.";
        return nullptr;
    }
    r->Init1nmData();
    return r;
}

// out[i] = f(x[i]) at every grid index, in lanes where the processor has
// them (each lane rounds as one value alone would).
template <class F>
void Each(GridPieces::Values x, std::span<double, kGrid> out, F f)
{
    const auto each = [&] {
        for (std::size_t i = 0; i < kGrid; ++i)
            out[i] = f(x[i]);
    };
    Dispatch::Run<Dispatch::Extension::Avx>(each, each);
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

// How many grids ahead of the one made a reader going through a list asks
// for the samples: a few makings' time covers the wait for memory.
constexpr std::size_t kAhead = 4;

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

    // Into the result's four arrays.
    void Store(Specimen& r) const
    {
        r.DataOriginal.Assign(Mean);
        r.DataMin.Assign(Min);
        r.DataMax.Assign(Max);
        r.DataStdDev.Assign(StdDev);
    }
};

// Operands taken together by the statistics: each running value is loaded
// and stored once for all of them, not once an operand.
constexpr std::size_t kTogether = 4;
using Together = std::array<const double*, kTogether>;

// The operands never alias the sums they are added to: told so, GCC
// vectorises these loops. clang's request of the kind warns wherever it
// cannot be met (as under the sanitizers), so clang is left to judge alone.
#if defined(__clang__)
#define LOOP_INDEPENDENT
#else
#define LOOP_INDEPENDENT _Pragma("GCC ivdep")
#endif

// Operands x[0] .. x[m - 1] into the running sums, minima and maxima, in
// that order at each index. Nothing the operands point at is written here.
template <std::size_t m>
void AddOperands(const Together& x, double* __restrict sum, double* __restrict lo, double* __restrict hi)
{
    const auto add = [&] {
        LOOP_INDEPENDENT
        for (std::size_t i = 0; i < kGrid; ++i) {
            double s = sum[i], l = lo[i], h = hi[i];
            for (std::size_t j = 0; j < m; ++j) {
                s += x[j][i];
                l = std::min(l, x[j][i]);
                h = std::max(h, x[j][i]);
            }
            sum[i] = s;
            lo[i] = l;
            hi[i] = h;
        }
    };
    Dispatch::Run<Dispatch::Extension::Avx>(add, add);
}

// Operands x[0] .. x[m - 1]'s squared deviations from the mean into the
// running squares, in that order at each index.
template <std::size_t m>
void AddSquares(const Together& x, const double* __restrict mean, double* __restrict squares)
{
    const auto add = [&] {
        LOOP_INDEPENDENT
        for (std::size_t i = 0; i < kGrid; ++i) {
            double q = squares[i];
            for (std::size_t j = 0; j < m; ++j) {
                const double d = x[j][i] - mean[i];
                q += d * d;
            }
            squares[i] = q;
        }
    };
    Dispatch::Run<Dispatch::Extension::Avx>(add, add);
}

// Calls add.template operator()<m>() for m, 1 <= m <= kTogether.
template <class Add>
void WithCount(std::size_t m, Add&& add)
{
    switch (m) {
    case 1: add.template operator()<1>(); return;
    case 2: add.template operator()<2>(); return;
    case 3: add.template operator()<3>(); return;
    default: add.template operator()<kTogether>(); return;
    }
}

// Mean, minimum, maximum and sample standard deviation of `count` operands'
// spectra, where first(o) and then second(o) point at operand o's grid. The
// first look at every operand comes before the second at any, and the
// grids of kTogether operands in a row are looked at together: what
// first and second give for them must stay valid together. The deviations
// are taken from the mean, so rounding cannot make a variance negative; a
// single operand has a deviation of 0.
template <class First, class Second>
void FillStatistics(std::size_t count, First&& first, Second&& second, Statistics& r)
{
    // Specimen by specimen, every wavelength at once: each spectrum is read
    // straight through, and each wavelength still adds its operands in list
    // order, so the sums are the same to the last bit in lanes or none. The
    // deviations need the mean first, so the operands are looked at twice.
    const auto k = static_cast<double>(count);
    std::array<double, kGrid> sum{}, lo, hi, squares{}, mean;
    for (std::size_t o = 0; o < count; o += kTogether) {
        const std::size_t m = std::min(kTogether, count - o);
        Together x{};
        for (std::size_t j = 0; j < m; ++j)
            x[j] = first(o + j);
        if (o == 0) {
            std::copy_n(x[0], kGrid, lo.begin());
            std::copy_n(x[0], kGrid, hi.begin());
        }
        WithCount(m, [&]<std::size_t n>() { AddOperands<n>(x, sum.data(), lo.data(), hi.data()); });
    }
    for (std::size_t i = 0; i < kGrid; ++i)
        mean[i] = sum[i] / k;
    for (std::size_t o = 0; o < count; o += kTogether) {
        const std::size_t m = std::min(kTogether, count - o);
        Together x{};
        for (std::size_t j = 0; j < m; ++j)
            x[j] = second(o + j);
        WithCount(m, [&]<std::size_t n>() { AddSquares<n>(x, mean.data(), squares.data()); });
    }
    for (std::size_t i = 0; i < kGrid; ++i) {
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
        // On this thread, grid after grid, each summed while its values
        // are at hand: sharing the making with the pool's threads cost
        // more in waking them than it saved, at a few hundred microseconds
        // a thousand grids.
        const auto made = [&](std::size_t o, double* room) {
            if (o + kAhead < count)
                list1[o + kAhead]->Data1nm.Prefetch();
            list1[o]->Data1nm.ReadInto(std::span<double, kGrid>(room, kGrid));
            return room;
        };
        if (count <= kMostKept) {
            // Kept for the second look.
            const auto kept = std::make_unique_for_overwrite<double[]>(count * kGrid);
            FillStatistics(
                count, [&](std::size_t o) { return made(o, kept.get() + o * kGrid); },
                [&](std::size_t o) { return kept.get() + o * kGrid; }, statistics);
        } else {
            // Made again for the second look rather than held.
            std::array<double, kTogether * kGrid> room;
            const auto again = [&](std::size_t o) { return made(o, room.data() + o % kTogether * kGrid); };
            FillStatistics(count, again, again, statistics);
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
        std::array<double, kGrid> v;
        Each(x, v, [d](double a) { return a / d; });
        if (const std::size_t i = FirstNotHeld(v); i < kGrid) {
            message = TooLarge(list1[r]->Id1 + suffix, i) + " Nothing was normalised.";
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
        std::array<double, kGrid> v;
        Each(x, v, [d](double a) { return a / d; });
        r->DataOriginal.Assign(v);
        r->Id1 = s.Id1 + suffix;
        return Finish(std::move(r), msg);
    };
    return true;
}

bool PlanScale(const SpecimenList& list1, double factor, const std::string& valueText, const std::string& date,
               Plan& plan, std::string& message)
{
    if (!FiniteAbove(factor, 0)) {
        message = "The scale factor must be greater than zero.";
        return false;
    }
    if (!AllPresent({list1}, message))
        return false;
    const auto operands = std::make_shared<SpecimenList>(list1);
    const auto grids = ReaderOf(*operands, kMostKept);
    // Every product is looked at before any is made, so a refused run adds nothing.
    for (std::size_t r = 0; r < list1.size(); ++r) {
        const GridPieces::Values x = grids->At(r);
        std::array<double, kGrid> v;
        Each(x, v, [factor](double a) { return a * factor; });
        if (const std::size_t i = FirstNotHeld(v); i < kGrid) {
            message = TooLarge(list1[r]->Id1 + " scaled by " + valueText, i) + " Nothing was scaled.";
            return false;
        }
    }
    plan = Plan{};
    plan.Count = static_cast<int64_t>(list1.size());
    plan.Make = [operands, grids, date, factor, valueText](int64_t k, std::string& msg) {
        const auto row = static_cast<std::size_t>(k);
        const Specimen& s = *(*operands)[row];
        auto r = NewResult(s.Type, date, 1);
        const GridPieces::Values x = grids->At(row);
        std::array<double, kGrid> v;
        Each(x, v, [factor](double a) { return a * factor; });
        r->DataOriginal.Assign(v);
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
        const auto grid = [&](std::size_t o) { return grids[o]->At(row).data(); };
        FillStatistics(grids.size(), grid, grid, statistics);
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
        std::array<double, kGrid> values;
        for (std::size_t i = 0; i < kGrid; ++i) {
            double v = grids.front()[i];
            for (std::size_t l = 1; l < operands.size(); ++l)
                v = Apply(op, v, grids[l][i], operands.size());
            values[i] = v;
        }
        r->DataOriginal.Assign(values);
        std::string name = operands.front()->Id1;
        for (std::size_t l = 1; l < operands.size(); ++l)
            name += Symbol(op) + operands[l]->Id1;
        r->Id1 = name;
        return Finish(std::move(r), msg);
    };
    return true;
}

} // namespace Calculator
