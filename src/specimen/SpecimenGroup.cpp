#include "specimen/SpecimenGroup.h"

#include "specimen/SpecModule.h"
#include "specimen/Specimen.h"

#include <stdexcept>

bool SpecimenGroup::SpecimenAdd(const Specimen* specimen)
{
    try {
        if (specimen == nullptr)
            throw std::invalid_argument("no specimen");
        // Appended only once complete, so the group never holds a half-made element.
        auto copy = std::make_shared<Specimen>();
        SpecModule::CopySpecimen(*specimen, *copy);
        Specimens.push_back(std::move(copy));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}
