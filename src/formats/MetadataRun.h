#pragma once
// Where a metadata run of a text exchange export ends. The version-3 and
// version-5 exports write the exported specimens in list order and give each
// maximal run of specimens with equal metadata one metadata block.
#include "specimen/Specimen.h"

#include <cstdint>
#include <memory>
#include <vector>

// True when spec[index] opens a new metadata run after spec[previous]:
// always when previous is negative (the export's first row); otherwise when
// the two differ in any metadata the blocks state or that tells specimens
// apart (texts compared without regard to letter case and untrimmed, the
// acquisition date by its day only), in their sampling or in their type.
// Throws std::out_of_range for an index outside spec and
// std::invalid_argument for an entry that holds no specimen.
bool MetadataChanged(const std::vector<std::shared_ptr<Specimen>>& spec, int64_t previous,
                     int64_t index);
