// Exports of more specimens than the grids made at once (a piece) write each
// record as the export of that specimen alone does.
#include "formats/Cgats17Export.h"
#include "formats/Vantorel3Text.h"
#include "formats/Vantorel5Export.h"
#include "specimen/GridPieces.h"
#include "support/TextLines.h"
#include "support/TenNmReflectance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Past two pieces, so a record sits at each piece's first and last place.
const int kCount = static_cast<int>(2 * GridPieces::kPiece + 7);

// Reflectances 380..780 nm at 10 nm, each its own; every seventh has no grid
// yet, so an export resamples it apart from the others.
std::vector<std::shared_ptr<Specimen>> Patches()
{
    std::vector<std::shared_ptr<Specimen>> v;
    for (int i = 0; i < kCount; ++i) {
        auto s = TenNmReflectance([i](double k) { return 0.3 + 0.001 * i + 0.2 * std::sin(0.37 * k + 0.1 * i); });
        s->Id1 = "patch " + std::to_string(i);
        if (i % 7 != 3)
            s->Init1nmData();
        v.push_back(std::move(s));
    }
    return v;
}

std::vector<int64_t> AllRows()
{
    std::vector<int64_t> rows;
    for (int i = 0; i < kCount; ++i)
        rows.push_back(i);
    return rows;
}

TEST(ManyGridExports, Cgats17RecordsAreThoseOfEachSpecimenAlone)
{
    const auto patches = Patches();
    std::vector<const Specimen*> all;
    for (const auto& s : patches)
        all.push_back(s.get());
    std::string text, message;
    ASSERT_TRUE(BuildCGATS17Text(all, {}, {}, text, message)) << message;
    const std::vector<std::string> lines = Lines(text);
    const auto data = std::find(lines.begin(), lines.end(), "BEGIN_DATA");
    ASSERT_GE(lines.end() - data, kCount + 1);
    for (int i = 0; i < kCount; ++i) {
        std::string alone;
        ASSERT_TRUE(BuildCGATS17Text({all[i]}, {}, {}, alone, message)) << message;
        const std::vector<std::string> own = Lines(alone);
        const auto ownData = std::find(own.begin(), own.end(), "BEGIN_DATA");
        ASSERT_NE(ownData, own.end());
        EXPECT_EQ(data[1 + i], ownData[1]) << "patch " << i;
    }
}

TEST(ManyGridExports, TextExchangeRecordsOnTheGridAreThoseOfEachSpecimenAlone)
{
    const auto patches = Patches();
    {
        SCOPED_TRACE("version 5");
        Vantorel5::ExportConditions c;
        c.DrawWithOriginalData = false;
        c.Now = "2026-01-01 00:00:00";
        Vantorel5::ExportOptions o;
        o.ChkSpectrum = true;
        std::string text, message, records;
        ASSERT_TRUE(Vantorel5::ExportText(patches, AllRows(), c, o, text, message)) << message;
        for (const auto& s : patches)
            Vantorel5::WriteDataRecord(records, *s, c, o);
        EXPECT_NE(text.find(records), std::string::npos);
    }
    {
        SCOPED_TRACE("version 3");
        Vantorel3::ExportConditions c;
        c.DrawWithOriginalData = false;
        c.Now = "2026-01-01 00:00:00";
        Vantorel3::ExportOptions o;
        o.ChkSpectrum = true;
        const std::string text = Vantorel3::ExportText(patches, AllRows(), c, o);
        std::string records;
        for (const auto& s : patches)
            Vantorel3::WriteDataRow(records, *s, c, o, Vantorel3::SpectralCount(*s, false));
        EXPECT_NE(text.find(records), std::string::npos);
    }
}

} // namespace
