// Feeds arbitrary bytes to the collection document reader. What it reads (all
// of a sound document, the complete records before the damage of a damaged
// one) is written again in every version and read back: every version keeps
// the count, version 2 keeps every sample at its own scale, and a sound
// version-50 document comes back as the same bytes. Then it is read again
// with the colorimetry computed under fixed conditions, in turn and on the
// read's helper threads, which keep the same.
#include "collection/CollectionDocument.h"
#include "collection/CollectionReadThreads.h"
#include "colour/ColorModule.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>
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

// A sample read back from version 2: the value up to single precision, also
// where it went out multiplied by 1000 and came back divided. Values that a
// single cannot hold, multiplied or not, are left out.
bool SameSample(double want, double got)
{
    if (std::isnan(want))
        return true;
    if (std::isinf(want))
        return got == want;
    constexpr double kLargest = std::numeric_limits<float>::max() / 1000.0;
    if (std::fabs(want) > kLargest)
        return true;
    if (std::fabs(want) < 1e-30)
        return std::fabs(got) < 1e-27;
    return std::fabs(got - want) <= 1e-5 * std::fabs(want);
}

// The type a specimen of `type` has after a trip through version 2.
int64_t TypeAfterVersion2(int64_t type)
{
    return (type >= 2 && type <= 4) ? type : 0;
}

void CheckVersion2(const Specimen& want, const Specimen& got)
{
    if (got.Type != TypeAfterVersion2(want.Type))
        std::abort();
    if (want.DataInc == 10) {
        if (got.NumData != want.NumData)
            std::abort();
        for (int64_t k = 0; k < want.NumData; ++k)
            if (!SameSample(want.DataOriginal[k], got.DataOriginal[k])
                || !SameSample(want.DataMin[k], got.DataMin[k])
                || !SameSample(want.DataMax[k], got.DataMax[k])
                || !SameSample(want.DataStdDev[k], got.DataStdDev[k]))
                std::abort();
        return;
    }
    // Any other step goes out on the 10 nm grid from its 1 nm spectrum.
    if (got.NumData != 41 || got.DataStart != 380 || got.DataInc != 10)
        std::abort();
    Specimen grid(want);
    try {
        grid.Init1nmData();
    } catch (const std::out_of_range&) {
        return;  // no grid spectrum: saved as zeros, and said so
    }
    if (want.DataInc < 1 || want.DataInc > 5)
        return;
    const Spectrum1nm::Values values = grid.Data1nm.Read();
    for (int64_t j = 0; j <= 40; ++j)
        if (!SameSample(values[static_cast<std::size_t>(10 * j)], got.DataOriginal[j]))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool filled = FillTables();
    (void)filled;
    const std::vector<uint8_t> bytes(data, data + size);

    // The white-reference loader reads the first record alone.
    Specimen first;
    ReadFirstCollectionRecord(bytes, first);

    CollectionDocument doc;
    std::string error;
    const bool sound = ReadCollectionDocument(bytes, doc, error);
    if (!sound && doc.Specimens.empty())
        return 0;

    for (int version : {50, 32, 2}) {
        std::vector<uint8_t> written;
        std::vector<std::string> warnings;
        if (!WriteCollectionDocument(version, doc.Specimens, doc.Settings, written, error, &warnings))
            continue;
        CollectionDocument again;
        if (!ReadCollectionDocument(written, again, error) || again.Specimens.size() != doc.Specimens.size())
            std::abort();
        if (version == 2)
            for (std::size_t i = 0; i < doc.Specimens.size(); ++i)
                CheckVersion2(*doc.Specimens[i], *again.Specimens[i]);
        if (version == 50 && sound && doc.Version == 50 && !HasNaN(doc)
            && (written.size() > bytes.size() || !std::equal(written.begin(), written.end(), bytes.begin())))
            std::abort();
    }

    // Small documents, and those large enough for the read's helper threads.
    const std::size_t n = doc.Specimens.size();
    if (n <= 16 || (n >= 1024 && n <= 4096)) {
        CollectionConditions conditions;
        conditions.CurrentIlluminant.assign(Specimen::kGridSize, 100.0);
        conditions.matXYZtoRGB.fill(0.01);
        CollectionReadOptions options;
        options.Conditions = &conditions;
        // On one thread, then on four beside it.
        CollectionDocument computed[2];
        std::string errors[2];
        bool read[2];
        for (int k = 0; k < 2; ++k) {
            const CollectionReadThreads threads{.Threads = k == 0 ? std::size_t{1} : std::size_t{4}};
            options.Threads = &threads;
            read[k] = ReadCollectionDocument(bytes, computed[k], errors[k], options);
        }
        // The colorimetry can refuse a record the plain reading took, never the other way round.
        if (computed[0].Specimens.size() > doc.Specimens.size())
            std::abort();
        // The threads keep what a read in turn keeps, to the bit.
        if (read[0] != read[1] || errors[0] != errors[1]
            || computed[0].Specimens.size() != computed[1].Specimens.size())
            std::abort();
        for (std::size_t i = 0; i < computed[0].Specimens.size(); ++i) {
            const Specimen& a = *computed[0].Specimens[i];
            const Specimen& b = *computed[1].Specimens[i];
            if (std::bit_cast<uint64_t>(a.Xt) != std::bit_cast<uint64_t>(b.Xt)
                || std::bit_cast<uint64_t>(a.Yt) != std::bit_cast<uint64_t>(b.Yt)
                || std::bit_cast<uint64_t>(a.Zt) != std::bit_cast<uint64_t>(b.Zt)
                || std::bit_cast<uint64_t>(a.Lstar) != std::bit_cast<uint64_t>(b.Lstar))
                std::abort();
        }
    }
    return 0;
}
