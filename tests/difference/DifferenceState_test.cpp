/*
 * Checks the parts of the Difference window that work without showing it: captions, surround
 * factors, number fields, the state object and the tables that describe thresholds and form
 * controls. DifferenceState takes its starting values from an AppState and later holds one result
 * slot per test. The threshold table reaches into that state through pointers to members, so one
 * loop can set and read back all the thresholds.
 */
#include "settings/AppState.h"
#include "difference/DifferenceForm.h"
#include "difference/DifferenceState.h"

#include <gtest/gtest.h>

#include <cmath>

#include <set>
#include <string>

TEST(DifferenceCaption, NamesObserverIlluminantAndAbsolute)
{
    struct Case {
        int64_t Observer, Illuminant;
        bool Relative;
        const char* Caption;
    };
    // Observer 0 gives 2 degrees and 1 gives 10 degrees; the illuminant is an index into a list,
    // such as 4 for D65.
    for (const Case& c : {Case{0, 4, false, "2\u00B0/D65 Abs"}, Case{1, 2, false, "10\u00B0/D50 Abs"},
                          Case{0, 19, false, "2\u00B0/LEDB1 Abs"}, Case{1, 20, false, "10\u00B0/LEDB2 Abs"},
                          Case{1, 29, false, "10\u00B0/ID65 Abs"}, Case{0, 0, true, "2\u00B0/A Rel"}})
        EXPECT_EQ(ObsIllumCaption(c.Observer, c.Illuminant, c.Relative), c.Caption);
}

TEST(DifferenceSurround, RowsGiveTheCie159Factors)
{
    double c = 0, Nc = 0, F = 0;
    ASSERT_TRUE(SurroundFactors("dark", c, Nc, F));
    EXPECT_EQ(c, 0.525);
    EXPECT_EQ(Nc, 0.8);
    EXPECT_EQ(F, 0.8);
    ASSERT_TRUE(SurroundFactors("dim", c, Nc, F));
    EXPECT_EQ(c, 0.59);
    EXPECT_EQ(Nc, 0.9);
    ASSERT_TRUE(SurroundFactors("average", c, Nc, F));
    EXPECT_EQ(c, 0.69);
    EXPECT_EQ(F, 1.0);
    // An unknown name returns false and leaves the outputs as they were, so c still holds the 0.69
    // of "average".
    EXPECT_FALSE(SurroundFactors("bright", c, Nc, F));
    EXPECT_EQ(c, 0.69);
}

// The whole text has to be a number, not an integer: blanks around it and a decimal comma are
// accepted, while "5 lux" and the unfinished "1e" are refused.
TEST(DifferenceFieldNumber, TakesWholeNumbersOnly)
{
    struct Case {
        const char* Text;
        bool Ok;
        double Value;
    };
    for (const Case& c : {Case{"5", true, 5}, Case{" 0.002 ", true, 0.002}, Case{"0,5", true, 0.5},
                          Case{"-1", true, -1}, Case{"1e3", true, 1000}, Case{".5", true, 0.5},
                          Case{"", false, 0}, Case{"abc", false, 0}, Case{"5 lux", false, 0},
                          Case{"1.2.3", false, 0}, Case{"-", false, 0}, Case{"1e", false, 0}}) {
        double v = -99;
        EXPECT_EQ(ReadFieldNumber(c.Text, v), c.Ok) << c.Text;
        // The value is compared only after a success; for refused text just the return value is
        // checked.
        if (c.Ok) {
            EXPECT_DOUBLE_EQ(v, c.Value) << c.Text;
        }
    }
    EXPECT_EQ(FieldText(5), "5");
    EXPECT_EQ(FieldText(0.002), "0.002");
}

TEST(DifferenceSettings, OpeningTakesTheSettingsOfTheSameQuantity)
{
    AppState settings;
    settings.CollObserver = 1;
    settings.CollIlluminant = 2;
    // Three thresholds get values unlike their defaults and unlike each other, so a copy into the
    // wrong property would show. The ones left alone show the defaults further down.
    settings.DiffThreshdEC = 3.5;
    settings.DiffThreshdhab = 2.5;
    settings.DiffThreshdMdensB = 0.7;
    DifferenceState d;
    d.TakeSettings(settings, settings, settings, std::vector<double>(401, 1.0));
    EXPECT_EQ(d.observer, 1);
    EXPECT_EQ(d.IlluminantIndex, 2);
    EXPECT_EQ(d.ColorimetryIlluminant.size(), 401u);
    EXPECT_EQ(d.LuminanceAmbient, 200);
    EXPECT_EQ(d.Ccoef, 0.69);
    EXPECT_EQ(d.PassFail, "dE(ab)");
    EXPECT_EQ(d.ThreshdEc, 3.5);
    EXPECT_EQ(d.Threshdhab, 2.5);
    EXPECT_EQ(d.ThreshdMdensB, 0.7);
    EXPECT_EQ(d.ThreshdSum, 1.0);
    EXPECT_EQ(d.Threshdxc, 0.002);
    EXPECT_EQ(d.ThreshdIdensR, 5.0);
    // The state keeps a pointer into the settings rather than a copy of the matrix, so the
    // settings object must outlive the state.
    EXPECT_EQ(d.matXYZtoRGB, &settings.MonXYZtoRGB);
    EXPECT_TRUE(d.RelSpec && d.RelRefSpec);
    EXPECT_FALSE(d.EnableDiffExport);
}

TEST(DifferenceSettings, EveryThresholdHasOneFieldPropertyAndKey)
{
    std::set<std::string> fields, keys;
    DifferenceState d;
    int reevaluating = 0, k = 0;
    for (const ThresholdField& t : ThresholdFields()) {
        fields.insert(t.Field);
        keys.insert(t.Key);
        // The thresholds are numbered 1 to 47 here, and the second loop expects the same numbers
        // in the same order.
        d.*t.Threshold = ++k;
        reevaluating += t.Reevaluates ? 1 : 0;
    }
    EXPECT_EQ(fields.size(), 47u);
    EXPECT_EQ(keys.size(), 47u);
    // Two fields sharing a property would read back the later value.
    k = 0;
    for (const ThresholdField& t : ThresholdFields())
        EXPECT_EQ(d.*t.Threshold, ++k) << t.Field;
    EXPECT_EQ(reevaluating, 17);
}

TEST(DifferenceResults, SlotsGrowWithTheTestsAndStartEmpty)
{
    DifferenceState d;
    d.dEab = {1.5};
    d.ResizeResults(3);
    EXPECT_EQ(d.Mismatch.size(), 3u);
    EXPECT_EQ(d.testpf.size(), 3u);
    for (std::vector<double>* a : d.DifferenceArrays())
        EXPECT_EQ(a->size(), 3u);
    // Growing from one slot to three keeps the result already in slot 0; only the new slots are
    // filled with NaN.
    EXPECT_EQ(d.dEab[0], 1.5);
    EXPECT_TRUE(std::isnan(d.dEab[2]));  // not 0: a row not yet paired has no difference
}

TEST(DifferenceFormTable, ContainersComeBeforeWhatTheyHold)
{
    const std::vector<FormRow>& rows = DifferenceFormRows();
    ASSERT_EQ(rows.size(), 298u);
    std::set<std::string> made;
    for (const FormRow& r : rows) {
        // insert reports false for a name already present, so this also proves the names unique.
        EXPECT_TRUE(made.insert(r.Name).second) << r.Name;
        // An empty parent marks a row at the top level. For the others the order matters to code
        // that builds the form in one pass, since the parent must exist before its child.
        if (*r.Parent) {
            EXPECT_TRUE(made.count(r.Parent)) << r.Name;
        }
    }
    EXPECT_STREQ(rows.front().Name, "GroupBox1");
    EXPECT_STREQ(rows.back().Name, "Fld2000kH");
}
