#pragma once
// A written file cut at every line end and in the middle of every line, for
// the tests that an import of a cut file keeps whole records and says so.
#include "specimen/Specimen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Each cut either imports every written specimen or has a message naming the
// count kept (`countText` of it); what it keeps has the written spectra.
template <class Import, class CountText>
void ExpectEveryCutKeepsWholeRecords(const std::string& text, const std::vector<std::shared_ptr<Specimen>>& written,
                                     Import import, CountText countText)
{
    std::vector<std::size_t> cuts;
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        cuts.push_back(start + (end - start) / 2);
        cuts.push_back(end + 2);
    }
    int silent = 0;
    for (std::size_t cut : cuts) {
        const auto r = import(text.substr(0, cut));
        const std::size_t kept = r.Specimens.size();
        if (kept < written.size()) {
            silent += r.Message.empty();
            if (kept > 0) {
                EXPECT_NE(r.Message.find(countText(kept)), std::string::npos) << cut << ": " << r.Message;
            }
        }
        for (std::size_t i = 0; i < kept; ++i) {
            const Specimen& got = *r.Specimens[i];
            const Specimen& want = *written[i];
            ASSERT_EQ(got.NumData, want.NumData) << cut;
            for (int64_t k = 0; k < got.NumData; ++k)
                ASSERT_NEAR(got.DataOriginal[k], want.DataOriginal[k], 5e-6 * std::abs(want.DataOriginal[k]) + 5e-7)
                    << cut << " " << i << " " << k;
        }
    }
    EXPECT_EQ(silent, 0);
}
