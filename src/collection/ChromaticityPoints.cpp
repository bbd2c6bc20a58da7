#include "collection/ChromaticityPoints.h"

#include "collection/ColorValues.h"

#include "specimen/Specimen.h"
#include "common/ShownText.h"

G2DGroup ChromaticityGroup(const std::vector<const Specimen*>& selected, bool relative)
{
    CompleteColorimetry(selected);
    G2DGroup group;
    G2DPoint point;
    point.Size = 10;
    group.Group.reserve(selected.size());
    for (const Specimen* s : selected) {
        if (!s || !(s->Type == SpectrumType::Reflective || s->Type == SpectrumType::Transmissive || relative)
            || !HasColourValues(*s) || !HasTristimulusValues(*s))
            continue;
        point.X = s->Derived().astar;
        point.Y = s->Derived().bstar;
        point.FillColor = s->SpecColor;
        point.Name = ShownPart(s->Id1);
        group.AddPoint(point);
    }
    group.Connect = false;
    return group;
}
