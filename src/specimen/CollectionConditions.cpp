/*
 * Hands a collection's conditions to its specimens and has their colorimetry computed, at once or
 * partly on demand. The weights that depend on observer and illuminant alone are prepared once and
 * shared between specimens.
 */
#include "specimen/CollectionConditions.h"

#include "colour/Integration.h"
#include "specimen/Specimen.h"

#include <exception>

void PrepareWeights(CollectionConditions& c)
{
    if (c.Weights && ColorModule::WeightsMatch(*c.Weights, c.observerindex, c.CurrentIlluminant))
        return;
    // Conditions they cannot be made of are refused by each specimen's own computation.
    c.Weights = nullptr;
    // Weights are built in a local object and stored only on success, so a throw leaves Weights
    // null, not stale or half filled.
    try {
        auto weights = std::make_shared<ColorModule::IlluminantWeights>();
        ColorModule::MakeIlluminantWeights(c.observerindex, c.CurrentIlluminant, *weights);
        c.Weights = std::move(weights);
    } catch (const std::exception&) {
    }
}

namespace {

void SetConditionFields(Specimen& s, const CollectionConditions& c)
{
    s.observer = c.observerindex;
    s.IlluminantIndex = c.illuminantindex;
    s.CIECAM02La = c.LuminanceAmbient;
    s.CIECAM02ccoef = c.Ccoef;
    s.CIECAM02Nc = c.ChromInductFactor;
    s.CIECAM02F = c.DegreeOfAdapt;
}

} // namespace

void ApplyConditions(Specimen& s, const CollectionConditions& c, const ColorModule::IlluminantWeights* matched)
{
    SetConditionFields(s, c);
    if (matched)
        s.ComputeColorimetry(c, *matched);
    else
        s.ComputeColorimetry(c);
    s.DrawWithSpecColor = c.DrawWithSpecColor;
}

// Takes the shared pointer, not a reference, because the conditions are needed again for the
// values computed later. It must not be null.
void ApplyConditionsWhenAsked(Specimen& s, const std::shared_ptr<const CollectionConditions>& c)
{
    SetConditionFields(s, *c);
    s.ComputeRowColorimetry(c);
    s.DrawWithSpecColor = c->DrawWithSpecColor;
}
