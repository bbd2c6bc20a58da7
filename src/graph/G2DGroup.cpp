#include "graph/G2DGroup.h"

void G2DGroup::AddPoint(const G2DPoint& point)
{
    Group.push_back(point);
}

void G2DGroup::DeleteAllPoints()
{
    Group.clear();
}
