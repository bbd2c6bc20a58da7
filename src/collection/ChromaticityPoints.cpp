#include "collection/ChromaticityPoints.h"

#include "collection/ColorValues.h"

#include "specimen/Specimen.h"
#include "common/ParallelFor.h"
#include "common/ShownText.h"

#include <vector>

G2DGroup ChromaticityGroup(const std::vector<const Specimen*>& selected, bool relative)
{
    // Each value computed as it is asked for, none kept; side by side where
    // many are left, each point still added in the selection's order.
    CompleteRowValues(selected);
    struct Place {
        bool Shown = false;
        double X = 0, Y = 0;
        Color Fill;
    };
    std::vector<Place> places(selected.size());
    const auto work = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const Specimen* s = selected[i];
            if (!s || !(s->Type == SpectrumType::Reflective || s->Type == SpectrumType::Transmissive || relative)
                || !HasColourValues(*s) || !HasTristimulusValues(*s))
                continue;
            places[i] = {true, s->ValueOf(&SpecimenValues::astar), s->ValueOf(&SpecimenValues::bstar),
                         s->DisplayColor()};
        }
    };
    if (selected.size() >= 4096 && DeferredColorimetry::AnyPending())
        ParallelFor(selected.size(), 1024, work);
    else
        work(0, selected.size());
    G2DGroup group;
    G2DPoint point;
    point.Size = 10;
    group.Group.reserve(selected.size());
    for (std::size_t i = 0; i < selected.size(); ++i) {
        if (!places[i].Shown)
            continue;
        point.X = places[i].X;
        point.Y = places[i].Y;
        point.FillColor = places[i].Fill;
        point.Name = ShownPart(selected[i]->Id1);
        group.AddPoint(point);
    }
    group.Connect = false;
    return group;
}
