#pragma once
// The ISO 5-3 density statuses a specimen carries, in one table: the five
// colour statuses with a red, a green and a blue density, then status V
// (visual, ISO type 1 and type 2 printing density). Computing, showing and
// reporting the densities walk this list, in the order of the fused sums of
// the reflective kernel.
#include "colour/Integration.h"
#include "common/TextCompare.h"
#include "specimen/Specimen.h"

#include <array>
#include <span>
#include <string_view>

struct StatusDensity {
    std::string_view Key;     // its display item
    std::string_view Caption; // its title in panels and reports
    void (*Compute)(std::span<const double> spectrum, int64_t start, int64_t end, int64_t increment, double& d0,
                    double& d1, double& d2);
    std::array<double SpecimenValues::*, 3> Densities;
};

inline constexpr std::array<StatusDensity, 6> kStatusDensities = {{
    {"Status_A", "Status A", &ColorModule::SpectrumtoStatusA, {&SpecimenValues::AdensR, &SpecimenValues::AdensG, &SpecimenValues::AdensB}},
    {"Status_E", "Status E", &ColorModule::SpectrumtoStatusE, {&SpecimenValues::EdensR, &SpecimenValues::EdensG, &SpecimenValues::EdensB}},
    {"Status_I", "Status I", &ColorModule::SpectrumtoStatusI, {&SpecimenValues::IdensR, &SpecimenValues::IdensG, &SpecimenValues::IdensB}},
    {"Status_M", "Status M", &ColorModule::SpectrumtoStatusM, {&SpecimenValues::MdensR, &SpecimenValues::MdensG, &SpecimenValues::MdensB}},
    {"Status_T", "Status T", &ColorModule::SpectrumtoStatusT, {&SpecimenValues::TdensR, &SpecimenValues::TdensG, &SpecimenValues::TdensB}},
    {"Status_V", "Status V", &ColorModule::SpectrumtoStatusV, {&SpecimenValues::Vdens, &SpecimenValues::ISO1dens, &SpecimenValues::ISO2dens}},
}};

// The colour status whose display item is `key` (case ignored); nullptr for
// any other key, status V included.
inline const StatusDensity* ColourStatusOf(std::string_view key)
{
    for (const StatusDensity& s : std::span(kStatusDensities).first<5>())
        if (EqualsIgnoringCase(key, s.Key))
            return &s;
    return nullptr;
}
