/*
 * Turns a collection document on disk into the session's white reference: the first record is
 * parsed into a new specimen, its type and values are checked, its visible range and 1 nm data are
 * derived, and only then is it published. Failures come back as message text, success as an empty
 * string. The session is written at two places only, the type check and the very end.
 */
#include "preferences/PRxxxWhiteReference.h"

#include "collection/CollectionDocument.h"
#include "common/BinaryIO.h"
#include "instruments/InstrumentSession.h"
#include "specimen/Specimen.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>

std::string LoadPRxxxWhiteReference(const std::string& path, InstrumentSession& state)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return kWhiteReferenceMissing;
    FileBytes bytes;
    try {
        // Only the header and the first record are used; a bound keeps a stray huge file out.
        bytes = FileBytes::Read(path, std::size_t{1} << 30);
    } catch (const BinaryReadError&) {
        return kWhiteReferenceDamaged;
    } catch (const std::bad_alloc&) {
        return kWhiteReferenceDamaged;
    }
    // A fresh object is filled, so a failure in a later check leaves the specimen already in the
    // session untouched.
    auto reference = std::make_shared<Specimen>();
    const FirstRecord read = ReadFirstCollectionRecord({bytes.data(), bytes.size()}, *reference);
    if (read == FirstRecord::Damaged)
        return kWhiteReferenceDamaged;
    if (reference->Type != SpectrumType::Reflective) {
        state.PR_RefSpecDefined = false;
        return kWhiteReferenceNotReflective;
    }
    Specimen& s = *reference;
    // Every reading divided by such a white would be NaN or infinite.
    const int64_t points = std::clamp<int64_t>(s.NumData, 0, static_cast<int64_t>(Specimen::kRawSize));
    for (int64_t k = 0; k < points; ++k)
        if (!std::isfinite(s.DataOriginal[k]))
            return kWhiteReferenceNotFinite;
    // The visible part is cut to 380 to 780 nm: data from 360 to 750 in steps of 10 gives (750 -
    // 380) / 10 + 1 = 38 points. A step of 0 gives none instead of a division by zero.
    s.DataVStart = std::max<int64_t>(s.DataStart, 380);
    s.DataVEnd = std::min<int64_t>(s.DataEnd, 780);
    s.DataVNumData = s.DataInc > 0 ? static_cast<int64_t>(static_cast<double>(s.DataVEnd - s.DataVStart) /
                                                              static_cast<double>(s.DataInc) +
                                                          1.0)
                                   : 0;
    try {
        s.Init1nmData();
    } catch (const std::out_of_range&) {
        // A step below 1 nm cannot describe a spectrum.
        return kWhiteReferenceDamaged;
    }
    state.PR_RefSpecimen = reference;
    state.PR_RefSpecDefined = true;
    return {};
}
