/*
 * Builds the graph group in two stages: placeOf works out a specimen's position and colour, and
 * add turns a shown place into a named point. Keeping them apart lets the costly stage run in
 * parallel while the group itself is filled by one thread.
 */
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
    struct Place {
        bool Shown = false;
        double X = 0, Y = 0;
        Color Fill;
    };
    const auto placeOf = [relative](const Specimen* s) {
        // The null test must stay first, since the others dereference s. Relative mode lifts just
        // the type condition; both value checks still apply.
        if (!s || !(s->Type == SpectrumType::Reflective || s->Type == SpectrumType::Transmissive || relative)
            || !HasColourValues(*s) || !HasTristimulusValues(*s))
            return Place{};
        Place place;
        place.Shown = true;
        s->PointValues(place.X, place.Y, place.Fill);
        return place;
    };
    G2DGroup group;
    G2DPoint point;
    point.Size = 10;
    group.Group.reserve(selected.size());
    const auto add = [&](const Place& place, const Specimen* s) {
        if (!place.Shown)
            return;
        point.X = place.X;
        point.Y = place.Y;
        point.FillColor = place.Fill;
        point.Name = ShownPart(s->Id1);
        group.AddPoint(point);
    };
    if (selected.size() >= 4096 && DeferredColorimetry::AnyPending()) {
        std::vector<Place> places(selected.size());
        // Each index writes its own preallocated slot, so the blocks of 1024 need no lock.
        ParallelFor(selected.size(), 1024, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i)
                places[i] = placeOf(selected[i]);
        });
        for (std::size_t i = 0; i < selected.size(); ++i)
            add(places[i], selected[i]);
    } else {
        CompleteRowValues(selected);
        for (const Specimen* s : selected)
            add(placeOf(s), s);
    }
    group.Connect = false;
    return group;
}
