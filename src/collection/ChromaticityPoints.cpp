#include "collection/ChromaticityPoints.h"

#include "collection/ColorValues.h"

#include "specimen/Specimen.h"
#include "common/ShownText.h"

G2DGroup ChromaticityGroup(const std::vector<const Specimen*>& selected, bool relative)
{
    // Each value computed as it is asked for, none kept.
    CompleteRowValues(selected);
    G2DGroup group;
    G2DPoint point;
    point.Size = 10;
    group.Group.reserve(selected.size());
    for (const Specimen* s : selected) {
        if (!s || !(s->Type == SpectrumType::Reflective || s->Type == SpectrumType::Transmissive || relative)
            || !HasColourValues(*s) || !HasTristimulusValues(*s))
            continue;
        point.X = s->ValueOf(&SpecimenValues::astar);
        point.Y = s->ValueOf(&SpecimenValues::bstar);
        point.FillColor = s->DisplayColor();
        point.Name = ShownPart(s->Id1);
        group.AddPoint(point);
    }
    group.Connect = false;
    return group;
}
