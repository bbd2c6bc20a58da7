/*
 * Drives the preferences window from the outside: a test sets up the shared application state,
 * opens a window, changes its controls and closes it. Closing is what moves the fields back and
 * writes the file, so results are checked after Close. They are read from the running state, from
 * a state reread from the file, or from the next window opened. One group of tests covers which
 * controls exist and how pages switch, another what closing stores, and the last ones check that
 * extreme numbers pass through text fields and file unchanged.
 */
#include "preferences/WinPreferencesFixture.h"
#include "settings/PreferencesBindings.h"
#include "common/NumberFormat.h"

namespace {

TEST_F(WinPreferencesTest, EveryControlOfTheTableIsMadeOnceAndFoundByItsAccessor)
{
    WinPreferences* w = Open();
    std::set<std::string> names;
    for (const FormRow& r : PreferencesFormRows()) {
        // insert().second is false for a name already in the set, so a duplicate row in the table
        // fails here under its own name.
        EXPECT_TRUE(names.insert(r.Name).second) << r.Name;
        EXPECT_NE(w->Content()->findChild<QWidget*>(QString::fromUtf8(r.Name)), nullptr) << r.Name;
    }
    EXPECT_EQ(names.size(), 382u);
    // Accessors of never-used controls work too, and return the one control.
    ASSERT_NE(w->Separator29(), nullptr);
    // Comparing pointers, not just non-null results, shows that the accessor hands out the control
    // already in the window and does not make a second one.
    EXPECT_EQ(w->Separator29(), w->Content()->findChild<QWidget*>("Separator29"));
    EXPECT_EQ(w->StaticText161112()->text(), QString::fromUtf8("∆E"));
    EXPECT_EQ(w->RoundRectangle3()->geometry(), QRect(20, 39, 780, 568));
    EXPECT_EQ(w->SegmentedControl1()->SegmentCount(), 6);
}

TEST_F(WinPreferencesTest, OpensCentredOnTheCollectionPageAndSegmentsSwitchPages)
{
    WinPreferences* w = Open();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The window is 820 wide and half pixels are cut: an available width of 1365 leaves 545, half
    // of it is 272.5, and x must be 272.
    EXPECT_EQ(w->x(), static_cast<int>(std::trunc((area.width() - 820) / 2.0)));
    EXPECT_EQ(w->PnlPrefs()->currentIndex(), 0);
    w->SegmentedControl1_Action(3);
    EXPECT_EQ(w->PnlPrefs()->currentIndex(), 3);
    w->SegmentedControl1_Action(2);
    Close(w);
    EXPECT_EQ(Open()->PnlPrefs()->currentIndex(), 0); // a new window starts on "Collection"
}

TEST_F(WinPreferencesTest, EveryKindOfControlSurvivesCloseAndRestart)
{
    WinPreferences* w = Open();
    w->PopDefObs()->setCurrentIndex(1);                            // popup, stored at once
    w->ChkLinkRGBToIlluminant()->setChecked(false);                // check box with its own handler
    w->PopDefIllum()->setCurrentIndex(2);                          // D50
    // The row is looked up by its text, so the test does not depend on the order of the list. A
    // missing name gives -1, which selects nothing, and the stored name checked below would then
    // differ.
    w->PopRGBSpace()->setCurrentIndex(w->PopRGBSpace()->findText("ProPhoto"));
    w->RdoCollScale1()->setChecked(true);                          // radio button
    w->FldCollLogScaleMin()->setText("0.001");                     // text field
    // The answer has to be queued before the click, because the click on the selector is what asks
    // for a colour.
    rec.ColorAnswers.push_back(Color{10, 20, 30});
    emit w->CSelCollBackground()->MouseDown(1, 1);                 // colour selector
    w->SldCollLa()->setValue(64);                                  // slider
    w->PopCollViewCond()->setCurrentIndex(1);                      // dim
    w->SetTabChecks(2, false);                                     // "None" on the Reflective tab
    w->PopHAxis()->setCurrentIndex(3);
    w->FldMarkerSize()->setText("12");
    w->ChkShowLocus()->setChecked(true);
    w->FldThreshdEab()->setText("2.5");
    w->PopPFMetric()->setCurrentIndex(3);
    w->FldCMCl()->setText("2");
    w->SldSearchTolerance()->setValue(9);
    w->FldLightThreshold()->setText("0.05");
    w->PopRGBMonitor()->setCurrentIndex(w->PopRGBMonitor()->findText("Adobe 1998"));
    Close(w);

    ASSERT_TRUE(fs::exists(Preferences::Location()));
    // Reread() gives a state separate from application, so the checks on s prove what reached the
    // file and not merely what the window left in memory.
    const AppState s = Reread();
    EXPECT_EQ(s.CollObserver, 1);
    EXPECT_FALSE(s.LinkRGBToIlluminant);
    EXPECT_EQ(s.CollIlluminant, 2);
    EXPECT_EQ(s.grgbname, "ProPhoto");
    EXPECT_EQ(s.CollSpecRTScale, "0-1");
    EXPECT_DOUBLE_EQ(s.CollSpecLogScaleMin, 0.001);
    EXPECT_EQ(s.CollSpecBackgroundColor, (Color{10, 20, 30}));
    EXPECT_DOUBLE_EQ(s.CollLuminanceAmbient, 64);
    // The surround is stored as its numbers, not as a row: row 1, dim, becomes a degree of
    // adaptation of 0.9 and a c of 0.59.
    EXPECT_DOUBLE_EQ(s.CollDegreeOfAdapt, 0.9);
    EXPECT_DOUBLE_EQ(s.CollCcoef, 0.59);
    EXPECT_FALSE(s.ShowReflStatusT);
    // The transmissive setting must stay on, since SetTabChecks(2, false) may clear the checks of
    // its own tab only.
    EXPECT_TRUE(s.ShowTransStatusM);
    EXPECT_EQ(s.Graph2DHAxis, 3);
    EXPECT_EQ(s.Graph2DMarkerSize, 12);
    EXPECT_TRUE(s.Graph2DShowLocus);
    EXPECT_DOUBLE_EQ(s.DiffThreshdEab, 2.5);
    EXPECT_EQ(s.DiffPassFailMetric, "dE2000");
    EXPECT_DOUBLE_EQ(s.DiffCMCl, 2.0);
    // The slider counts in hundredths: position 9 is stored as 0.09.
    EXPECT_DOUBLE_EQ(s.SearchTolerance, 0.09);
    EXPECT_DOUBLE_EQ(s.LightThreshold, 0.05);
    EXPECT_EQ(s.MonRGBName, "Adobe 1998");
    EXPECT_TRUE(application->MonRGBChanged);

    // The next opening shows what was stored.
    Preferences::Read(Preferences::Location(), *application);
    // application has just been refilled from the file, so this window shows values that went
    // through writing and parsing.
    w = Open();
    EXPECT_EQ(w->PopRGBSpace()->currentText(), "ProPhoto");
    EXPECT_EQ(w->PopCollViewCond()->currentIndex(), 1);
    EXPECT_EQ(w->FldCIECAM02La()->text(), "64");
    EXPECT_FALSE(w->ChkReflStatusT()->isChecked());
    EXPECT_EQ(w->FldMarkerSize()->text(), "12");
    EXPECT_EQ(w->SldSearchTolerance()->value(), 9);
    EXPECT_EQ(w->PopRGBMonitor()->currentText(), "Adobe 1998");
    EXPECT_EQ(w->FldGamma()->text(), "2.2");
}

TEST_F(WinPreferencesTest, ClosingWithoutChangesStillWritesTheFile)
{
    Close(Open());
    EXPECT_TRUE(fs::exists(Preferences::Location()));
}

TEST_F(WinPreferencesTest, TheSurroundShownIsStoredWithItsThreeValues)
{
    // A fresh state has c = Nc = F = 0: "average" is shown without any change of row.
    Close(Open());
    EXPECT_DOUBLE_EQ(application->CollCcoef, 0.69);
    EXPECT_DOUBLE_EQ(application->CollChromInductFactor, 1.0);
    EXPECT_DOUBLE_EQ(application->CollDegreeOfAdapt, 1.0);
    EXPECT_DOUBLE_EQ(application->DiffCcoef, 0.69);
    EXPECT_DOUBLE_EQ(application->DiffChromInductFactor, 1.0);
    EXPECT_DOUBLE_EQ(application->DiffDegreeOfAdapt, 1.0);

    // The degree of adaptation picks the row even when the other two values disagree with it. Here
    // c is 0 and Nc is still 1.0 from the first closing, yet 0.8 selects the surround whose c is
    // 0.525 and Nc 0.8, and closing rewrites both.
    application->CollDegreeOfAdapt = 0.8;
    application->CollCcoef = 0;
    Close(Open());
    EXPECT_DOUBLE_EQ(application->CollCcoef, 0.525);
    EXPECT_DOUBLE_EQ(application->CollChromInductFactor, 0.8);
}

TEST_F(WinPreferencesTest, ClosingStoresTheGraphSizesCutToWholeNumbers)
{
    struct Case {
        const char* Text;
        int64_t CollWidth, Graph2D;
    };
    // The collection page's width keeps to 1..9; the Graph 2D page stores the
    // number its fields hold, cut toward zero: only its handlers bound it.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // Text that is no number reads as 0, which the collection page raises to 1. Twenty nines
    // exceed 64 bits and end at the largest int64_t instead of wrapping. "-2.9" is cut to -2, not
    // rounded down to -3.
    const Case cases[] = {
        {"5", 5, 5},     {"15", 9, 15}, {"150", 9, 150}, {"0", 1, 0},
        {"-3", 1, -3},   {"abc", 1, 0}, {"99999999999999999999", 9, kMax},
        {"2.9", 2, 2},   {"-2.9", 1, -2},
    };
    for (const Case& c : cases) {
        // application outlives the window, so these are reset to keep a case from opening on the
        // numbers the previous one stored, such as kMax.
        application->Graph2DConnectLineWidth = 1;
        application->Graph2DMarkerSize = 7;
        application->Graph2DLocusLineWidth = 2;
        WinPreferences* w = Open();
        // QLineEdit::setText does not emit editingFinished, so the closing meets the raw text, as
        // if the edit had never been finished.
        w->FldCollLineWidth()->setText(c.Text);
        w->FldConnectLineWidth()->setText(c.Text);
        w->FldMarkerSize()->setText(c.Text);
        w->FldLocusLineWidth()->setText(c.Text);
        w->FldArrowLength()->setText(c.Text);
        Close(w);
        EXPECT_EQ(application->CollSpecLineWidth, c.CollWidth) << c.Text;
        EXPECT_EQ(application->Graph2DConnectLineWidth, c.Graph2D) << c.Text;
        EXPECT_EQ(application->Graph2DMarkerSize, c.Graph2D) << c.Text;
        EXPECT_EQ(application->Graph2DLocusLineWidth, c.Graph2D) << c.Text;
        EXPECT_EQ(application->Graph2DArrowLength, c.Graph2D) << c.Text;
    }
}

TEST_F(WinPreferencesTest, TheSearchToleranceComesFromTheSliderOnly)
{
    application->SearchTolerance = 0.08;
    WinPreferences* w = Open();
    EXPECT_FALSE(w->FldSearchTolerance()->isEnabled());
    EXPECT_EQ(w->SldSearchTolerance()->value(), 8);
    // Code can still set the text of a disabled field. The 0.5 must be ignored at the close, where
    // slider position 8 gives 0.08.
    w->FldSearchTolerance()->setText("0.5");
    Close(w);
    EXPECT_DOUBLE_EQ(application->SearchTolerance, 0.08);
}

TEST_F(WinPreferencesTest, AnOpeningThatStoppedEarlyMovesNothingBackAndSavesNothing)
{
    // The flag claims a white reference while the record is gone. This contradiction is what makes
    // the opening stop partway.
    application->PR_RefSpecDefined = true;
    application->PR_RefSpecimen.reset(); // the white reference record is missing
    // A recognisable value: if the close moved back a field that the opening never filled, 0.07
    // would be lost.
    application->LightThreshold = 0.07;
    WinPreferences* w = Open();
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text, "There is a problem initializing the Preference window.");
    EXPECT_FALSE(w->OpenComplete());
    Close(w);
    EXPECT_FALSE(fs::exists(Preferences::Location()));
    EXPECT_DOUBLE_EQ(application->LightThreshold, 0.07);
}

} // namespace

TEST_F(WinPreferencesTest, OpeningAndClosingLeavesAFileWithExtremeNumbersByteForByte)
{
    // Every field without a mask is read back at the close: what it shows
    // must read as the number in force, however small or large. A first
    // closing settles what a fresh state leaves to the window (surround, metric).
    Close(Open());
    // 5e-324 is the smallest positive double and 1e308 is near the largest, so fixed decimals or a
    // short exponent format would lose them.
    const double extremes[] = {1e-100, 5e-324, 1e308};
    std::size_t i = 0;
    for (const PrefBinding& b : PreferencesBindings())
        if (b.Kind == BindingKind::Weight || b.Kind == BindingKind::Threshold)
            BoundSetting<double>(*application, b) = extremes[i++ % 3];
    application->DiffZoneValues = {5e-324, 1e-100, 1, 1e308};
    application->LightThreshold = 1e308;
    // No slider position stands for 1e-100. The number survives only if an untouched slider is not
    // stored over it.
    application->SearchTolerance = 1e-100;
    Preferences::Write(Preferences::Location(), *application);
    // The text is kept before the second closing rewrites the same file. Reading it back first
    // makes the window start from the parsed numbers.
    const std::string written = Slurp(Preferences::Location());
    ASSERT_TRUE(Preferences::Read(Preferences::Location(), *application));
    Close(Open());
    EXPECT_EQ(Slurp(Preferences::Location()), written);
}

TEST_F(WinPreferencesTest, AFieldWithoutAMaskShowsTheNumberInForceAsATextThatReadsBackAsIt)
{
    struct Case {
        const char* Field;
        double AppState::*Setting;
        double Value;
    };
    // The La fields' sliders stand at 200 for these, so they leave the text as it is.
    const Case cases[] = {
        {"FldThreshdEab", &AppState::DiffThreshdEab, 1e-100},
        {"FldThreshdxc", &AppState::DiffThreshdxc, 0.1 + 0.2},
        {"FldThreshdCCT", &AppState::DiffThreshdCCT, 1e308},
        {"FldLightThreshold", &AppState::LightThreshold, 1e-8},
        {"FldCIECAM02La", &AppState::CollLuminanceAmbient, 200.00000000001},
        {"FldDiffCIECAM02La", &AppState::DiffLuminanceAmbient, 200.12345678901234},
        {"FldSearchTolerance", &AppState::SearchTolerance, 5e-324},
    };
    for (const Case& c : cases)
        (*application).*c.Setting = c.Value;
    application->DiffZoneValues = {1e-100, 0.1 + 0.2, 3, 1e21};
    WinPreferences* w = Open();
    for (const Case& c : cases) {
        const auto* f = w->Content()->findChild<QLineEdit*>(c.Field);
        ASSERT_NE(f, nullptr) << c.Field;
        // Exact equality is intended. EXPECT_DOUBLE_EQ would accept a neighbouring double, and 0.1
        // + 0.2 differs from 0.3 only in its last bits.
        EXPECT_EQ(ValLocal(f->text().toStdString()), c.Value) << c.Field << " " << f->text().toStdString();
    }
    EXPECT_EQ(w->FldThreshdEab()->text(), "1e-100");
    EXPECT_EQ(w->FldLightThreshold()->text(), "0.00000001");
    const QLineEdit* zones[] = {w->FldZone0(), w->FldZone1(), w->FldZone2(), w->FldZone3()};
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(ValLocal(zones[k]->text().toStdString()), application->DiffZoneValues[k]) << k;
    // 1e21 is shown as a 1 with 21 zeros, while 1e-100 above keeps its exponent; both forms must
    // read back exactly.
    EXPECT_EQ(w->FldZone3()->text(), "1000000000000000000000");
    Close(w);
    for (const Case& c : cases)
        EXPECT_EQ((*application).*c.Setting, c.Value) << c.Field;
    EXPECT_EQ(application->DiffZoneValues, (std::vector<double>{1e-100, 0.1 + 0.2, 3, 1e21}));
}
