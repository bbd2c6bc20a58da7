#include "graph/G2DGroup.h"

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
