/*
 * Checks that specimens survive being written as text records and read back. A record is 33 fixed
 * fields and then the samples, parted by tabs and ended by a form feed. LabelledSpecimen and
 * EveryType build the inputs, Split takes written text apart, and Edited swaps fields of a good
 * record to make unusual ones. The CustIllumRef fixture covers the reader that fills the light or
 * reference slot and computes the specimen, and the last tests compare the memory counted from the
 * text with what the specimens need.
 */
#include "collection/ClipboardRecord.h"
#include "support/DecimalSeparator.h"
#include "common/NumberFormat.h"
#include "support/SmallMachine.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using ClipboardRecord::ReadCustIllumRef;
using ClipboardRecord::ReadFirstRecord;
using ClipboardRecord::ReadRecords;
using ClipboardRecord::WriteRecord;
using ClipboardRecord::WriteRecords;

// Empty parts are kept, so there is always one part more than there are separators: "a\fb\f" gives
// "a", "b" and "". The tests count records and fields by this.
std::vector<std::string> Split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(sep, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// A specimen whose every text names its field and whose numbers all differ,
// so a field read into the wrong place shows at once.
std::shared_ptr<Specimen> LabelledSpecimen(const std::string& tag, int64_t type, int64_t start,
                                   int64_t inc, int64_t count, double scale)
{
    auto s = std::make_shared<Specimen>();
    s->Id1 = tag + " Id1";
    s->Id2 = tag + "-Id2";
    s->Id3 = tag + "-Id3";
    s->Material = tag + "-Material";
    s->Manufacturer = tag + "-Manufacturer";
    s->Model = tag + "-Model";
    s->SerialNumber = tag + "-SerialNumber";
    // The added digit keeps the date valid for types 0 to 4.
    s->ProductionDate = "2024-03-1" + std::to_string(type + 1);
    s->Surface = tag + "-Surface";
    s->Originator = tag + "-Originator \"QC\"";
    s->AcquireDate = "2024-03-15 10:2" + std::to_string(type + 1) + ":00";
    s->Note = tag + "-Note";
    s->Instrument = tag + "-Instrument";
    s->InstrSerNum = tag + "-InstrSerNum";
    s->Filter = tag + "-Filter";
    s->Geometry = tag + "-Geometry";
    s->Aperture = tag + "-Aperture";
    s->Reference = tag + "-Reference";
    s->InstrIlluminant = tag + "-InstrIlluminant";
    s->Backing = tag + "-Backing";
    s->AcquireNote = tag + "-AcquireNote";
    s->Type = type;
    // Types 1 and 3 get observer 1 and the others 0, so both observer words are written.
    s->observer = type % 2;
    s->IlluminantIndex = 4 + type;
    s->CIECAM02La = 63.66 + type;
    s->CIECAM02ccoef = 0.69;
    s->CIECAM02Nc = 0.9;
    s->CIECAM02F = 1.0;
    s->NMeasurements = 3 + type;
    s->DataStart = start;
    s->DataInc = inc;
    s->NumData = count;
    // Derived from the count so that start, end, step and count agree: 380 + 35 * 10 = 730.
    s->DataEnd = start + (count - 1) * inc;
    // The sine gives uneven values of both signs with more digits than a record keeps, so the
    // round trip really rounds. The count must not exceed the size of DataOriginal.
    for (int64_t j = 0; j < count; ++j)
        s->DataOriginal[static_cast<std::size_t>(j)] =
            scale * (0.123456789 + 0.987654321 * std::sin(0.37 * static_cast<double>(j)));
    return s;
}

// One specimen of every type, with the grids their instruments use.
std::vector<std::shared_ptr<Specimen>> EveryType()
{
    // The position in the list equals the type, and tests rely on it: element 3 is the reflective
    // one. Each call makes new specimens, so a test may change them freely.
    return {LabelledSpecimen("light", 0, 360, 5, 75, 2.5e-3),    // FD-7 emissive light
            LabelledSpecimen("monitor", 1, 380, 1, 401, 1.7e2),  // 1 nm display spectrum
            LabelledSpecimen("observer", 2, 380, 10, 41, 1.0),
            LabelledSpecimen("refl", 3, 380, 10, 36, 0.8),       // i1Pro reflective
            LabelledSpecimen("trans", 4, 400, 10, 31, 0.5)};     // eXact grid
}

// Seven significant digits survive, nothing else is lost.
void ExpectSameRecordFields(const Specimen& a, const Specimen& b)
{
    // Rounding to seven digits is off by at most half a unit in the last one, 5e-7 of a value
    // whose leading digits are 1.000000; 5.1e-7 leaves a little slack. The allowance scales with
    // the first argument.
    auto near = [](double x, double y) { return std::abs(x - y) <= 5.1e-7 * std::abs(x) + 1e-300; };
    EXPECT_EQ(a.Id1, b.Id1);
    EXPECT_EQ(a.Id2, b.Id2);
    EXPECT_EQ(a.Id3, b.Id3);
    EXPECT_EQ(a.Material, b.Material);
    EXPECT_EQ(a.Manufacturer, b.Manufacturer);
    EXPECT_EQ(a.Model, b.Model);
    EXPECT_EQ(a.SerialNumber, b.SerialNumber);
    EXPECT_EQ(a.ProductionDate, b.ProductionDate);
    EXPECT_EQ(a.Surface, b.Surface);
    EXPECT_EQ(a.Originator, b.Originator);
    EXPECT_EQ(a.AcquireDate, b.AcquireDate);
    EXPECT_EQ(a.Note, b.Note);
    EXPECT_EQ(a.Instrument, b.Instrument);
    EXPECT_EQ(a.InstrSerNum, b.InstrSerNum);
    EXPECT_EQ(a.Filter, b.Filter);
    EXPECT_EQ(a.Geometry, b.Geometry);
    EXPECT_EQ(a.Aperture, b.Aperture);
    EXPECT_EQ(a.Reference, b.Reference);
    EXPECT_EQ(a.InstrIlluminant, b.InstrIlluminant);
    EXPECT_EQ(a.Backing, b.Backing);
    EXPECT_EQ(a.AcquireNote, b.AcquireNote);
    EXPECT_EQ(a.Type, b.Type);
    EXPECT_EQ(a.observer, b.observer);
    EXPECT_EQ(a.IlluminantIndex, b.IlluminantIndex);
    EXPECT_TRUE(near(a.CIECAM02La, b.CIECAM02La));
    EXPECT_TRUE(near(a.CIECAM02ccoef, b.CIECAM02ccoef));
    EXPECT_TRUE(near(a.CIECAM02Nc, b.CIECAM02Nc));
    EXPECT_TRUE(near(a.CIECAM02F, b.CIECAM02F));
    EXPECT_EQ(a.NMeasurements, b.NMeasurements);
    EXPECT_EQ(a.DataStart, b.DataStart);
    EXPECT_EQ(a.DataEnd, b.DataEnd);
    EXPECT_EQ(a.DataInc, b.DataInc);
    // Stops before the loop when the counts differ, as the samples would then not pair up. The
    // assertion leaves only this helper; the calling test goes on.
    ASSERT_EQ(a.NumData, b.NumData);
    for (int64_t j = 0; j < a.NumData; ++j)
        EXPECT_TRUE(near(a.DataOriginal[j], b.DataOriginal[j]))
            << "sample " << j << ": " << a.DataOriginal[j] << " vs " << b.DataOriginal[j];
}

TEST(ClipboardRecord, EveryTypeCopiesAndPastesBackFieldByField)
{
    const auto specimens = EveryType();
    const std::string text = WriteRecords(specimens);

    std::vector<std::shared_ptr<Specimen>> pasted;
    std::string message;
    ASSERT_TRUE(ReadRecords(text, pasted, message)) << message;
    ASSERT_EQ(pasted.size(), specimens.size());
    for (std::size_t i = 0; i < specimens.size(); ++i) {
        SCOPED_TRACE(specimens[i]->Id1);
        ExpectSameRecordFields(*specimens[i], *pasted[i]);
        // Nothing derived travels: a pasted specimen is not yet computed.
        EXPECT_FALSE(pasted[i]->Data1nmAvailable);
        EXPECT_EQ(pasted[i]->DataMax[0], 0.0);
        EXPECT_EQ(pasted[i]->DataStdDev[0], 0.0);
    }
    // What was pasted copies to the very same text.
    EXPECT_EQ(WriteRecords(pasted), text);
}

TEST(ClipboardRecord, TextIsRecordsEachEndedByOneFormFeed)
{
    // An empty list gives no text at all, not a lone form feed.
    EXPECT_EQ(WriteRecords({}), "");

    const auto specimens = EveryType();
    const std::string text = WriteRecords({specimens[3], specimens[0], specimens[4]});
    const auto records = Split(text, '\f');
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[3], "");  // the text ends with the last record's form feed
    EXPECT_EQ(Split(records[0], '\t')[0], "refl Id1");
    EXPECT_EQ(Split(records[1], '\t')[0], "light Id1");
    EXPECT_EQ(Split(records[2], '\t')[0], "trans Id1");
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);

    const auto f = Split(records[0], '\t');
    // Indexes count from 0 here, while Edited counts from 1, so f[32] is its position 33. For type
    // 3 the builder gives illuminant 4 + 3 = 7 and 3 + 3 = 6 measurements.
    ASSERT_EQ(f.size(), 33u + 36u);
    EXPECT_EQ(f[3], "Reflective");
    EXPECT_EQ(f[4], "1964 10-degree");
    EXPECT_EQ(f[5], "7");
    EXPECT_EQ(f[8], "9.000000E-01");
    EXPECT_EQ(f[9], "1.000000E00");
    EXPECT_EQ(f[27], "6");
    EXPECT_EQ(f[29], "380");
    EXPECT_EQ(f[30], "730");
    EXPECT_EQ(f[31], "10");
    EXPECT_EQ(f[32], "36");

    Specimen empty;
    empty.Type = -1;
    empty.CIECAM02La = 0.05;
    empty.CIECAM02ccoef = 123.4;
    empty.CIECAM02Nc = -2.5e-7;
    const auto e = Split(WriteRecord(empty), '\t');
    // No samples means the count is the last field, and the form feed stays attached to it because
    // only tabs were split.
    ASSERT_EQ(e.size(), 33u);
    EXPECT_EQ(e[3], "Unknown");
    EXPECT_EQ(e[4], "1931 2-degree");
    // The exponent has two digits and a sign only when negative: 0.05 becomes 5.000000E-02 and
    // 123.4 becomes 1.234000E02.
    EXPECT_EQ(e[6], "5.000000E-02");
    EXPECT_EQ(e[7], "1.234000E02");
    EXPECT_EQ(e[8], "-2.500000E-07");
    EXPECT_EQ(e[9], "0.000000E00");
    EXPECT_EQ(e[32], "0\f");
}

// Each separator is replaced one for one, so "\r\n" leaves two blanks. A tab left in the note
// would shift every later field by one, and a form feed would end the record early. Quotes have no
// special meaning and pass unchanged.
TEST(ClipboardRecord, SeparatorsInsideTextsBecomeBlanksSoTheRecordPastesBack)
{
    auto s = EveryType()[3];
    s->Id1 = "line one\r\nline two";
    s->Note = "a\tb\fc";
    s->AcquireNote = "\"quoted\" stays";
    const std::string text = WriteRecord(*s);
    EXPECT_EQ(Split(text, '\f').size(), 2u);
    EXPECT_EQ(Split(text, '\t').size(), 33u + 36u);

    std::vector<std::shared_ptr<Specimen>> pasted;
    std::string message;
    ASSERT_TRUE(ReadRecords(text, pasted, message)) << message;
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0]->Id1, "line one  line two");
    EXPECT_EQ(pasted[0]->Note, "a b c");
    EXPECT_EQ(pasted[0]->AcquireNote, "\"quoted\" stays");
    // Backing comes after the note in the record, so it would be wrong if the tab had split the
    // note.
    EXPECT_EQ(pasted[0]->Backing, s->Backing);
    EXPECT_EQ(pasted[0]->NumData, 36);
}

TEST(ClipboardRecord, DecimalCommaIsWrittenAndEitherSeparatorReads)
{
    const ScopedDecimalSeparator comma(',');
    auto s = EveryType()[0];
    s->DataOriginal[0] = 0.05;
    const std::string text = WriteRecord(*s);
    // Index 33 is the first sample, right after the fixed fields.
    EXPECT_EQ(Split(text, '\t')[33], "5,000000E-02");

    std::vector<std::shared_ptr<Specimen>> pasted;
    std::string message;
    ASSERT_TRUE(ReadRecords(text, pasted, message)) << message;
    // A reader that stopped at the comma would give 5 here instead of 0.05.
    EXPECT_DOUBLE_EQ(pasted[0]->DataOriginal[0], 0.05);
    EXPECT_DOUBLE_EQ(pasted[0]->CIECAM02Nc, 0.9);

    // Copied under a comma locale, pasted under a point one.
    SetDecimalSeparator('.');
    ASSERT_TRUE(ReadRecords(text, pasted, message)) << message;
    EXPECT_DOUBLE_EQ(pasted[0]->DataOriginal[0], 0.05);
}

// A record of our own with some fields replaced (positions counted from 1).
std::string Edited(std::vector<std::pair<std::size_t, std::string>> changes)
{
    // Starts from the reflective record: 33 fixed fields and 36 samples, so positions run from 1
    // to 69.
    auto fields = Split(WriteRecord(*EveryType()[3]), '\t');
    // Splitting at tabs leaves the form feed on the last sample; kept there, it would end up
    // before the final separator.
    fields.back().pop_back();  // the form feed
    for (const auto& [pos, value] : changes)
        fields[pos - 1] = value;
    std::string out;
    for (const auto& f : fields)
        out += f + '\t';
    // The loop puts a tab after every field, and the last of them becomes the record's end.
    out.back() = '\f';
    return out;
}

TEST(ClipboardRecord, WordsAreReadWithoutRegardToCaseButWhole)
{
    // A word that matches nothing reads as type 0, as "reflective " does with its trailing blank,
    // and so does an empty field. Only the word "unknown" gives -1, the same word the writer uses
    // for that type.
    const struct {
        const char* word;
        int64_t type;
    } types[] = {{"REFLECTIVE", 3}, {"reflective", 3}, {"reflective ", 0}, {"Emissive", 0},
                 {"emissive-MONITOR", 1}, {"observer", 2}, {"Transmissive", 4},
                 {"Emissive-light", 0}, {"unknown", -1}, {"", 0}};
    for (const auto& c : types) {
        std::shared_ptr<Specimen> s;
        std::string message;
        ASSERT_TRUE(ReadFirstRecord(Edited({{4, c.word}}), s, message)) << c.word;
        EXPECT_EQ(s->Type, c.type) << "'" << c.word << "'";
    }
    // Observer 1 needs the whole phrase; "10 degree" falls back to 0.
    const struct {
        const char* word;
        int64_t observer;
    } observers[] = {{"1964 10-DEGREE", 1}, {"1931 2-degree", 0}, {"10 degree", 0}};
    for (const auto& c : observers) {
        std::shared_ptr<Specimen> s;
        std::string message;
        ASSERT_TRUE(ReadFirstRecord(Edited({{5, c.word}}), s, message)) << c.word;
        EXPECT_EQ(s->observer, c.observer) << c.word;
    }
}

TEST(ClipboardRecord, RecordsAreThePiecesBeforeEachFormFeed)
{
    const auto all = EveryType();
    const std::string two = WriteRecords({all[0], all[1]});
    // The several-record reader drops a last record that lacks its form feed.
    std::string unfinished = WriteRecord(*all[2]);
    // Takes off the form feed, leaving a record that is complete except for its end.
    unfinished.pop_back();

    std::vector<std::shared_ptr<Specimen>> pasted;
    std::string message;
    ASSERT_TRUE(ReadRecords(two + unfinished, pasted, message)) << message;
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(pasted[1]->Id1, "monitor Id1");

    // The one-record reader takes the text before the first form feed, or all of it.
    std::shared_ptr<Specimen> first;
    ASSERT_TRUE(ReadFirstRecord(unfinished, first, message)) << message;
    EXPECT_EQ(first->Id1, "observer Id1");
    ASSERT_TRUE(ReadFirstRecord(two, first, message)) << message;
    EXPECT_EQ(first->Id1, "light Id1");

    // Fields after the last sample are ignored.
    std::string extra = WriteRecord(*all[3]);
    // Inserted just before the form feed, so the two stray fields belong to the same record. The
    // sample count of 36 tells the reader where to stop.
    extra.insert(extra.size() - 1, "\tstray\t1.0");
    // The list still holds two specimens from above. Reading replaces its contents, so index 0 is
    // the new one.
    ASSERT_TRUE(ReadRecords(extra, pasted, message)) << message;
    ExpectSameRecordFields(*all[3], *pasted[0]);
}

TEST(ClipboardRecord, TextThatIsNotOurRecordsIsRefusedWhole)
{
    const std::string good = WriteRecord(*EveryType()[3]);
    // Forty characters take away at least two samples while the count still says 36. The form feed
    // is put back so that the record is ended properly and only its contents fall short.
    std::string cutInSamples = good.substr(0, good.size() - 40) + "\f";
    std::string cutInFixed;
    {
        const auto f = Split(good, '\t');
        // Keeps 20 of the 33 fixed fields, with a form feed in place of the last tab.
        for (std::size_t i = 0; i < 20; ++i)
            cutInFixed += f[i] + (i + 1 < 20 ? "\t" : "\f");
    }
    std::string fiveThousand = Edited({{33, "5000"}});
    fiveThousand.pop_back();
    // Adds 4964 samples to the 36 present, so the record really holds the 5000 it claims and a
    // lack of fields cannot be the reason for refusal.
    for (int j = 36; j < 5000; ++j)
        fiveThousand += "\t1.0";
    fiveThousand += '\f';

    const struct {
        const char* name;
        std::string text;
        // False only where the first record is good: the one-record reader never gets to the bad
        // second one, while the list reader must refuse both together.
        bool firstRecordBad;
    } cases[] = {
        {"empty text", "", true},
        {"plain words", "Hello, this is a note about lamps.", true},
        {"plain words with a form feed", "Hello\tworld\f", true},
        {"a bare form feed", "\f", true},
        {"record cut in its samples", cutInSamples, true},
        {"record cut in its fixed fields", cutInFixed, true},
        {"5000 samples", fiveThousand, true},
        {"negative sample count", Edited({{33, "-3"}}), true},
        {"huge sample count", Edited({{33, "1e30"}}), true},
        {"sample count past int64", Edited({{33, "99999999999999999999999"}}), true},
        {"zero step", Edited({{32, "0"}}), true},
        {"negative step", Edited({{32, "-10"}}), true},
        {"negative illuminant", Edited({{6, "-1"}}), true},
        {"illuminant past custom", Edited({{6, "31"}}), true},
        {"huge illuminant", Edited({{6, "9e99"}}), true},
        {"a good record, then a bad one", good + Edited({{33, "5000"}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // What the caller held before stays as it was.
        std::vector<std::shared_ptr<Specimen>> held{std::make_shared<Specimen>()};
        // Compared by pointer later, so replacing the held specimen with an equal one would also
        // fail.
        const auto before = held[0];
        std::string message;
        EXPECT_FALSE(ReadRecords(c.text, held, message));
        ASSERT_EQ(held.size(), 1u);
        EXPECT_EQ(held[0], before);
        // rfind with position 0 can match only at the start, which makes it a test for the prefix.
        EXPECT_EQ(message.rfind("** Error ** ", 0), 0u) << message;

        if (c.firstRecordBad) {
            std::shared_ptr<Specimen> one = before;
            // Cleared so that the text left by ReadRecords cannot satisfy the check below.
            message.clear();
            EXPECT_FALSE(ReadFirstRecord(c.text, one, message));
            EXPECT_EQ(one, before);
            EXPECT_EQ(message.rfind("** Error ** ", 0), 0u) << message;
        }
    }
}

// A specimen without samples, as a document may hold, travels with its
// metadata, whatever its step; the light and reference slots need a spectrum.
TEST(ClipboardRecord, ASpecimenWithoutSamplesPastesWithItsMetadata)
{
    Specimen empty;
    empty.Id1 = "no spectrum";
    empty.Material = "paper";
    empty.Type = 0;
    const std::string text = WriteRecord(empty);
    std::vector<std::shared_ptr<Specimen>> pasted;
    std::string message;
    ASSERT_TRUE(ReadRecords(text, pasted, message)) << message;
    ASSERT_EQ(pasted.size(), 1u);
    ExpectSameRecordFields(empty, *pasted[0]);
    EXPECT_EQ(pasted[0]->NumData, 0);

    std::shared_ptr<Specimen> slot;
    // Both slots refuse, although a light with samples is accepted for list 0 in a later test: the
    // missing spectrum decides, and the slot stays null.
    for (int64_t list : {0, 1}) {
        message.clear();
        EXPECT_FALSE(ReadCustIllumRef(text, list, Array2D<double>(3, 3), 1.0, 0, slot, message));
        EXPECT_EQ(message, ClipboardRecord::kNoSpectrumSlotMessage);
        EXPECT_EQ(slot, nullptr);
    }
}

TEST(ClipboardRecord, CustomIlluminantCodeIsAccepted)
{
    std::shared_ptr<Specimen> s;
    std::string message;
    // 30 is the highest index accepted; 31 is among the refused records above.
    ASSERT_TRUE(ReadFirstRecord(Edited({{6, "30"}}), s, message)) << message;
    EXPECT_EQ(s->IlluminantIndex, 30);
}

TEST(ClipboardRecord, WriterNeverReadsPastTheSampleArray)
{
    Specimen s;
    // Claims more samples than the array of 3001 holds. The writer must cut the count as well as
    // the samples, or the record would announce 5000 values and be refused on reading.
    s.NumData = 5000;
    s.DataInc = 1;
    const auto f = Split(WriteRecord(s), '\t');
    ASSERT_EQ(f.size(), 33u + Specimen::kRawSize);
    EXPECT_EQ(f[32], "3001");
}

// Each test starts with the tables filled and a known specimen in the slot. Paste clears the
// message but not the slot, so a message belongs to the latest call while the slot carries over
// from one call to the next.
class CustIllumRef : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillTables();
        previous = std::make_shared<Specimen>();
        previous->Id1 = "previous";
        slot = previous;
    }

    // The matrix and the numbers are the same for every paste; only the text and the selected list
    // vary.
    bool Paste(const std::string& text, int64_t selectedList)
    {
        message.clear();
        Array2D<double> matrix(3, 3);
        matrix.at(0, 0) = matrix.at(1, 1) = matrix.at(2, 2) = 1.0;
        return ReadCustIllumRef(text, selectedList, matrix, 1.0 / 2.2, 0, slot, message);
    }

    // A second pointer to the first occupant lets a test see whether a refused paste left the slot
    // alone.
    std::shared_ptr<Specimen> previous, slot;
    std::string message;
};

TEST_F(CustIllumRef, SlotsRefuseTheirTypesWithTheirMessages)
{
    const auto all = EveryType();
    const std::string light = WriteRecord(*all[0]);
    const std::string observer = WriteRecord(*all[2]);
    const std::string reflective = WriteRecord(*all[3]);

    // List 0 refuses the reflective record that list 1 accepts at the end of this test, so the
    // type check depends on the slot.
    EXPECT_FALSE(Paste(reflective, 0));
    EXPECT_EQ(message, ClipboardRecord::kCustomIlluminantTypeMessage);
    EXPECT_EQ(slot, previous);

    EXPECT_FALSE(Paste(observer, 1));
    EXPECT_EQ(message, ClipboardRecord::kReferenceTypeMessage);
    EXPECT_EQ(slot, previous);

    // Neither slot exists for another SelectedList: nothing, and nothing to say.
    EXPECT_FALSE(Paste(light, 2));
    EXPECT_EQ(message, "");
    EXPECT_EQ(slot, previous);

    EXPECT_FALSE(Paste("Hello", 1));
    EXPECT_EQ(message.rfind("** Error ** ", 0), 0u) << message;
    EXPECT_EQ(slot, previous);

    // Has to come after the refusals, because success replaces the slot they compare with
    // previous.
    ASSERT_TRUE(Paste(reflective, 1)) << message;
    EXPECT_EQ(slot->Type, 3);
}

TEST_F(CustIllumRef, FirstRecordIsComputedUnderItsOwnConditions)
{
    const auto all = EveryType();
    // Both differ from the builder's 0 and 63.66, so finding them in the slot shows that the
    // record's conditions were used.
    all[0]->observer = 1;
    all[0]->CIECAM02La = 20.0;
    // The other samples of this light stay below 0.003, so reading a neighbouring wavelength could
    // not give 0.75. Data1nm starts at 380 nm, which puts 500 nm at index 120.
    all[0]->DataOriginal[28] = 0.75;
    // Three records, or one without its form feed: the first is the one taken.
    std::string single = WriteRecord(*all[0]);
    single.pop_back();
    for (const std::string& text : {WriteRecords({all[0], all[3], all[4]}), single}) {
        ASSERT_TRUE(Paste(text, 0)) << message;
        EXPECT_EQ(slot->Id1, "light Id1");
        EXPECT_EQ(slot->observer, 1);
        EXPECT_DOUBLE_EQ(slot->CIECAM02La, 20.0);
        EXPECT_DOUBLE_EQ(slot->CIECAM02Nc, 0.9);
        EXPECT_TRUE(slot->Data1nmAvailable);
        // 500 nm is sample 28 of the 360..730 nm grid at 5 nm.
        EXPECT_NEAR(slot->Data1nm.Read()[120], 0.75, 1e-9);
    }
}

} // namespace

// A paste is counted as the specimens its records become, before any is
// made: a light, a reflective specimen, one without samples and one whose
// text is long count as those records read, and a window's rows and the copy
// it makes of each add to them.
TEST(ClipboardRecord, ATextIsCountedAsTheSpecimensItsRecordsBecome)
{
    auto wordy = LabelledSpecimen("w", 4, 400, 20, 16, 0.3);
    // The long note makes this specimen's text outweigh that of the others, so a count that
    // ignored text length would come out too low.
    wordy->Note = std::string(5000, 'n');
    const std::string text = WriteRecords({LabelledSpecimen("l", 0, 380, 5, 81, 1.0),
                                           LabelledSpecimen("r", 3, 360, 10, 41, 0.01), std::make_shared<Specimen>(),
                                           wordy});
    std::vector<std::shared_ptr<Specimen>> read;
    std::string message;
    ASSERT_TRUE(ReadRecords(text, read, message)) << message;
    // These totals come from specimens actually read, while CountRecords sees only the text; the
    // two must agree to the byte.
    uint64_t sum = 0, largest = 0;
    for (const auto& s : read) {
        sum += SpecimenMemory::SpecimenBytes(*s);
        largest = std::max(largest, SpecimenMemory::SpecimenBytes(*s));
    }

    const SpecimenMemory::PasteCount count = ClipboardRecord::CountRecords(text);
    EXPECT_EQ(count.Records(), 4u);
    EXPECT_EQ(count.Needed({}), sum);
    // The first keeper value is added once per record, here 4 * 100 bytes.
    EXPECT_EQ(count.Needed({100, false}), sum + 4 * 100);
    // The flag adds room for one more specimen, the largest, and not for a second copy of all
    // four.
    EXPECT_EQ(count.Needed({100, true}), sum + 4 * 100 + largest);
}

// Just short of what the paste holds, nothing is made and the storage
// message says why; with it, every record is read.
TEST(ClipboardRecord, APasteIsRefusedBeforeAnyRecordIsMadeWhereItDoesNotFit)
{
    const std::string text = WriteRecords({LabelledSpecimen("a", 0, 380, 5, 81, 1.0),
                                           LabelledSpecimen("b", 3, 380, 10, 36, 0.5)});
    const auto kept = std::make_shared<Specimen>();
    for (const SpecimenMemory::PasteKeeper keeper :
         {SpecimenMemory::PasteKeeper{}, SpecimenMemory::PasteKeeper{2048, false}, SpecimenMemory::PasteKeeper{512, true}}) {
        // Counted before any limit is set, and separately for each keeper, since each one needs a
        // different amount.
        const uint64_t needed = ClipboardRecord::CountRecords(text).Needed(keeper);
        std::vector<std::shared_ptr<Specimen>> read{kept};
        std::string message;
        {
            // The inner block ends this limit before the next one is set. One byte too few must
            // refuse and the exact amount must pass, so the boundary is tested from both sides.
            const SmallMachine machine(needed - 1);
            EXPECT_FALSE(ReadRecords(text, read, message, keeper));
        }
        EXPECT_EQ(message, SpecimenMemory::kStorageMessage);
        // The refused paste leaves the earlier specimen in the list; the successful one below
        // replaces it, giving two and not three.
        EXPECT_EQ(read, std::vector<std::shared_ptr<Specimen>>{kept});
        const SmallMachine machine(needed);
        EXPECT_TRUE(ReadRecords(text, read, message, keeper)) << message;
        EXPECT_EQ(read.size(), 2u);
    }
}
