#pragma once
// The texts the importers share: how many specimens a stopped import keeps,
// and the stops of a data format block, which the CGATS.17 import and the
// formats read like it give alike.
#include <cstddef>
#include <string>

inline constexpr const char* kCgatsFieldCountMismatch =
    "Unable to process the file because the NUMBER_OF_FIELDS does not equal the quantity in the format definition.";
inline constexpr const char* kCgatsFormatNotEnded = "** Error ** The file ends inside a data format block.";

// "No specimen was read.", "1 specimen was read and is kept." ...
std::string ImportedCountText(std::size_t count);
