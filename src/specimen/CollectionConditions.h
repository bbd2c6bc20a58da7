#pragma once
// A collection's viewing conditions as one value: everything a specimen's
// colorimetry and the collection's displays are computed under. The window,
// the document reader and the recalculation all take this one value.
#include "common/Array2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Specimen;
namespace ColorModule {
struct IlluminantWeights;
}

struct CollectionConditions {
    // Standard observer: 0 CIE 1931 2°, 1 CIE 1964 10°.
    int64_t observerindex = 0;
    // 0 to 29 the standard illuminants, 30 the custom illuminant.
    int64_t illuminantindex = 0;
    // The illuminant in force on the 1 nm grid, 380 to 780 nm.
    std::vector<double> CurrentIlluminant = std::vector<double>(401, 0.0);
    // A light source whose spectrum becomes CurrentIlluminant when "Custom" is chosen.
    std::shared_ptr<Specimen> CustomIlluminant;
    bool CustomIlluminantDefined = false;

    // Display of emissive values: 0 photometric, 1 radiometric. No colorimetry depends on them.
    int64_t LightUnits = 0;
    int64_t MonitorUnits = 0;

    // CIECAM02: adapting luminance La, surround c, Nc and F.
    double LuminanceAmbient = 200;
    double Ccoef = 0.69;
    double ChromInductFactor = 1.0;
    double DegreeOfAdapt = 1.0;

    // Emissive colorimetry relative to a reference specimen.
    bool RelCalculate = false;
    std::shared_ptr<Specimen> RelSpec;
    bool RelRefCalculate = false;
    std::shared_ptr<Specimen> RelRefSpec;

    // The RGB working space of every specimen's display colour.
    std::string RGBspace;
    Array2D<double> matXYZtoRGB{3, 3};
    double minvgamma = 1.0;
    double mgamma = 1.0;
    int64_t compand = 0;

    // For the document reader: App.CollSpecDrawWithSpecimenColor.
    bool DrawWithSpecColor = false;

    // What the colorimetry takes from the observer and CurrentIlluminant alone,
    // worked out once by whoever computes many specimens under these
    // conditions (ColorModule::MakeIlluminantWeights). Used only while it still
    // matches them; without it each specimen works it out itself.
    std::shared_ptr<const ColorModule::IlluminantWeights> Weights;

    // Set by a recalculation after a change of the conditions alone: every
    // specimen's spectrum is as it was at its last computation, so what reads
    // the spectrum alone (its sums, SNI, densities; under the same observer the
    // whiteness) is kept instead of summed again, to the same values.
    bool SpectraAsComputed = false;
};

// Works out, once, what the colorimetry under `c` takes from its observer and
// illuminant alone (CollectionConditions::Weights), unless it is already there.
void PrepareWeights(CollectionConditions& c);

// Gives a specimen read into a collection the collection's conditions and
// computes its colorimetry under them; `matched` (optional) is c.Weights once
// checked against c's observer and illuminant, for a caller that computes many.
void ApplyConditions(Specimen& s, const CollectionConditions& c,
                     const ColorModule::IlluminantWeights* matched = nullptr);
// The same with only what the specimen's row shows computed now, the rest
// under `c` when first asked for (Specimen::ComputeRowColorimetry); c's
// Weights must match its observer and illuminant.
void ApplyConditionsWhenAsked(Specimen& s, const std::shared_ptr<const CollectionConditions>& c);
