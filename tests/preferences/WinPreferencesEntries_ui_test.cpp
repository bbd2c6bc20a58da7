// The Preferences window's fields: what each refuses and says, and what it
// stores when it accepts.
#include "preferences/WinPreferencesFixture.h"
#include "common/NumberFormat.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace {

// Each row gets its own window and its own start-up settings. A refusal counts as exactly one beep
// and one message, an acceptance as none of either. An accepted text stays as typed; a refused one
// gives way to the value in force in the field's own format, such as 0.3290 for the white y.
TEST_F(WinPreferencesTest, RefusedEntriesBeepSayWhyAndPutTheAcceptedValueBack)
{
    struct Case {
        const char* Field;
        const char* Typed;
        const char* Shown; // the field's text after leaving it
        bool Refused;
    };
    // The bound depends on the field: a difference threshold may be 0, the CMC weight, the
    // adapting luminance, the white y and gamma may not. Primaries are also checked in pairs. With
    // the sRGB start values red x 0.8 and red y 0.33 make 1.13, above 1, and are refused; green x
    // 0.25 with y 0.60 makes 0.85 and passes.
    const Case cases[] = {
        {"FldThreshdEab", "-1", "5", true},      {"FldThreshdEab", "0", "0", false},
        {"FldCMCl", "0", "1", true},             {"Fld2000kH", "-2", "1", true},
        {"Fld1994kC", "1.5", "1.5", false},      {"FldDiffCIECAM02La", "0", "200", true},
        {"FldWx", "abc", "0.3127", true},        {"FldWy", "0", "0.3290", true},
        {"FldRx", "0.8", "0.6400", true},        {"FldBy", "-0.01", "0.0600", true},
        {"FldGx", "0.25", "0.25", false},        {"FldGamma", "0", "2.4", true},
        {"FldGamma", "0.000000001", "0.000000001", false},
    };
    for (const Case& c : cases) {
        // The recorder belongs to the fixture and lives through all rows, so the counts of the row
        // before must go first.
        rec.Messages.clear();
        rec.Beeps = 0;
        WinPreferences* w = Open();
        QLineEdit* f = Leave(w, c.Field, c.Typed);
        ASSERT_NE(f, nullptr) << c.Field;
        EXPECT_EQ(f->text().toStdString(), c.Shown) << c.Field << " " << c.Typed;
        EXPECT_EQ(rec.Beeps, c.Refused ? 1 : 0) << c.Field << " " << c.Typed;
        EXPECT_EQ(rec.Messages.size(), c.Refused ? 1u : 0u) << c.Field << " " << c.Typed;
        Close(w);
        // An accepted entry is stored in the settings, so the next row needs fresh ones; the
        // window is closed before they are replaced.
        application = std::make_unique<TestApplication>();
        application->SetStartUpValues();
    }
}

TEST_F(WinPreferencesTest, ARefusedFieldShowsTheValueInForceAsATextThatReadsBackAsIt)
{
    // Its mask would show 1e-100 as "0" (or "0.00"); 1e308 keeps the field's
    // own 309 digits, which read back as it.
    const char* const fields[] = {"FldThreshdEab", "FldCMCl", "FldDiffCIECAM02La", "FldCIECAM02La", "FldZone0"};
    // 1 followed by 308 zeros is 10^308, still below the largest double of about 1.8 * 10^308, so
    // the whole digit string reads back as a finite number.
    const std::string big = "1" + std::string(308, '0');
    const std::pair<const char*, std::string> values[] = {{"1e-100", "1e-100"}, {"1e308", big}, {"2.25", "2.25"}};
    WinPreferences* w = Open();
    for (const char* field : fields)
        for (const auto& [typed, shown] : values) {
            SCOPED_TRACE(std::string(field) + " " + typed);
            // Twice: a slider moved by the first leaves the typed value to the second.
            Leave(w, field, typed);
            Leave(w, field, typed);
            // Whatever the two entries said is dropped, so the message counted below is the one
            // for -1.
            rec.Messages.clear();
            QLineEdit* f = Leave(w, field, "-1");
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(rec.Messages.size(), 1u);
            // The zone's mask adds two decimals.
            EXPECT_EQ(f->text().toStdString().substr(0, shown.size()), shown);
            // Compared without tolerance: the shown text has to give the identical double. The
            // prefix comparison above would let 2.255 pass for 2.25; this one does not.
            EXPECT_EQ(ValLocal(f->text().toStdString()), std::strtod(typed, nullptr));
        }
    Close(w);
}

TEST_F(WinPreferencesTest, AZoneFieldLeftWithoutAnEditChangesNothing)
{
    // With all limits at 0 no limit is above its neighbour, so a check of the untouched second
    // field would have to complain. The silence expected after its focus loss shows that it was
    // left alone.
    application->DiffZoneValues = {0, 0, 0, 0};
    WinPreferences* w = Open();
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(w->FldZone1(), &out);
    EXPECT_TRUE(rec.Messages.empty());
    w->FldZone0()->setText("1");
    // setText clears the modified flag, so the flag has to be set after the text for the entry to
    // count as an edit.
    w->FldZone0()->setModified(true);
    QCoreApplication::sendEvent(w->FldZone0(), &out);
    // Raising the lowest limit to 1 lifts the three above it, which were at 0, so no zone ends
    // below the one before it.
    EXPECT_EQ(application->DiffZoneValues, (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(w->FldZone3()->text(), "1.00");
    w->FldZone2()->setText("0.5");
    w->FldZone2()->setModified(true);
    // 0.5 lies below the second limit, which the first edit lifted to 1, so the entry is refused
    // and the field shows its own limit in force again.
    QCoreApplication::sendEvent(w->FldZone2(), &out);
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text, "The difference zone value must be greater than 1.00");
    EXPECT_EQ(w->FldZone2()->text(), "1.00");
}

// Unlike a refused threshold or primary, a light threshold under the bound is replaced by a fixed
// 0.0001, not by the value in force before.
TEST_F(WinPreferencesTest, ALightThresholdBelowTheBoundBecomesOneTenThousandth)
{
    application->RelSpecDefined = true;
    // The threshold is relative to this average: 0.0001 * 50 gives the 0.005 expected at the end.
    application->RelSpecimenAverage = 50;
    WinPreferences* w = Open();
    w->FldLightThreshold()->setText("0");
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(w->FldLightThreshold(), &out);
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text,
              "The Light Threshold Value was read as 0. The value must be greater than 0.0, resetting to 0.0001");
    EXPECT_EQ(w->FldLightThreshold()->text(), "0.0001");
    Close(w);
    EXPECT_DOUBLE_EQ(application->LightThreshold, 0.0001);
    EXPECT_DOUBLE_EQ(application->RelSpecimenThreshold, 0.005);
}

TEST_F(WinPreferencesTest, EachRefusalSaysWhyAndStoresNothingEachAcceptanceStores)
{
    using Value = std::function<double(const AppState&)>;
    // MonPrimaries holds x before y for each point: the white at 0 and 1, red at 2 and 3, green x
    // at 4.
    const Value wx = [](const AppState& a) { return a.MonPrimaries[0]; };
    const Value wy = [](const AppState& a) { return a.MonPrimaries[1]; };
    const Value rx = [](const AppState& a) { return a.MonPrimaries[2]; };
    const Value ry = [](const AppState& a) { return a.MonPrimaries[3]; };
    const Value gx = [](const AppState& a) { return a.MonPrimaries[4]; };
    const Value gamma = [](const AppState& a) { return a.MonGamma; };
    const Value light = [](const AppState& a) { return a.LightThreshold; };
    const Value cct = [](const AppState& a) { return a.DiffThreshdCCT; };
    const Value kL = [](const AppState& a) { return a.DiffkL2000; };
    const Value la = [](const AppState& a) { return a.DiffLuminanceAmbient; };
    struct Case {
        const char* Field;
        const char* Typed;
        // For the light threshold this holds just the number reported as read; the rest of the
        // sentence is added when comparing.
        const char* Message; // empty: accepted
        const char* Shown;   // the field's text afterwards
        Value Stored;
        double Expected;
    };
    const char* threshold = "The Light Threshold Value was read as ";
    const std::string tail = ". The value must be greater than 0.0, resetting to 0.0001";
    // Some rows sit on either side of a bound: 1e-9 is accepted as gamma and as light threshold,
    // 0.0000000009 is refused by both. In 0,31,27 the second comma still takes up a place after
    // the first, five in all, so 3127 is divided by 10^5 and gives 0.03127. Text that is no number
    // gets a message of its own from the primaries, while the light threshold reads abc as 0 and
    // applies its bound.
    const Case cases[] = {
        {"FldWy", "0", "The white y value must be greater than 0", "0.3290", wy, 0.329},
        {"FldWx", "-0.1", "The white x value must be greater than or equal to 0", "0.3127", wx, 0.3127},
        {"FldGx", "0.5", "The green x and y values must not add up to more than 1", "0.3000", gx, 0.3},
        {"FldWx", "0.3127abc", "The white x value must be a number", "0.3127", wx, 0.3127},
        // A comma is a decimal comma: every one is passed over, the first sets the divisor.
        {"FldWx", "0,3127", "", "0,3127", wx, 0.3127},
        {"FldGamma", "2,2", "", "2,2", gamma, 2.2},
        {"FldWx", "0,31,27", "", "0,31,27", wx, 0.03127},
        {"FldRx", "0,7x", "The red x value must be a number", "0.6400", rx, 0.64},
        {"FldRx", "", "The red x value must be a number", "0.6400", rx, 0.64},
        {"FldRy", "0", "", "0", ry, 0.0}, // only the white's y must be above 0
        {"FldRx", " 0.6 ", "", " 0.6 ", rx, 0.6},
        {"FldWx", "0.671", "", "0.671", wx, 0.671}, // x + y exactly 1
        {"FldGamma", "2.2x", "The gamma value must be greater than 0.0", "2.4", gamma, 2.4},
        {"FldGamma", "0.0000000009", "The gamma value must be greater than 0.0", "2.4", gamma, 2.4},
        {"FldGamma", "1e-9", "", "1e-9", gamma, 1e-9},
        {"FldLightThreshold", "-0.5", "-0.5", "0.0001", light, 0.0001},
        {"FldLightThreshold", "abc", "0", "0.0001", light, 0.0001},
        {"FldLightThreshold", "0.0000000009", "0.0000000009", "0.0001", light, 0.0001},
        {"FldLightThreshold", "0.000000001", "", "0.000000001", light, 1e-9},
        {"FldLightThreshold", "2", "", "2", light, 2.0},
        {"FldThreshdCCT", "-0.01", "The threshold must be 0 or greater.", "100", cct, 100},
        {"FldThreshdCCT", "0", "", "0", cct, 0},
        {"Fld2000kL", "0", "The weighting factor must be greater than 0.", "1", kL, 1},
        {"Fld2000kL", "-1", "The weighting factor must be greater than 0.", "1", kL, 1},
        {"Fld2000kL", "0.001", "", "0.001", kL, 0.001},
        {"FldDiffCIECAM02La", "-5", "The adapting luminance La must be greater than 0.", "200", la, 200},
    };
    for (const Case& c : cases) {
        application = std::make_unique<TestApplication>();
        application->SetStartUpValues();
        // Set after the start-up values, which could overwrite it, and before the window opens;
        // the last row expects this 200 to survive.
        application->DiffLuminanceAmbient = 200;
        rec.Messages.clear();
        rec.Beeps = 0;
        WinPreferences* w = Open();
        QLineEdit* f = Leave(w, c.Field, c.Typed);
        ASSERT_NE(f, nullptr) << c.Field;
        const std::string where = std::string(c.Field) + " '" + c.Typed + "'";
        const bool refused = *c.Message != '\0';
        EXPECT_EQ(rec.Beeps, refused ? 1 : 0) << where;
        ASSERT_EQ(rec.Messages.size(), refused ? 1u : 0u) << where;
        if (refused) {
            const std::string expected = std::string(c.Field) == "FldLightThreshold"
                                             ? threshold + std::string(c.Message) + tail
                                             : std::string(c.Message);
            EXPECT_EQ(rec.Messages[0].Text, expected) << where;
        }
        EXPECT_EQ(f->text().toStdString(), c.Shown) << where;
        // Read before the window goes away, so an accepted value was stored by the focus loss and
        // not by a closing.
        EXPECT_DOUBLE_EQ(c.Stored(*application), c.Expected) << where;
        // Deleted without close(), and before the next row replaces the settings. If an ASSERT
        // ends the test earlier, TearDown deletes the window.
        delete w;
    }
}

TEST_F(WinPreferencesTest, WholeNumberFieldsAndTheirArrowsStoreWhatTheirBoundsAllow)
{
    // The name Leave hides the fixture's function of that name in this test, so the focus event is
    // sent by hand below. Typed means that the text is set and nothing else happens.
    enum Press { Leave, Up, Down, Typed };
    struct Case {
        const char* Field;
        const char* Text;
        Press How;
        const char* Shown; // the field's text afterwards
        int64_t Stored;
    };
    const char* huge = "99999999999999999999"; // beyond 64 bits
    const char* hugeNegative = "-99999999999999999999";
    // Text and stored value part ways on leaving: 0 stays in the marker size while 1 is stored,
    // and 12 in the locus width is stored as 9. Fractions are cut before the arrow's step, so 12.7
    // going down is 12 - 1 = 11. From 150 the lower arrow gives 149, but the upper one gives 151
    // cut to 99.
    const Case cases[] = {
        {"FldArrowWidth", "0", Leave, "0", 1},
        {"FldMarkerSize", "0", Leave, "0", 1},
        {"FldMarkerSize", "-4", Leave, "-4", 1},
        {"FldMarkerSize", "0", Down, "1", 1},
        {"FldPairLineWidth", "150", Down, "149", 149}, // an arrow bounds only the side it moves toward
        {"FldPairLineWidth", "150", Up, "99", 99},
        {"FldConnectLineWidth", "12.7", Down, "11", 11},
        {"FldConnectLineWidth", "12.7", Leave, "12.7", 12},
        {"FldArrowLength", "", Up, "1", 1},
        {"FldLocusLineWidth", "-5", Up, "-4", -4},
        {"FldLocusLineWidth", "15", Down, "14", 14},
        {"FldLocusLineWidth", "9", Up, "9", 9},
        {"FldLocusLineWidth", "2.7", Up, "3", 3},
        {"FldLocusLineWidth", "2.7", Down, "1", 1},
        {"FldLocusLineWidth", "12", Leave, "12", 9},
        {"FldArrowLength", huge, Up, "99", 99},
        {"FldArrowLength", hugeNegative, Down, "1", 1},
        {"FldDiffLineWidth", huge, Typed, huge, 9},
        {"FldDiffLineWidth", huge, Up, "9", 9},
        {"FldDiffLineWidth", hugeNegative, Down, "1", 1},
        {"FldSearchLineWidth", huge, Up, "9", 9},
        {"FldSearchLineWidth", hugeNegative, Down, "1", 1},
        {"FldSearchLineWidth", "2.9", Typed, "2.9", 2},
    };
    WinPreferences* w = Open();
    // The pointers below lead into this settings object, so it must not be replaced while the rows
    // run.
    AppState& s = *application;
    const std::pair<const char*, int64_t*> settings[] = {
        {"FldArrowWidth", &s.Graph2DArrowWidth},       {"FldArrowLength", &s.Graph2DArrowLength},
        {"FldMarkerSize", &s.Graph2DMarkerSize},       {"FldPairLineWidth", &s.Graph2DPairLineWidth},
        {"FldConnectLineWidth", &s.Graph2DConnectLineWidth}, {"FldLocusLineWidth", &s.Graph2DLocusLineWidth},
        {"FldDiffLineWidth", &s.DiffSpecLineWidth},    {"FldSearchLineWidth", &s.SearchSpecLineWidth},
    };
    // The arrows of the last two fields carry numbered names, so the pairing has to be spelled out
    // here.
    const std::pair<const char*, CollectionWidgets::UpDownArrows*> arrows[] = {
        {"FldArrowWidth", w->ArwArrowWidth()},       {"FldArrowLength", w->ArwArrowLength()},
        {"FldMarkerSize", w->ArwMarkerSize()},       {"FldPairLineWidth", w->ArwPairLineWidth()},
        {"FldConnectLineWidth", w->ArwConnectLineWidth()}, {"FldLocusLineWidth", w->ArwLocusLineWidth()},
        {"FldDiffLineWidth", w->UpDownArrows2()},    {"FldSearchLineWidth", w->UpDownArrows3()},
    };
    for (const Case& c : cases) {
        auto* f = w->Content()->findChild<QLineEdit*>(c.Field);
        ASSERT_NE(f, nullptr) << c.Field;
        f->setText(c.Text);
        if (c.How == Leave) {
            QFocusEvent out(QEvent::FocusOut);
            QCoreApplication::sendEvent(f, &out);
        }
        for (const auto& [name, arrow] : arrows)
            if (std::string(name) == c.Field && (c.How == Up || c.How == Down)) {
                if (c.How == Up)
                    emit arrow->Up();
                else
                    emit arrow->Down();
            }
        EXPECT_EQ(f->text().toStdString(), c.Shown) << c.Field << " " << c.Text;
        for (const auto& [name, setting] : settings) {
            if (std::string(name) == c.Field) {
                EXPECT_EQ(*setting, c.Stored) << c.Field << " " << c.Text;
            }
        }
    }
    // Whole-number fields correct a value silently: none of the rows may cause a message or a
    // beep.
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(rec.Beeps, 0);
}

} // namespace
