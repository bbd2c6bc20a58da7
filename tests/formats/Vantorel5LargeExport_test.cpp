// A whole chart exported and read back line by line as the importer splits
// it: every record holds exactly the fields its block declares.
#include "ChartCollection.h"
#include "formats/LineTokenizer.h"
#include "formats/TextExport.h"
#include "formats/Vantorel5Export.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// 10,000 chart patches and 500 lights with their colorimetry under D65.
const std::vector<std::shared_ptr<Specimen>>& Chart()
{
    // Made on the first call and shared by later ones; the reference handed out stays good until
    // the program ends.
    static const std::vector<std::shared_ptr<Specimen>> specimens =
        ChartCollection::MakeSpecimensWithColorimetry({10000, 500});
    return specimens;
}

struct Reading {
    // Stays -1 when no NUMBER_OF_SETS line is found. Each such line overwrites it, so the last one
    // in the file counts.
    int64_t sets = -1;
    int64_t blocks = 0;
    std::vector<std::string> firstFields;  // of every record, in file order
};

// Reads the file as the importer does: a record is the converted lines joined
// until they hold NUMBER_OF_FIELDS fields; it must never hold more.
Reading ReadBack(const std::string& text)
{
    Reading r;
    // No NUMBER_OF_FIELDS line read yet. A data line met in this state has more than -1 fields, so
    // it is reported at once.
    int64_t declared = -1;
    bool inData = false;
    std::string record;
    std::size_t start = 0;
    int64_t lineNo = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        // The loop has to be left here: npos + 2 would wrap round to 1 and the reading would begin
        // again near the start.
        if (end == std::string::npos) {
            ADD_FAILURE() << "the last line has no CR LF";
            break;
        }
        const std::string_view line(text.data() + start, end - start);
        start = end + 2;
        ++lineNo;
        const std::string converted = ConvertLine(line);
        if (inData) {
            // Tested before the line is joined on, so text still waiting in record shows up as a
            // record cut short.
            if (line == "END_DATA") {
                EXPECT_TRUE(record.empty()) << "a record cut short before line " << lineNo;
                inData = false;
                continue;
            }
            record += converted;
            const auto fields = static_cast<int64_t>(CountFields(record));
            // Gives up at the first overfull record, since the records after it could no longer be
            // told apart.
            if (fields > declared) {
                ADD_FAILURE() << "line " << lineNo << ": " << fields << " fields, " << declared << " declared";
                return r;
            }
            // With fewer fields than declared the text stays in record and the next line is added
            // to it, with nothing put between the two.
            if (fields == declared) {
                r.firstFields.push_back(SplitFields(record)[0]);
                record.clear();
            }
            continue;
        }
        if (line.starts_with("NUMBER_OF_SETS\t"))
            r.sets = std::stoll(std::string(line.substr(15)));
        if (line.starts_with("NUMBER_OF_FIELDS\t"))
            declared = std::stoll(std::string(line.substr(17)));
        if (line == "BEGIN_DATA_FORMAT") {
            // start is already past BEGIN_DATA_FORMAT, so this is the line of names, which must be
            // complete on one line.
            const std::size_t namesEnd = text.find("\r\n", start);
            EXPECT_EQ(static_cast<int64_t>(CountFields(ConvertLine(text.substr(start, namesEnd - start)))), declared)
                << "names at line " << lineNo + 1;
        }
        if (line == "BEGIN_DATA") {
            inData = true;
            ++r.blocks;
        }
    }
    return r;
}

} // namespace

TEST(Vantorel5LargeExport, EveryRecordOfTenThousandHoldsItsDeclaredFields)
{
    const auto& spec = Chart();
    std::vector<int64_t> rows(spec.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<int64_t>(i);
    std::vector<std::string> expectedIds;
    for (const auto& s : spec)
        expectedIds.push_back(Quoted(s->Id1));

    struct Case {
        const char* what;
        bool ownSampling;
        int64_t lightUnits;
    };
    const Case cases[] = {{"1 nm grid", false, 0}, {"own sampling", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vantorel5::ExportConditions conditions;
        conditions.DrawWithOriginalData = c.ownSampling;
        conditions.LightUnits = c.lightUnits;
        conditions.RGBspace = "sRGB";
        std::string text, message;
        ASSERT_TRUE(Vantorel5::ExportText(spec, rows, conditions, TextExportOptions::All(), text, message)) << message;
        const Reading r = ReadBack(text);
        EXPECT_EQ(r.sets, 10500);
        // The ids are gathered over all blocks, so the blocks together must give each specimen one
        // record, in chart order.
        EXPECT_EQ(r.firstFields, expectedIds);
        EXPECT_GT(r.blocks, 1);
    }
}
