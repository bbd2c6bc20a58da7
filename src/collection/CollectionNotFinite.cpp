#include "collection/CollectionNotFinite.h"

#include "common/ShownText.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace CollectionFormat {

namespace {

// Makes 0 of the values of the first `n` that are not finite; true when any was.
bool ZeroNotFinite(Specimen::RawArray& values, std::size_t n)
{
    const SampleSpan held = values.values().first(std::min(n, values.held()));
    // Looked over without a branch per value: almost every document has none.
    // A single is not finite where its exponent's bits are all set, as it is
    // widened: its exponent plus one then carries into the top bit. Tested
    // so, the singles a document holds are looked over four at a time by the
    // vector unit instead of each being widened first.
    bool found = false;
    if (held.Singles()) {
        uint32_t carried = 0;
        for (const float v : held.Floats())
            carried |= (std::bit_cast<uint32_t>(v) & 0x7f800000u) + 0x00800000u;
        found = (carried & 0x80000000u) != 0;
    } else {
        for (std::size_t k = 0; k < held.size(); ++k)
            found |= !std::isfinite(held[k]);
    }
    if (!found)
        return false;
    // Read again at each: a write may move the elements.
    for (std::size_t k = 0; k < held.size(); ++k)
        if (!std::isfinite(std::as_const(values)[k]))
            values.Put(k, 0.0);
    return true;
}

bool SettleSpecimen(Specimen& s)
{
    const std::size_t n = s.NumData > 0 ? static_cast<std::size_t>(s.NumData) : 0;
    bool found = false;
    // Most hold no statistics: those arrays are not looked at.
    for (Specimen::RawArray* values : {&s.DataOriginal, &s.DataMin, &s.DataMax, &s.DataStdDev})
        if (values->held() > 0)
            found |= ZeroNotFinite(*values, n);
    return found;
}

} // namespace

void SettleNotFinite(CollectionDocument& doc, const CollectionConditions* conditions)
{
    std::optional<CollectionConditions> absolute;
    for (std::size_t i = 0; i < doc.Specimens.size(); ++i) {
        Specimen* s = doc.Specimens[i].get();
        if (!s || !SettleSpecimen(*s))
            continue;
        doc.NotFinite.push_back(i);
        if (!conditions)
            continue;
        if (!absolute) {
            // As the read computes: without a reference specimen.
            absolute.emplace(*conditions);
            absolute->RelCalculate = false;
            absolute->RelSpec = nullptr;
            absolute->RelRefCalculate = false;
            absolute->RelRefSpec = nullptr;
        }
        // Its grid spectrum was made from the values before.
        s->Init1nmData();
        ApplyConditions(*s, *absolute);
    }
}

} // namespace CollectionFormat

std::string NotFiniteReadMessage(const CollectionDocument& doc)
{
    if (doc.NotFinite.empty())
        return {};
    constexpr std::size_t kNamed = 3;
    const std::size_t count = doc.NotFinite.size();
    std::string names;
    for (std::size_t j = 0; j < std::min(count, kNamed); ++j) {
        const Specimen* s = doc.Specimens[doc.NotFinite[j]].get();
        const std::string_view id = ShownPart(s->Id1, 40);
        names += (j ? ", \"" : "\"") + std::string(id) + (id.size() < s->Id1.size() ? "\u2026\"" : "\"");
    }
    if (count > kNamed)
        names += ", ...";
    return "The document holds spectral values that are not numbers or are infinite; they were read as 0 in "
           + std::to_string(count) + (count == 1 ? " specimen (" : " specimens (") + names + ").";
}
