#pragma once
// What a picture placed on a PDF page holds.
#include "common/Pdf.h"

#include <cstddef>
#include <set>

// The number of different pixel values: 1 for a blank picture.
inline std::size_t ColourCount(const PdfPicture& picture)
{
    return std::set<uint32_t>(picture.Pixels.begin(), picture.Pixels.end()).size();
}
