// Every reader of a document's values (its exports, a save, the panels,
// Difference, Search, Graph 2D, Lighting and the copies their windows take)
// gives what it gives for the same specimens computed at once, and leaves
// the document's specimens holding no values block: what it computed was its
// own and is given back with it.
#include "ChartCollection.h"
#include "collection/CollectionDocument.h"
#include "collection/ColorValues.h"
#include "collection/DifferenceRows.h"
#include "collection/DisplayItems.h"
#include "difference/DifferenceCalculation.h"
#include "difference/DifferenceState.h"
#include "formats/Cgats17Export.h"
#include "formats/Vantorel3Text.h"
#include "formats/Vantorel5Export.h"
#include "formats/XRiteCgatsExport.h"
#include "graph/Graph2DCore.h"
#include "graph/GraphQuantities.h"
#include "lighting/CriExport.h"
#include "lighting/LightingDisplay.h"
#include "search/SearchDisplay.h"
#include "specimen/CollectionConditions.h"
#include "specimen/SpecModule.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Specimens = std::vector<std::shared_ptr<Specimen>>;

// The 64 bits of the double are written as a whole number, so two texts match just when the values
// are the same to the last bit: 1.0 gives "4607182418800017408 ", and 0.0 and -0.0 differ. The
// trailing space keeps neighbouring numbers apart.
std::string Bits(double v)
{
    return std::to_string(std::bit_cast<uint64_t>(v)) + ' ';
}

std::string ColourText(const Color& c)
{
    return std::to_string(c.r) + ',' + std::to_string(c.g) + ',' + std::to_string(c.b) + ' ';
}

// The pointers are borrowed: they stay valid while the shared pointers in the list live, and keep
// the list's order.
std::vector<const Specimen*> Pointers(const Specimens& specimens)
{
    std::vector<const Specimen*> p;
    for (const auto& s : specimens)
        p.push_back(s.get());
    return p;
}

// Row numbers count from 0, so three specimens give 0, 1, 2 and an empty list gives no rows.
std::vector<int64_t> AllRows(const Specimens& specimens)
{
    std::vector<int64_t> rows;
    for (std::size_t i = 0; i < specimens.size(); ++i)
        rows.push_back(static_cast<int64_t>(i));
    return rows;
}

std::vector<const Specimen*> Lights(const Specimens& specimens)
{
    std::vector<const Specimen*> lights;
    for (const auto& s : specimens)
        if (s->Type == SpectrumType::Light)
            lights.push_back(s.get());
    return lights;
}

// Each cell is closed with a bar, so the cells "ab" and "c" give "ab|c|" and cannot be mistaken
// for "a" and "bc", which give "a|bc|".
std::string PanelText(const std::vector<PanelRow>& rows)
{
    std::string t;
    for (const PanelRow& r : rows)
        for (const std::string& c : r.Cells)
            t += c + '|';
    return t;
}

// Points are written in plotting order with their exact bits, so a changed order or a last-bit
// difference in a coordinate changes the text.
std::string GroupText(const G2DGroup& g)
{
    std::string t;
    for (const G2DPoint& p : g.Group)
        t += Bits(p.X) + Bits(p.Y) + ColourText(p.FillColor);
    return t;
}

// The values a copy holds, as a reader of the copy asks for them.
std::string CopyText(const Specimen& copy)
{
    // Derived() is called before the copy's own fields are read, so whatever that call completes
    // on the copy is already in the text.
    const SpecimenValues& v = copy.Derived();
    std::string t = ColourText(copy.SpecColor) + (copy.RGBClipped ? "clipped " : "");
    for (double x : {copy.Xt, copy.Yt, copy.Zt, copy.MaxVal1nm, copy.NmMax1nm, v.MaxVal, v.Lstar, v.bstar, v.HCAM02,
                     v.TdensB, v.CIEWI, v.CCT, v.CRI8, v.TMRf, v.TMRg, v.SNI})
        t += Bits(x);
    for (double x : v.CRIR)
        t += Bits(x);
    return t + (copy.Data1nmLinear ? "linear" : "");
}

// The name labels a failure; the function turns a list of specimens into one text. The test runs
// the same function on the document's specimens and on the ones computed at once, so the text must
// depend on the specimens alone, not on a clock, an address or an earlier call.
struct Reader {
    const char* name;
    std::function<std::string(const Specimens&)> read;
};

// The list is built on the first call and shared afterwards. A new entry is picked up by the
// test's loop by itself, but it must return a text that is not empty for the fixture's specimens,
// since the test expects that of each reader.
const std::vector<Reader>& Readers()
{
    static const std::vector<Reader> readers = {
        {"Vantorel 5 export",
         [](const Specimens& s) {
             TextExportConditions c;
             // The time is fixed because exports made at different moments are compared as whole
             // strings.
             c.Now = "2020-01-01 00:00:00";
             c.DrawWithOriginalData = false;
             std::string text, message;
             // EXPECT and not ASSERT: a fatal gtest assertion returns without a value, which a
             // function returning a string cannot do. After a failure the reader therefore goes on
             // and returns what it has.
             EXPECT_TRUE(Vantorel5::CanExportText(s, AllRows(s), c, TextExportOptions::All(), message)) << message;
             EXPECT_TRUE(Vantorel5::ExportText(s, AllRows(s), c, TextExportOptions::All(), text, message)) << message;
             return text;
         }},
        {"Vantorel 3 export",
         [](const Specimens& s) {
             TextExportConditions c;
             c.Now = "2020-01-01 00:00:00";
             // The row numbers pass through ExportableRows first, and the export is given what
             // that call returns rather than the full list.
             return Vantorel3::ExportText(s, Vantorel3::ExportableRows(s, AllRows(s)), c, TextExportOptions::All());
         }},
        {"CGATS.17 export",
         [](const Specimens& s) {
             Cgats17ExportOptions o;
             o.withXYZ = o.withxyY = o.withLab = o.withLCHab = o.withLabCh = true;
             std::string text, message;
             EXPECT_TRUE(CanExportCGATS17(Pointers(s), o, message)) << message;
             EXPECT_TRUE(BuildCGATS17Text(Pointers(s), o, {"note", 0, 2, "2020-01-01"}, text, message)) << message;
             return text;
         }},
        {"X-Rite export",
         [](const Specimens& s) {
             XRiteExportOptions o;
             o.chartOrSpot = "Spot";
             o.patchCount = static_cast<int64_t>(s.size());
             std::string text, message;
             // Neither result is checked here. Whatever message remains after both calls is added
             // to the text, so a refusal too has to read the same for both sets of specimens.
             CanExportXRiteCGATS(Pointers(s), o, nullptr, message);
             BuildXRiteCGATSText(Pointers(s), o, {"note", 0, 2, "2020-01-01"}, nullptr, text, message);
             return text + message;
         }},
        {"CRI export",
         [](const Specimens& s) {
             // The lights are gathered again as shared pointers because the export takes a
             // Specimens list, while Lights() gives raw pointers.
             Specimens lights;
             for (const auto& x : s)
                 if (x->Type == SpectrumType::Light)
                     lights.push_back(x);
             return CRIExportText(lights, true);
         }},
        {"save",
         [](const Specimens& s) {
             std::vector<uint8_t> bytes;
             std::string error;
             EXPECT_TRUE(WriteCollectionDocument(50, s, {"saved"}, bytes, error)) << error;
             // The string is built from the byte range and not from a C string, so zero bytes are
             // kept and the comparison covers the whole saved document.
             return std::string(bytes.begin(), bytes.end());
         }},
        {"the selected specimen's panels",
         [](const Specimens& s) {
             const DisplayItems every;  // every group shown
             std::string t;
             for (const auto& x : s)
                 t += PanelText(ColorValueRows(*x, {}, every));
             return t;
         }},
        {"Difference",
         [](const Specimens& s) {
             std::string t;
             const DisplayItems every;
             // Neighbours are compared: four specimens give the pairs 0-1, 1-2 and 2-3. Writing i
             // + 1 < size keeps an empty list out of the loop, where size - 1 would wrap round to
             // a huge unsigned number.
             for (std::size_t i = 0; i + 1 < s.size(); ++i) {
                 const DifferenceSummary d = DifferenceSummaryOf(*s[i], *s[i + 1], {});
                 t += d.LbldEab + d.LbldE2000 + d.LbldE94 + d.LbldECMC + d.LblRMSE;
                 t += PanelText(ShowDifferencesRows(*s[i], *s[i + 1], {}, every));
             }
             // The window's calculation, each test against the first reference.
             DifferenceState d;
             std::vector<const Specimen*> tests = Pointers(s);
             // Needs at least one specimen, as begin() + 1 is taken. The reference also stays
             // among the tests, so the first result compares it with itself.
             const std::vector<const Specimen*> refs(tests.begin(), tests.begin() + 1);
             CalculateDeltas(d, refs, tests);
             for (const std::vector<double>* a : d.DifferenceArrays())
                 for (double v : *a)
                     t += Bits(v);
             return t;
         }},
        {"Search",
         [](const Specimens& s) {
             std::string t;
             Graph2DCore g;
             // Every seventh specimen is matched with its neighbour: 0-1, 7-8, 14-15 and so on.
             // One graph core serves all the matches, so what a plot leaves behind for the next
             // one is part of the text as well.
             for (std::size_t i = 0; i + 1 < s.size(); i += 7) {
                 PlotMatch(g, *s[i], *s[i + 1]);
                 for (const G2DGroup& group : g.DataGroups)
                     t += GroupText(group);
             }
             return t;
         }},
        {"Graph 2D",
         [](const Specimens& s) {
             std::string t;
             for (const auto& [h, v] : {std::pair{7, 8}, std::pair{29, 30}, std::pair{25, 47}, std::pair{17, 19}})
                 t += GroupText(NewGraphSetGroup("set", s, h, v, {}));
             return t;
         }},
        {"Lighting",
         [](const Specimens& s) {
             std::string t;
             for (const Specimen* light : Lights(s)) {
                 const LightingLabels l = LightingLabelTexts(*light);
                 t += l.x + l.y + l.uprime + l.vprime + l.Note + l.Ra + l.R114 + l.R9 + l.R12;
                 // Each light gets a fresh graph core, so its text holds the groups of that
                 // light's plot and none from the light before.
                 Graph2DCore g;
                 DrawSpectralPower(g, *light);
                 for (const G2DGroup& group : g.DataGroups)
                     t += GroupText(group);
             }
             return t;
         }},
        {"a window's copies",
         [](const Specimens& s) {
             std::string t;
             for (const auto& x : s) {
                 // Both ways of copying are read: CopySpecimen into a default-made specimen, then
                 // the copy constructor. The source is a specimen of the document, so neither way
                 // may leave a values block on it.
                 Specimen into;
                 SpecModule::CopySpecimen(*x, into);
                 t += CopyText(into);
                 const Specimen copy = *x;
                 t += CopyText(copy);
             }
             return t;
         }},
    };
    return readers;
}

// SetUp saves a chart collection to bytes_, and both helpers start from those bytes: Read() gives
// specimens as a document opens them, Computed() gives the same ones with the conditions applied.
// Since both come from one saved document in one order, index i means the same specimen in either
// list.
class ReadersKeepNoValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillTables();
        ChartCollection::Options chart;
        chart.Reflective = 150;
        chart.Emissive = 12;
        const Specimens made = ChartCollection::MakeSpecimens(chart);
        std::string error;
        // A fatal failure in SetUp keeps gtest from running the test body, so no test works on a
        // document that was not written.
        ASSERT_TRUE(WriteCollectionDocument(50, made, {"readers"}, bytes_, error)) << error;
        conditions_ = ChartCollection::Conditions(0, 2);
    }

    // Each call parses the bytes again and returns new specimens, so what one caller completes
    // does not show in another's list. The document itself ends here; the returned shared pointers
    // keep its specimens alive.
    Specimens Read() const
    {
        CollectionReadOptions options;
        options.Conditions = &conditions_;
        CollectionDocument doc;
        std::string error;
        EXPECT_TRUE(ReadCollectionDocument(bytes_, doc, error, options)) << error;
        return doc.Specimens;
    }

    // The same specimens computed at once under the read's conditions.
    Specimens Computed() const
    {
        Specimens at;
        for (const auto& s : Read()) {
            auto copy = std::make_shared<Specimen>(*s);
            // Each specimen gets its own copy of the conditions, so nothing written to them can
            // reach the next specimen or the fixture.
            CollectionConditions c = conditions_;
            ApplyConditions(*copy, c);
            at.push_back(copy);
        }
        return at;
    }

    // The saved document that Read() parses. A test may replace it to work on another collection,
    // and both helpers then follow.
    std::vector<uint8_t> bytes_;
    CollectionConditions conditions_;
};

TEST_F(ReadersKeepNoValues, EachReadsWhatSpecimensComputedAtOnceGiveAndKeepsNothing)
{
    // Computed once and used for all the readers, whereas the document is read anew for each of
    // them, so that no reader can profit from what an earlier one left.
    const Specimens at = Computed();
    for (const Reader& reader : Readers()) {
        SCOPED_TRACE(reader.name);
        const Specimens doc = Read();
        // Every row shown first, as a window shows them.
        for (const auto& s : doc)
            s->CompleteRowValues();
        const std::string got = reader.read(doc);
        EXPECT_FALSE(got.empty());
        EXPECT_EQ(got, reader.read(at));
        // Each bool adds 0 or 1, so these count the specimens that hold a values block and those
        // whose colorimetry is no longer pending. Both must be 0 even though the rows were
        // completed and read.
        std::size_t holding = 0, done = 0;
        for (const auto& s : doc) {
            holding += s->HoldsDerived();
            done += !s->ColorimetryPending();
        }
        EXPECT_EQ(holding, 0u);
        EXPECT_EQ(done, 0u);
        // Read again, the same: nothing of the first read was left half done.
        EXPECT_EQ(reader.read(doc), got);
    }
}

// Readers inside one another share what the outer one computed; specimens
// it holds the values of are not changed by it, and it holds them until it
// closes, whatever the readers inside ask.
TEST_F(ReadersKeepNoValues, AReaderInsideAnotherAddsToIt)
{
    const Specimens doc = Read();
    const Specimens at = Computed();
    {
        const ValuesForReader outer(doc);
        EXPECT_EQ(outer.Held(), doc.size());
        const Specimen& s = *doc[0];
        // Kept for its address: the later checks compare addresses and not values, so they would
        // also notice a block computed afresh with equal numbers.
        const SpecimenValues& first = s.Derived();
        {
            // This specimen is already covered by the outer reader. The inner scope closes before
            // the next address check, which shows that its end does not release the outer reader's
            // values.
            const ValuesForReader inner(*doc[1]);
            EXPECT_EQ(&s.Derived(), &first);
            EXPECT_EQ(ValuesForReader::Current(), &outer);
        }
        EXPECT_EQ(&s.Derived(), &first);
        EXPECT_EQ(std::bit_cast<uint64_t>(first.Lstar), std::bit_cast<uint64_t>(at[0]->Derived().Lstar));
        // The values can be read while the specimen itself holds no block: they belong to the open
        // reader.
        EXPECT_FALSE(doc[0]->HoldsDerived());
    }
    EXPECT_EQ(ValuesForReader::Current(), nullptr);
    // A writer's completion, outside any reader, is kept as before.
    doc[2]->Derived().Lstar = 1.0;
    // Written through a pointer to a non-const specimen with no reader open, so the block now
    // stays with the specimen and its colorimetry counts as done.
    EXPECT_TRUE(doc[2]->HoldsDerived());
    EXPECT_FALSE(doc[2]->ColorimetryPending());
}

// The fields a row's completion writes (its tristimulus values, SpecColor,
// RGBClipped, the grid's peak and linearity) are written once, before any
// reader that asked for them reads them: threads reading them through the
// calls that complete them, all at once or one part at a time, while the
// pool completes the same specimens, see only the values of specimens
// computed at once.
TEST_F(ReadersKeepNoValues, RowFieldsAreWrittenOnceBeforeAnyReaderSeesThem)
{
    ChartCollection::Options chart;
    chart.Reflective = 6000;  // enough to be completed side by side
    chart.Emissive = 0;
    const Specimens made = ChartCollection::MakeSpecimens(chart);
    std::string error;
    // Replaces the fixture's document, so the Read() and Computed() calls below give this larger
    // collection.
    ASSERT_TRUE(WriteCollectionDocument(50, made, {"on the pool"}, bytes_, error)) << error;
    const Specimens doc = Read();
    const Specimens at = Computed();
    // This reads the fields and completes nothing, so a caller must first make the call that
    // completes them.
    const auto fields = [](const Specimen& s) {
        return ColourText(s.SpecColor) + (s.RGBClipped ? "c" : "") + (s.Data1nmLinear ? "l" : "") + Bits(s.MaxVal1nm)
               + Bits(s.NmMax1nm) + Bits(s.Xt) + Bits(s.Zn);
    };
    // The expected texts are made before the threads start, which then merely read them.
    std::vector<std::string> want;
    for (const auto& s : at)
        want.push_back(fields(*s));
    std::atomic<bool> started{false}, done{false};
    // Both threads add their mismatches here, and the main thread checks the sum after joining
    // them.
    std::atomic<int64_t> wrong{0};
    // This thread takes specimens 0, 3, 6 and so on, the other one 1, 4, 7 and so on; 2, 5, 8 and
    // so on are left to the pool alone.
    std::thread reader([&] {
        while (!done.load()) {
            for (std::size_t i = 0; i < doc.size(); i += 3) {
                doc[i]->CompleteRowValues();
                wrong += fields(*doc[i]) != want[i];
                wrong += doc[i]->DisplayColor() != at[i]->SpecColor;
            }
            started = true;
        }
    });
    // Another asks for one part at a time, a different one first for each specimen.
    std::atomic<bool> partsStarted{false};
    std::thread parts([&] {
        while (!done.load()) {
            for (std::size_t i = 1; i < doc.size(); i += 3) {
                const Specimen& s = *doc[i];
                const Specimen& w = *at[i];
                // The starting part changes with the specimen: i = 1 runs the cases 1, 2, 3, 0, i
                // = 4 runs 0, 1, 2, 3, and i = 7 runs 3, 0, 1, 2. Each case compares just what its
                // own call has to have completed.
                for (std::size_t k = 0; k < 4; ++k)
                    switch ((i + k) % 4) {
                    case 0:
                        s.CompleteGridPeak();
                        wrong += Bits(s.MaxVal1nm) + Bits(s.NmMax1nm) != Bits(w.MaxVal1nm) + Bits(w.NmMax1nm);
                        break;
                    case 1:
                        s.CompleteTristimulus();
                        wrong += Bits(s.Xt) + Bits(s.Zn) + (s.Data1nmLinear ? "l" : "")
                                 != Bits(w.Xt) + Bits(w.Zn) + (w.Data1nmLinear ? "l" : "");
                        break;
                    case 2: {
                        double lstar = 0;
                        // A refused value counts as wrong too, and the comparison of bits is then
                        // skipped.
                        wrong += !s.TristimulusValueOf(&SpecimenValues::Lstar, lstar)
                                 || Bits(lstar) != Bits(w.Derived().Lstar);
                        break;
                    }
                    default:
                        s.CompleteDisplayColor();
                        wrong += s.SpecColor != w.SpecColor || s.RGBClipped != w.RGBClipped;
                        break;
                    }
            }
            partsStarted = true;
        }
    });
    // The pool starts once both threads have made a full pass, and done is set after it has
    // finished, so both are still reading while it works. Setting done must come before the joins,
    // or the threads' loops would not end.
    while (!started.load() || !partsStarted.load())
        std::this_thread::yield();
    CompleteColorimetry(doc);
    done = true;
    reader.join();
    parts.join();
    EXPECT_EQ(wrong.load(), 0);
    // A sample read without any completing call. The step 499 leaves remainder 1 when divided by
    // 3, so 0, 499 and 998 fall into the first thread's share, the second's and the pool's own.
    for (std::size_t i = 0; i < doc.size(); i += 499)
        EXPECT_EQ(fields(*doc[i]), want[i]) << doc[i]->Id1;
}

} // namespace
