// Feeds arbitrary bytes to the collection document reader. A document that
// opens is computed under fixed conditions, written again in every version
// and read back; a version-50 document must come back as the same bytes.
#include "collection/CollectionDocument.h"
#include "colour/ColorModule.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

bool FillTables()
{
    ColorModule::FillStandardTables();
    return true;
}

bool HasNaN(const CollectionDocument& doc)
{
    for (const auto& s : doc.Specimens)
        for (int64_t k = 0; k < s->NumData; ++k)
            if (std::isnan(s->DataOriginal[k]))
                return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool filled = FillTables();
    (void)filled;
    const std::vector<uint8_t> bytes(data, data + size);

    CollectionDocument doc;
    std::string error;
    if (!ReadCollectionDocument(bytes, doc, error)) {
        if (!doc.Specimens.empty())
            std::abort();
        return 0;
    }

    for (int version : {50, 32, 2}) {
        std::vector<uint8_t> written;
        std::vector<std::string> warnings;
        if (!WriteCollectionDocument(version, doc.Specimens, doc.Settings, written, error, &warnings))
            continue;
        CollectionDocument again;
        if (!ReadCollectionDocument(written, again, error) || again.Specimens.size() != doc.Specimens.size())
            std::abort();
        if (version == 50 && doc.Version == 50 && !HasNaN(doc)
            && (written.size() > bytes.size() || !std::equal(written.begin(), written.end(), bytes.begin())))
            std::abort();
    }

    if (doc.Specimens.size() <= 16) {
        CollectionConditions conditions;
        conditions.CurrentIlluminant.assign(Specimen::kGridSize, 100.0);
        conditions.matXYZtoRGB.fill(0.01);
        CollectionReadOptions options;
        options.Conditions = &conditions;
        CollectionDocument computed;
        if (!ReadCollectionDocument(bytes, computed, error, options) && !computed.Specimens.empty())
            std::abort();
    }
    return 0;
}
