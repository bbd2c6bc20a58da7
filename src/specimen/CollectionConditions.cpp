#include "specimen/CollectionConditions.h"

#include "colour/Integration.h"

#include <exception>

void PrepareWeights(CollectionConditions& c)
{
    if (c.Weights && ColorModule::WeightsMatch(*c.Weights, c.observerindex, c.CurrentIlluminant))
        return;
    // Conditions they cannot be made of are refused by each specimen's own computation.
    c.Weights = nullptr;
    try {
        auto weights = std::make_shared<ColorModule::IlluminantWeights>();
        ColorModule::MakeIlluminantWeights(c.observerindex, c.CurrentIlluminant, *weights);
        c.Weights = std::move(weights);
    } catch (const std::exception&) {
    }
}
