// The collection's larger text exports written to their file as they are
// made: the same bytes as the whole text always had, and a small part of
// their size in memory.
#include "ChartCollection.h"
#include "collection/CollectionSession.h"
#include "formats/AllocationFailure.h"
#include "formats/CollectionExport.h"
#include "formats/TextExport.h"
#include "support/SessionConditions.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// FNV-1a, 64 bits, as hexadecimal digits.
std::string Digest(std::string_view bytes)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : bytes)
        h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Export {
    const char* name;
    ExportKind kind;
    bool spectrum;  // the text exchange files' spectra, on the 1 nm grid
};

CollectionExportRequest Request(const Export& e, int64_t rows)
{
    CollectionExportRequest r;
    r.Kind = e.kind;
    for (int64_t row = 0; row < rows; ++row)
        r.Rows.push_back(row);
    r.Text = TextExportOptions::All();
    r.Text.ChkSpectrum = e.spectrum;
    r.Cgats = {true, true, true, true, true, true, true};  // every group and the spectrum
    r.Conditions.Description = "chart";
    r.Conditions.Now = "2026-12-18 10:11:12";
    r.Today = "2026-12-18";
    r.TodayShort = "12/18/2026";
    r.XRite = {false, "Chart", 10100, 101};
    return r;
}

} // namespace

// Each text as the export has always made it whole, and then the file the
// window's way writes as it goes: the same bytes, with a few megabytes held
// at most for files of 3 to 12 MB.
TEST(CollectionExportFile, TheLargerExportsWriteTheSameBytesAsTheyGo)
{
    CollectionSession session;
    UseD65AndSRGB(session);
    ChartCollection::Options chart;
    chart.Reflective = 10000;
    chart.Emissive = 100;
    ASSERT_TRUE(session.AddComputed(ChartCollection::MakeSpecimensWithColorimetry(chart)));
    const int64_t rows = session.RowCount();
    const struct {
        Export e;
        const char* digest;
        std::size_t size;
    } expected[] = {
        {{"CGATS.17", ExportKind::CGATS17, true}, "7adf0cb9d63aadd7", 5833014},
        {{"version 5", ExportKind::Vantorel5, false}, "93c8a8882c546a57", 4874716},
        {{"version 5 with spectra", ExportKind::Vantorel5, true}, "ac05dda689f32e18", 11609416},
        {{"version 3 with spectra", ExportKind::Vantorel3, true}, "578775b1271721e3", 8398004},
        {{"X-Rite CGATS", ExportKind::XRiteCGATS, false}, "6d725667652e1603", 3558433},
        {{"MeasureTool", ExportKind::MeasureTool, false}, "4c4baa03b2349b48", 3366063},
        {{"data only", ExportKind::DataOnly, false}, "6c750f404c040896", 7014100},
    };
    const TempFolder temp("export");
    for (const auto& x : expected) {
        SCOPED_TRACE(x.e.name);
        const CollectionExportRequest request = Request(x.e, rows);
        const CollectionExport whole = BuildCollectionExport(session, request);
        ASSERT_TRUE(whole.Ok) << whole.Message;
        EXPECT_EQ(Digest(whole.Text), x.digest);
        EXPECT_EQ(whole.Text.size(), x.size);

        const CollectionExport planned = PlanCollectionExport(session, request);
        ASSERT_TRUE(planned.Ok && planned.Write) << planned.Message;
        const std::filesystem::path file = temp / x.e.name;
        std::string message;
        uint64_t peak = 0;
        {
            const AllocationFailure::PeakBytes held;
            ASSERT_TRUE(SaveCollectionExport(file.string(), planned, message)) << message;
            peak = held.Bytes();
        }
        const std::string written = FileText(file);
        EXPECT_EQ(Digest(written), x.digest);
        EXPECT_EQ(written.size(), x.size);
        // The grids of a piece of rows and a piece of text, whatever the size.
        EXPECT_LT(peak, 3'000'000u) << peak << " bytes held at the peak for a file of " << x.size;
    }
}
