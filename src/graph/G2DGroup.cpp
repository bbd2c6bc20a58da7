#include "graph/G2DGroup.h"

#include <cstring>
#include <utility>

void G2DGroup::AddPoint(const G2DPoint& point)
{
    Group.push_back(point);
}

void G2DGroup::DeleteAllPoints()
{
    Group.clear();
    CurveX.reset();
    CurveY.reset();
}

void G2DGroup::SetCurve(std::shared_ptr<const std::vector<double>> x, std::shared_ptr<const std::vector<double>> y)
{
    CurveX = std::move(x);
    CurveY = std::move(y);
}

namespace {

using Samples = std::shared_ptr<const std::vector<double>>;

bool SameSamples(const Samples& a, const Samples& b)
{
    if (a == b)
        return true;
    if (!a || !b || a->size() != b->size())
        return false;
    return a->empty() || std::memcmp(a->data(), b->data(), a->size() * sizeof(double)) == 0;
}

bool SameDrawing(const G2DGroup& a, const G2DGroup& b)
{
    if (a == b)
        return true;
    if (!SameSamples(a.CurveX, b.CurveX) || !SameSamples(a.CurveY, b.CurveY))
        return false;
    // Curves of equal samples held apart: the rest decides.
    G2DGroup shared = b;
    shared.SetCurve(a.CurveX, a.CurveY);
    return a == shared;
}

} // namespace

bool SameDrawing(const std::vector<G2DGroup>& a, const std::vector<G2DGroup>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameDrawing(a[i], b[i]))
            return false;
    return true;
}
