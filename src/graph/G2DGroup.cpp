/*
 * Holds the curves and points of a graph so that large arrays are shared rather than copied. A
 * CurveArray reads either from a stored vector or from a maker that computes its values on demand,
 * and G2DGroupList shares its groups between copies until one of them is changed. SameDrawing
 * compares two lists by content, trying the cheap identity checks before it reads any samples.
 */
#include "graph/G2DGroup.h"

#include "specimen/SpecModule.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

class KeptCurve final : public CurveMaker {
public:
    explicit KeptCurve(std::shared_ptr<const std::vector<double>> values) : values_(std::move(values)) {}
    std::size_t size() const override { return values_->size(); }
    const double* Kept() const override { return values_->data(); }
    // The room passed in must hold at least size() values.
    void Make(std::span<double> out) const override { std::copy(values_->begin(), values_->end(), out.begin()); }

private:
    std::shared_ptr<const std::vector<double>> values_;
};

// The logarithms of a made curve's values, taken when they are read.
class LogarithmicCurve final : public CurveMaker {
public:
    explicit LogarithmicCurve(std::shared_ptr<const CurveMaker> of) : of_(std::move(of)) {}
    std::size_t size() const override { return of_->size(); }
    void Make(std::span<double> out) const override
    {
        // The logarithms replace the values in the caller's room, so no second buffer is needed.
        of_->Make(out);
        for (double& v : out)
            v = SpecModule::Log10(v);
    }

private:
    std::shared_ptr<const CurveMaker> of_;
};

} // namespace

// A null vector leaves the array without a maker, which reads as empty.
CurveArray::CurveArray(std::shared_ptr<const std::vector<double>> kept)
{
    if (kept)
        values_ = std::make_shared<const KeptCurve>(std::move(kept));
}

// The result points either into the stored vector or into room, so it is valid only while both
// this curve's values and room live and stay unchanged.
std::span<const double> CurveArray::Read(std::vector<double>& room) const
{
    if (!values_)
        return {};
    if (const double* kept = values_->Kept())
        return {kept, values_->size()};
    room.resize(values_->size());
    values_->Make(room);
    return room;
}

double CurveArray::at(std::size_t i) const
{
    // A made curve is computed in full for this one value, so loops should call Read once instead.
    std::vector<double> room;
    const std::span<const double> values = Read(room);
    if (i >= values.size())
        throw std::out_of_range("CurveArray: index beyond the curve");
    return values[i];
}

// A stored curve gets its logarithms at once, in a new vector; a made one is only wrapped, and its
// logarithms are computed again at each read.
CurveArray CurveArray::Logarithms() const
{
    if (!values_)
        return {};
    if (const double* kept = values_->Kept()) {
        auto out = std::make_shared<std::vector<double>>(kept, kept + values_->size());
        for (double& x : *out)
            x = SpecModule::Log10(x);
        return CurveArray(std::shared_ptr<const std::vector<double>>(std::move(out)));
    }
    return CurveArray(std::shared_ptr<const CurveMaker>(std::make_shared<const LogarithmicCurve>(values_)));
}

void G2DGroup::AddPoint(const G2DPoint& point)
{
    Group.push_back(point);
}

// Drops the curve along with the points, whereas SetCurve leaves the points alone.
void G2DGroup::DeleteAllPoints()
{
    Group.clear();
    CurveX.reset();
    CurveY = CurveArray();
}

void G2DGroup::SetCurve(std::shared_ptr<const std::vector<double>> x, CurveArray y)
{
    CurveX = std::move(x);
    CurveY = std::move(y);
}

// Must be called before any change to the groups: it gives this list its own copy when others
// share the array. References and iterators taken earlier may then belong to the shared one.
std::vector<G2DGroup>& G2DGroupList::Own()
{
    // Every share lives on the window's thread (drawing threads read the
    // array through a share held there), so the count is exact here.
    if (groups_.use_count() > 1)
        groups_ = std::make_shared<std::vector<G2DGroup>>(*groups_);
    return *groups_;
}

G2DGroupList::iterator G2DGroupList::erase(const_iterator at)
{
    // The position is taken as an index first, because Own may switch to a new array in which the
    // iterator means nothing.
    const auto i = at - groups_->cbegin();
    std::vector<G2DGroup>& own = Own();
    return own.erase(own.cbegin() + i);
}

void G2DGroupList::clear()
{
    // A shared array is left to its other holders and replaced by an empty one, which spares the
    // copy Own would make.
    if (groups_.use_count() > 1)
        groups_ = std::make_shared<std::vector<G2DGroup>>();
    else
        groups_->clear();
}

namespace {

using Samples = std::shared_ptr<const std::vector<double>>;

bool SameValues(std::span<const double> a, std::span<const double> b)
{
    if (a.size() != b.size())
        return false;
    // Compares bits, not numbers: a NaN matches the same NaN, while 0.0 and -0.0 differ. Empty
    // spans skip memcmp, as their data may be null.
    return a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

bool SameSamples(const Samples& a, const Samples& b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return SameValues(*a, *b);
}

bool SameSamples(const CurveArray& a, const CurveArray& b)
{
    if (a == b)
        return true;
    // Sizes are compared before reading, so made curves of different lengths are not computed.
    if (!a || !b || a.size() != b.size())
        return false;
    std::vector<double> roomA, roomB;
    return SameValues(a.Read(roomA), b.Read(roomB));
}

bool SameDrawing(const G2DGroup& a, const G2DGroup& b)
{
    if (a == b)
        return true;
    if (!SameSamples(a.CurveX, b.CurveX) || !SameSamples(a.CurveY, b.CurveY))
        return false;
    // Curves of equal samples held apart: the rest decides.
    G2DGroup shared = b;
    // With a's curves in the copy, separately held but equal arrays no longer affect the
    // comparison below.
    shared.SetCurve(a.CurveX, a.CurveY);
    return a == shared;
}

} // namespace

// Order counts: the same groups in another sequence are a different drawing.
bool SameDrawing(const std::vector<G2DGroup>& a, const std::vector<G2DGroup>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameDrawing(a[i], b[i]))
            return false;
    return true;
}
