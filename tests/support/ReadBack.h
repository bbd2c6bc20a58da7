#pragma once
// Specimens written as a version 50 document and read back, so that they are
// a document's specimens (laid in its storage), under illuminant row 2 of the
// tables and no RGB transform, with every value computed.
#include "collection/CollectionDocument.h"
#include "colour/ColorModule.h"
#include "specimen/Specimen.h"
#include "support/Tables.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline CollectionConditions PlainReadConditions()
{
    FillTables();
    CollectionConditions c;
    c.CurrentIlluminant.assign(ColorModule::gcillum.row(2), ColorModule::gcillum.row(2) + Specimen::kGridSize);
    c.matXYZtoRGB = IdentityMatrix();
    c.minvgamma = 1;
    return c;
}

inline bool ReadBack(const std::vector<std::shared_ptr<Specimen>>& specimens, const CollectionConditions& c,
                     CollectionDocument& doc, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!WriteCollectionDocument(50, specimens, {}, bytes, error))
        return false;
    CollectionReadOptions read;
    read.Conditions = &c;
    if (!ReadCollectionDocument(bytes, doc, error, read))
        return false;
    // Every value as a reader asks for it.
    CompleteColorimetry(doc.Specimens);
    return true;
}
