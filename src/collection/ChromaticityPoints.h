#pragma once
// The data of a collection window's a*b* graph: one point per selected
// specimen at its (a*, b*), filled with its display colour and named after it.
#include "graph/G2DGroup.h"

#include <vector>

class Specimen;

// The group for the selected specimens in list order. Only reflective and
// transmissive specimens have an a*b* point of their own; in relative mode
// every specimen has one; a specimen without samples never. The points are
// not joined.
G2DGroup ChromaticityGroup(const std::vector<const Specimen*>& selected, bool relative);
