// Feeds arbitrary bytes to the collection document reader. What it reads (all
// of a sound document, the complete records before the damage of a damaged
// one) holds every sample as stored, those that are not finite numbers as 0
// with their specimens named. It is written again in every version and read
// back: every version keeps the count, version 2 keeps every sample at its
// own scale, and a sound version-50 document comes back as the same bytes
// but for the singles read as 0. Then it is read again with the colorimetry
// computed under fixed conditions, in turn and on the read's helper threads,
// which keep the same.
#include "collection/CollectionDocument.h"
#include "collection/CollectionReadThreads.h"
#include "collection/CollectionRecords.h"
#include "colour/ColorModule.h"

#include <algorithm>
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

// The records the reader kept, read again one by one as the file stores
// them: every sample is the stored one, or 0 where that is not a finite
// number, and the specimens holding such are the ones the document names.
void CheckSamplesAsStored(const std::vector<uint8_t>& bytes, const CollectionDocument& doc)
{
    BinaryReader r(bytes.data(), bytes.size());
    const int64_t version = r.ReadInt16();
    r.ReadInt32();
    if (CollectionFormat::HasDescription(version))
        r.ReadPString();
    std::vector<std::size_t> named;
    for (std::size_t i = 0; i < doc.Specimens.size(); ++i) {
        Specimen stored;
        CollectionFormat::ReadRecord(r, stored, version);
        const Specimen& got = *doc.Specimens[i];
        if (got.NumData != stored.NumData)
            std::abort();
        bool notFinite = false;
        for (auto array : {&Specimen::DataOriginal, &Specimen::DataMin, &Specimen::DataMax, &Specimen::DataStdDev})
            for (int64_t k = 0; k < stored.NumData; ++k) {
                const double want = (stored.*array)[k];
                const double value = (got.*array)[k];
                notFinite |= !std::isfinite(want);
                const double expected = std::isfinite(want) ? want : 0.0;
                if (std::bit_cast<uint64_t>(value) != std::bit_cast<uint64_t>(expected))
                    std::abort();
            }
        if (notFinite)
            named.push_back(i);
    }
    if (named != doc.NotFinite)
        std::abort();
}

bool NotFiniteSingle(const uint8_t* b)
{
    return (b[0] & 0x7F) == 0x7F && (b[1] & 0x80) == 0x80;
}

// `written` is `read`, or the start of it, but for singles that were not
// finite numbers and are now 0; gives how many such, or -1 where it differs
// otherwise. A replaced single shows at its first byte: 0x7F or 0xFF then.
int64_t ZeroedSingles(const std::vector<uint8_t>& written, const std::vector<uint8_t>& read)
{
    if (written.size() > read.size())
        return -1;
    int64_t zeroed = 0;
    for (std::size_t i = 0; i < written.size();) {
        if (written[i] == read[i]) {
            ++i;
            continue;
        }
        if (i + 4 > written.size() || !NotFiniteSingle(&read[i])
            || !std::all_of(written.begin() + static_cast<std::ptrdiff_t>(i),
                            written.begin() + static_cast<std::ptrdiff_t>(i + 4), [](uint8_t b) { return b == 0; }))
            return -1;
        ++zeroed;
        i += 4;
    }
    return zeroed;
}

// A sample read back from version 2: the value up to single precision, also
// where it went out multiplied by 1000 and came back divided. Values that a
// single cannot hold, multiplied or not, are left out (the read made 0 of
// any that was not a finite number).
bool SameSample(double want, double got)
{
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
    CheckSamplesAsStored(bytes, doc);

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
        if (version == 50 && sound && doc.Version == 50) {
            const int64_t zeroed = ZeroedSingles(written, bytes);
            if (zeroed < 0 || (zeroed > 0) != !doc.NotFinite.empty())
                std::abort();
        }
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
                || std::bit_cast<uint64_t>(a.Derived().Lstar) != std::bit_cast<uint64_t>(b.Derived().Lstar))
                std::abort();
        }
    }
    return 0;
}
