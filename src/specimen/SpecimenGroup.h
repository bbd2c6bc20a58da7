#pragma once
// A named, ordered set of specimen copies: a graph set keeps showing the values its
// specimens had when they were added, whatever later happens to the originals.
#include <memory>
#include <string>
#include <vector>

class Specimen;

inline constexpr const char* kSpecimenStorageMessage = "** Error ** Unable to allocate specimen storage.";

class SpecimenGroup {
public:
    SpecimenGroup() = default;
    virtual ~SpecimenGroup() = default;

    // Appends a copy of specimen (SpecModule::CopySpecimen; nothing recomputed, its
    // Data1nmAvailable False). On a failure it adds nothing and returns false; the
    // window then says kSpecimenStorageMessage.
    virtual bool SpecimenAdd(const Specimen* specimen);

    std::vector<std::shared_ptr<Specimen>> Specimens;
    std::string Name;
};
