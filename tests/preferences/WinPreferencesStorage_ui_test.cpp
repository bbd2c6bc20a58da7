// The Preferences window's storage: the pages' handlers, every key of the
// five pages through closing, rereading and reopening, and the logo.
#include "preferences/WinPreferencesFixture.h"

namespace {

// The button is tried with one good picture and then with three answers that give none: a cancel,
// a file that is no picture, and a path where no file exists. After each of them the path, the
// loaded picture and the label must all still belong to the good one.
TEST_F(WinPreferencesTest, TheLogoChangesOnlyForAFileThatLoadsAsAPicture)
{
    const fs::path good = fs::path(rec.ApplicationDataFolder()) / "logo.png";
    // The width of 8 serves as the mark by which the picture still in use is recognised later.
    QImage logo(8, 4, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(QString::fromStdString(good.string()), "PNG"));
    const fs::path bad = fs::path(rec.ApplicationDataFolder()) / "notapicture.png";
    // The ending is .png but the content is text, so the refusal has to come from loading the
    // file, not from its name.
    Put(bad, "text");

    WinPreferences* w = Open();
    // The tick comes first because it enables the button checked next.
    w->ChkPDFReportLogoImage()->setChecked(true);
    EXPECT_TRUE(w->BtnOpenLogoFile()->isEnabled());
    // The answer is queued before the action, which takes it as the file the user picked.
    rec.FileAnswers.push_back(good.string());
    w->BtnOpenLogoFile_Action();
    EXPECT_EQ(application->PDFReportLogoFile, good);
    EXPECT_EQ(w->LblPDFReportLogoFile()->text(), "logo.png");
    for (const std::string& answer : {std::string(), bad.string(), (bad.parent_path() / "gone.png").string()}) {
        rec.FileAnswers.push_back(answer);
        w->BtnOpenLogoFile_Action();
        EXPECT_EQ(application->PDFReportLogoFile, good) << answer;
        ASSERT_TRUE(application->PDFReportLogo) << answer;
        EXPECT_EQ(application->PDFReportLogo->width(), 8) << answer;
        EXPECT_EQ(w->LblPDFReportLogoFile()->text(), "logo.png") << answer;
    }
    EXPECT_EQ(rec.Messages.size(), 2u); // the cancel says nothing
    Close(w);
    // The failed attempts must not have reached the file either: a fresh settings object read from
    // it names the good picture.
    const AppState s = Reread();
    EXPECT_TRUE(s.PDFReportUseLogo);
    EXPECT_EQ(s.PDFReportLogoFile, good);
}

TEST_F(WinPreferencesTest, ThePagesHandlersStoreAtOnceAndTheFileKeepsIt)
{
    WinPreferences* w = Open();
    // The answers are handed out in the order of the four clicks that follow, so the surround gets
    // 1, 2, 3 and the marker 10, 11, 12. Swapping two clicks would swap their colours.
    rec.ColorAnswers = {Color{1, 2, 3}, Color{4, 5, 6}, Color{7, 8, 9}, Color{10, 11, 12}};
    emit w->CSelDiffChartSurround()->MouseDown(0, 0);
    emit w->CSelSearchSpecGridColor()->MouseDown(0, 0);
    emit w->CSelLocus()->MouseDown(0, 0);
    emit w->CSelMarker()->MouseDown(0, 0);
    // One box drives both the grid and the axes, as the checks of Graph2DShowAxes and
    // Graph2DShowGridH below confirm.
    w->ChkGraph2DShowGrid()->setChecked(true);
    w->RdoMarker()->click();
    w->PopDiffIlluminant()->setCurrentIndex(2);
    w->ChkSearchShowGrid()->setChecked(true);
    emit w->ArwPairLineWidth()->Up();
    emit w->ArwLocusLineWidth()->Up();
    // The width is set to its upper bound of 9, and the next press of the upper arrow must leave
    // it there.
    w->FldLocusLineWidth()->setText("9");
    emit w->ArwLocusLineWidth()->Up();
    emit w->UpDownArrows3()->Up();
    // Checked while the window is still open, so these values were stored by their handlers and
    // not by the closing.
    EXPECT_EQ(application->DiffChartSurroundColor, (Color{1, 2, 3}));
    EXPECT_EQ(application->SearchSpecGridLineColor, (Color{4, 5, 6}));
    EXPECT_TRUE(application->Graph2DShowAxes);
    EXPECT_TRUE(application->Graph2DDrawWithGroupAttributes);
    EXPECT_EQ(application->Graph2DPairLineWidth, 2);
    EXPECT_EQ(w->FldLocusLineWidth()->text(), "9");
    // UpDownArrows3 belongs to the search line width: one press leads from 2 to 3.
    EXPECT_EQ(application->SearchSpecLineWidth, 3);
    Close(w);

    // Read from the file into separate settings, so nothing left in the running ones can satisfy
    // the checks.
    const AppState s = Reread();
    EXPECT_EQ(s.DiffChartSurroundColor, (Color{1, 2, 3}));
    EXPECT_EQ(s.SearchSpecGridLineColor, (Color{4, 5, 6}));
    EXPECT_EQ(s.Graph2DLocusColor, (Color{7, 8, 9}));
    EXPECT_EQ(s.Graph2DMarkerColor, (Color{10, 11, 12}));
    EXPECT_TRUE(s.Graph2DShowGridH);
    EXPECT_TRUE(s.Graph2DDrawWithGroupAttributes);
    EXPECT_EQ(s.DiffIlluminant, 2);
    EXPECT_TRUE(s.SearchSpecShowGridH);
    EXPECT_EQ(s.Graph2DPairLineWidth, 2);
    EXPECT_EQ(s.Graph2DLocusLineWidth, 9);
    EXPECT_EQ(s.SearchSpecLineWidth, 3);
}

// Every key written from the Difference, Graph 2D, Search, Miscellaneous and
// Reports pages: changed through its control's handler, kept by the file,
// and shown again by the next opening.
TEST_F(WinPreferencesTest, EveryKeyOfTheFivePagesSurvivesCloseRereadAndReopen)
{
    using Check = std::function<void(const AppState&)>;
    using Act = std::function<void(WinPreferences*)>;
    // The functions of a row run at different times: Change on the first window, Stored on
    // settings read back from the file, Shown on the window opened afterwards. They must therefore
    // own what they use, or refer to things that last to the end of the test.
    struct Row {
        // One control can write several keys. All keys named here take part in the comparison with
        // the keys found in the file.
        std::vector<std::string> Keys;
        Act Change;
        Check Stored;
        Act Shown;
    };
    auto field = [](WinPreferences* w, const std::string& name) {
        auto* f = w->Content()->findChild<QLineEdit*>(QString::fromStdString(name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    };
    auto leave = [](WinPreferences* w, const std::string& name, const char* text) { Leave(w, name.c_str(), text); };
    // A text field left with `typed`; the next opening shows `shown`.
    auto typed = [&](std::string key, std::string name, const char* text, double AppState::*m, double v,
                     const char* shown) {
        // The closures copy key and name, because the parameters are gone when the row runs. The
        // texts are copied merely as pointers, so the caller has to pass string literals or other
        // storage that outlives the row.
        return Row{{key}, [=](WinPreferences* w) { leave(w, name, text); },
                   [=](const AppState& s) { EXPECT_DOUBLE_EQ(s.*m, v) << key; },
                   [=](WinPreferences* w) { EXPECT_EQ(field(w, name)->text().toStdString(), shown) << key; }};
    };
    auto whole = [&](std::string key, std::string name, const char* text, int64_t AppState::*m, int64_t v) {
        return Row{{key}, [=](WinPreferences* w) { leave(w, name, text); },
                   [=](const AppState& s) { EXPECT_EQ(s.*m, v) << key; },
                   [=](WinPreferences* w) { EXPECT_EQ(field(w, name)->text(), QString::number(v)) << key; }};
    };
    // Advances by 5 with each colour row, so no two swatches share a colour and a key read into
    // the wrong setting shows: the first gets 10, 11, 12 and the second 15, 16, 17. The sixteenth
    // and last starts at 85, well inside a byte.
    uint8_t shade = 10;
    auto colour = [&](std::string key, const char* name, Color AppState::*m) {
        const Color c{shade, static_cast<uint8_t>(shade + 1), static_cast<uint8_t>(shade + 2)};
        shade = static_cast<uint8_t>(shade + 5);
        auto swatch = [name](WinPreferences* w) { return w->Content()->findChild<ColorSelector*>(name); };
        return Row{{key},
                   [=, this](WinPreferences* w) {
                       // The answer is queued right before the click that uses it, so each swatch
                       // gets its own colour whatever the order of the rows.
                       rec.ColorAnswers.push_back(c);
                       emit swatch(w)->MouseDown(1, 1);
                   },
                   [=](const AppState& s) { EXPECT_EQ(s.*m, c) << key; },
                   [=](WinPreferences* w) { EXPECT_EQ(swatch(w)->RctColor()->FillColor, c) << key; }};
    };
    auto box = [](std::vector<std::string> keys, const char* name, std::vector<bool AppState::*> flags) {
        auto check = [name](WinPreferences* w) { return w->Content()->findChild<QCheckBox*>(name); };
        // A QCheckBox signals a change only when its state differs, so such a row proves something
        // only where the box starts unticked.
        return Row{keys, [=](WinPreferences* w) { check(w)->setChecked(true); },
                   [=](const AppState& s) {
                       // One box may stand for several flags, such as the horizontal and the
                       // vertical grid; each must be set.
                       for (bool AppState::*f : flags)
                           EXPECT_TRUE(s.*f) << keys[0];
                   },
                   [=](WinPreferences* w) { EXPECT_TRUE(check(w)->isChecked()) << keys[0]; }};
    };
    auto popup = [](std::string key, const char* name, int row, int64_t AppState::*m) {
        auto pop = [name](WinPreferences* w) { return w->Content()->findChild<QComboBox*>(name); };
        // The index of the entry is itself the stored value. As with the boxes, it must differ
        // from the one selected at opening, or no change is signalled and the row proves nothing.
        return Row{{key}, [=](WinPreferences* w) { pop(w)->setCurrentIndex(row); },
                   [=](const AppState& s) { EXPECT_EQ(s.*m, row) << key; },
                   [=](WinPreferences* w) { EXPECT_EQ(pop(w)->currentIndex(), row) << key; }};
    };

    // The name contains a blank, which must survive in the file, where a tab ends the key.
    const fs::path logo = fs::path(rec.ApplicationDataFolder()) / "roundtrip logo.png";
    QImage picture(6, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(logo.string()), "PNG"));

    // The changes are applied in the order of this table to a single window, and some depend on
    // it: Custom is chosen before primaries and gamma are entered, and the logo box is ticked
    // before its button is clicked.
    std::vector<Row> rows = {
        // Difference page.
        popup("DIFFERENCE_OBSERVER", "PopDiffObserver", 1, &AppState::DiffObserver),
        popup("DIFFERENCE_ILLUMINANT", "PopDiffIlluminant", 29, &AppState::DiffIlluminant),
        colour("DIFFERENCE_CHART_SURROUND_COLOR", "CSelDiffChartSurround", &AppState::DiffChartSurroundColor),
        Row{{"DIFFERENCE_CCOEF", "DIFFERENCE_CHROMA_INDUCTANCE_FACTOR", "DIFFERENCE_DEGREE_OF_ADAPTATION"},
            [](WinPreferences* w) { w->PopDiffViewCond()->setCurrentIndex(w->PopDiffViewCond()->findText("dim")); },
            [](const AppState& s) {
                // The word dim stands for three stored numbers and is not itself among the keys of
                // this row; the reopened popup still has to say dim.
                EXPECT_DOUBLE_EQ(s.DiffCcoef, 0.59);
                EXPECT_DOUBLE_EQ(s.DiffChromInductFactor, 0.9);
                EXPECT_DOUBLE_EQ(s.DiffDegreeOfAdapt, 0.9);
            },
            [](WinPreferences* w) { EXPECT_EQ(w->PopDiffViewCond()->currentText(), "dim"); }},
        Row{{"DIFFERENCE_AMBIENT_LUMINANCE"}, [&](WinPreferences* w) { leave(w, "FldDiffCIECAM02La", "64"); },
            [](const AppState& s) { EXPECT_DOUBLE_EQ(s.DiffLuminanceAmbient, 64); },
            [](WinPreferences* w) {
                EXPECT_EQ(w->FldDiffCIECAM02La()->text(), "64");
                // Text and slider show the same setting, so both must follow it.
                EXPECT_EQ(w->SldDiffLa()->value(), 64);
            }},
        typed("DIFFERENCE_CMC_LIGHTNESS_WEIGHTING", "FldCMCl", "2", &AppState::DiffCMCl, 2, "2"),
        typed("DIFFERENCE_CMC_CHROMA_WEIGHTING", "FldCMCc", "1.25", &AppState::DiffCMCc, 1.25, "1.25"),
        typed("DIFFERENCE_DE1994_LIGHTNESS_WEIGHTING", "Fld1994kL", "2.5", &AppState::DiffkL94, 2.5, "2.5"),
        typed("DIFFERENCE_DE1994_CHROMA_WEIGHTING", "Fld1994kC", "3", &AppState::DiffkC94, 3, "3"),
        typed("DIFFERENCE_DE1994_HUE_WEIGHTING", "Fld1994kH", "0.75", &AppState::DiffkH94, 0.75, "0.75"),
        typed("DIFFERENCE_DE2000_LIGHTNESS_WEIGHTING", "Fld2000kL", "1.5", &AppState::DiffkL2000, 1.5, "1.5"),
        typed("DIFFERENCE_DE2000_CHROMA_WEIGHTING", "Fld2000kC", "4", &AppState::DiffkC2000, 4, "4"),
        typed("DIFFERENCE_DE2000_HUE_WEIGHTING", "Fld2000kH", "0.5", &AppState::DiffkH2000, 0.5, "0.5"),
        colour("DIFFERENCE_SPECTRUM_AXES_LINE_COLOR", "CSelDiffAxesColor", &AppState::DiffSpecAxesLineColor),
        colour("DIFFERENCE_SPECTRUM_BACKGROUND_COLOR", "CSelDiffBackground", &AppState::DiffSpecBackgroundColor),
        colour("DIFFERENCE_SPECTRUM_LINE_COLOR", "CSelDiffLine", &AppState::DiffSpecLineColor),
        colour("DIFFERENCE_SPECTRUM_GRID_COLOR", "CSelDiffGrid", &AppState::DiffSpecGridLineColor),
        Row{{"DIFFERENCE_SPECTRUM_LINE_WIDTH"}, [](WinPreferences* w) { w->FldDiffLineWidth()->setText("6"); },
            [](const AppState& s) { EXPECT_EQ(s.DiffSpecLineWidth, 6); },
            [](WinPreferences* w) { EXPECT_EQ(w->FldDiffLineWidth()->text(), "6"); }},
        box({"DIFFERENCE_SHOW_SPECTRUM_GRID"}, "ChkDiffShowGrid", {&AppState::DiffSpecShowGridH, &AppState::DiffSpecShowGridV}),
        Row{{"DIFFERENCE_PASS/FAIL_METRIC"}, [](WinPreferences* w) { w->PopPFMetric()->setCurrentIndex(4); },
            [](const AppState& s) { EXPECT_EQ(s.DiffPassFailMetric, "dCCT"); },
            [](WinPreferences* w) { EXPECT_EQ(w->PopPFMetric()->currentText(), "dCCT"); }},
        // Graph 2D page.
        popup("GRAPH2D_H_AXIS", "PopHAxis", 23, &AppState::Graph2DHAxis), // u', kept under the label "v'"
        popup("GRAPH2D_V_AXIS", "PopVAxis", 24, &AppState::Graph2DVAxis), // v', kept as the empty text
        box({"GRAPH2D_SHOW_GRID", "GRAPH2D_SHOW_AXES"}, "ChkGraph2DShowGrid",
            {&AppState::Graph2DShowGridH, &AppState::Graph2DShowGridV, &AppState::Graph2DShowAxes}),
        colour("GRAPH2D_GRID_LINE_COLOR", "CSelGraph2DGrid", &AppState::Graph2DGridLineColor),
        colour("GRAPH2D_AXES_LINE_COLOR", "CSelGraph2DAxes", &AppState::Graph2DAxesLineColor),
        colour("GRAPH2D_BACKGROUND_COLOR", "CSelGraph2DBackground", &AppState::Graph2DBackgroundColor),
        box({"GRAPH2D_SHOW_SPECTRAL_LOCUS"}, "ChkShowLocus", {&AppState::Graph2DShowLocus}),
        popup("GRAPH2D_LOCUS_TYPE", "PopLocus", 1, &AppState::Graph2DLocusType),
        colour("GRAPH2D_LOCUS_LINE_COLOR", "CSelLocus", &AppState::Graph2DLocusColor),
        whole("GRAPH2D_LOCUS_LINE_WIDTH", "FldLocusLineWidth", "4", &AppState::Graph2DLocusLineWidth, 4),
        colour("GRAPH2D_MARKER_COLOR", "CSelMarker", &AppState::Graph2DMarkerColor),
        colour("GRAPH2D_MARKER_OUTLINE_COLOR", "CSelMarkerOutline", &AppState::Graph2DMarkerOutlineColor),
        whole("GRAPH2D_MARKER_SIZE", "FldMarkerSize", "12", &AppState::Graph2DMarkerSize, 12),
        Row{{"GRAPH2D_USE_GROUP_ATTRIBUTES"}, [](WinPreferences* w) { w->RdoMarker()->click(); },
            [](const AppState& s) { EXPECT_TRUE(s.Graph2DDrawWithGroupAttributes); },
            [](WinPreferences* w) { EXPECT_TRUE(w->RdoMarker()->isChecked()); }},
        box({"GRAPH2D_CONNECT_POINTS"}, "ChkConnect", {&AppState::Graph2DConnectPoints}),
        box({"GRAPH2D_JOIN_ENDS"}, "ChkJoin", {&AppState::Graph2DJoinEnds}),
        colour("GRAPH2D_CONNECTION_LINE_COLOR", "CSelConnect", &AppState::Graph2DConnectLineColor),
        Row{{"GRAPH2D_CONNECTION_LINE_WIDTH"}, // 1 by default; the upper arrow stores 2
            [](WinPreferences* w) { emit w->ArwConnectLineWidth()->Up(); },
            [](const AppState& s) { EXPECT_EQ(s.Graph2DConnectLineWidth, 2); },
            [](WinPreferences* w) { EXPECT_EQ(w->FldConnectLineWidth()->text(), "2"); }},
        colour("GRAPH2D_PAIR_LINE_COLOR", "CSelPair", &AppState::Graph2DPairLineColor),
        whole("GRAPH2D_PAIR_LINE_WIDTH", "FldPairLineWidth", "3", &AppState::Graph2DPairLineWidth, 3),
        box({"GRAPH2D_SHOW_ARROWS"}, "ChkArrowHeads", {&AppState::Graph2DShowArrows}),
        whole("GRAPH2D_ARROW_LENGTH", "FldArrowLength", "7", &AppState::Graph2DArrowLength, 7),
        whole("GRAPH2D_ARROW_WIDTH", "FldArrowWidth", "5", &AppState::Graph2DArrowWidth, 5),
        // Search page.
        Row{{"SEARCH_TOLERANCE"}, [](WinPreferences* w) { w->SldSearchTolerance()->setValue(12); },
            [](const AppState& s) { EXPECT_DOUBLE_EQ(s.SearchTolerance, 0.12); },
            [](WinPreferences* w) {
                // The slider counts hundredths: position 12 is stored as 0.12 and must lead back
                // to 12, without losing a step to rounding.
                EXPECT_EQ(w->SldSearchTolerance()->value(), 12);
                EXPECT_EQ(w->FldSearchTolerance()->text(), "0.12");
            }},
        Row{{"SEARCH_SPECTRUM_LINE_WIDTH"}, [](WinPreferences* w) { w->FldSearchLineWidth()->setText("8"); },
            [](const AppState& s) { EXPECT_EQ(s.SearchSpecLineWidth, 8); },
            [](WinPreferences* w) { EXPECT_EQ(w->FldSearchLineWidth()->text(), "8"); }},
        box({"SEARCH_SHOW_SPECTRUM_GRID"}, "ChkSearchShowGrid", {&AppState::SearchSpecShowGridH, &AppState::SearchSpecShowGridV}),
        colour("SEARCH_SPECTRUM_GRID_COLOR", "CSelSearchSpecGridColor", &AppState::SearchSpecGridLineColor),
        colour("SEARCH_SPECTRUM_BACKGROUND_COLOR", "CSelSearchSpecBackgroundColor", &AppState::SearchSpecBackgroundColor),
        colour("SEARCH_SPECTRUM_LINE_COLOR", "CSelSearchGraphLineColor", &AppState::SearchSpecLineColor),
        // Miscellaneous page.
        typed("LIGHT_THRESHOLD", "FldLightThreshold", "0.05", &AppState::LightThreshold, 0.05, "0.05"),
        Row{{"MONITOR_RGB"},
            [](WinPreferences* w) { w->PopRGBMonitor()->setCurrentIndex(w->PopRGBMonitor()->findText("Custom")); },
            [](const AppState& s) { EXPECT_EQ(s.MonRGBName, "Custom"); },
            [](WinPreferences* w) { EXPECT_EQ(w->PopRGBMonitor()->currentText(), "Custom"); }},
        Row{{"MONITOR_PRIMARIES"},
            [&](WinPreferences* w) {
                // The first and the eighth number of the list change, so a shifted index would
                // show. The white then adds up to 0.31 + 0.329 = 0.639, below 1, and is accepted.
                leave(w, "FldWx", "0.3100");
                leave(w, "FldBy", "0.0700");
            },
            [](const AppState& s) {
                EXPECT_DOUBLE_EQ(s.MonPrimaries[0], 0.31);
                // Red x was not touched and must still be the 0.64 it had at start.
                EXPECT_DOUBLE_EQ(s.MonPrimaries[2], 0.64);
                EXPECT_DOUBLE_EQ(s.MonPrimaries[7], 0.07);
            },
            [](WinPreferences* w) {
                // The primaries are shown with four decimals, so 0.31 comes back as 0.3100.
                EXPECT_EQ(w->FldWx()->text(), "0.3100");
                EXPECT_EQ(w->FldBy()->text(), "0.0700");
            }},
        Row{{"MONITOR_GAMMA"}, [&](WinPreferences* w) { leave(w, "FldGamma", "2.5"); },
            [](const AppState& s) {
                EXPECT_DOUBLE_EQ(s.MonGamma, 2.5);
                // Derived from the gamma entered: 1 / 2.5 = 0.4.
                EXPECT_DOUBLE_EQ(s.MonInvGamma, 0.4);
            },
            [](WinPreferences* w) { EXPECT_EQ(w->FldGamma()->text(), "2.5"); }},
        // Reports page.
        box({"REPORT_USE_LOGO_IMAGE"}, "ChkPDFReportLogoImage", {&AppState::PDFReportUseLogo}),
        Row{{"REPORT_LOGO_FILE"},
            [&, this](WinPreferences* w) {
                rec.FileAnswers.push_back(logo.string());
                // click() does nothing on a disabled button, so the box ticked by the row before
                // is needed. The reopened window is expected to show the whole path, while right
                // after a choice the label shows just the file name.
                w->BtnOpenLogoFile()->click();
            },
            [&](const AppState& s) { EXPECT_EQ(s.PDFReportLogoFile, logo); },
            [&](WinPreferences* w) { EXPECT_EQ(w->LblPDFReportLogoFile()->text().toStdString(), logo.string()); }},
    };
    // Limits 0, 0, 0, 0 at start: each limit is set above the one below it.
    const char* zoneTexts[] = {"2", "4", "6", "8"};
    // Keys count from 1 and fields from 0: k = 0 joins DIFFERENCE_ZONE_1 with FldZone0 and the
    // limit 2.
    for (std::size_t k = 0; k < 4; ++k) {
        const std::string key = "DIFFERENCE_ZONE_" + std::to_string(k + 1);
        const std::string name = "FldZone" + std::to_string(k);
        const double v = std::stod(zoneTexts[k]);
        // at() throws if too few limits come back, where a plain index would read past the end.
        rows.push_back(Row{{key}, [=](WinPreferences* w) { leave(w, name, zoneTexts[k]); },
                           [=](const AppState& s) { EXPECT_DOUBLE_EQ(s.DiffZoneValues.at(k), v) << key; },
                           [=](WinPreferences* w) { EXPECT_EQ(field(w, name)->text().toStdString(), zoneTexts[k]) << key; }});
    }
    // Field and member names do not always match: FldThreshdStatV goes with DiffThreshdVdens,
    // FldThreshdhCIE with DiffThreshdHCIE. The table therefore spells out key, field and member
    // for each threshold.
    const std::tuple<const char*, const char*, double AppState::*> thresholds[] = {
        {"DIFFERENCE_THRESHOLD_DE_CIELAB", "FldThreshdEab", &AppState::DiffThreshdEab},
        {"DIFFERENCE_THRESHOLD_DE_CMC", "FldThreshdECMC", &AppState::DiffThreshdECMC},
        {"DIFFERENCE_THRESHOLD_DE_1994", "FldThreshdE94", &AppState::DiffThreshdE94},
        {"DIFFERENCE_THRESHOLD_DE_2000", "FldThreshdE2000", &AppState::DiffThreshdE2000},
        {"DIFFERENCE_THRESHOLD_CIEXYZ_X", "FldThreshdXt", &AppState::DiffThreshdXt},
        {"DIFFERENCE_THRESHOLD_CIEXYZ_Y", "FldThreshdYt", &AppState::DiffThreshdYt},
        {"DIFFERENCE_THRESHOLD_CIEXYZ_Z", "FldThreshdZt", &AppState::DiffThreshdZt},
        {"DIFFERENCE_THRESHOLD_CIEXYY_X", "FldThreshdxc", &AppState::DiffThreshdxc},
        {"DIFFERENCE_THRESHOLD_CIEXYY_Y", "FldThreshdyc", &AppState::DiffThreshdyc},
        {"DIFFERENCE_THRESHOLD_CIELAB_L", "FldThreshdLstar", &AppState::DiffThreshdLstar},
        {"DIFFERENCE_THRESHOLD_CIELAB_A", "FldThreshdastar", &AppState::DiffThreshdastar},
        {"DIFFERENCE_THRESHOLD_CIELAB_B", "FldThreshdbstar", &AppState::DiffThreshdbstar},
        {"DIFFERENCE_THRESHOLD_CIELAB_C", "FldThreshdCstarab", &AppState::DiffThreshdCstarab},
        {"DIFFERENCE_THRESHOLD_CIELAB_H", "FldThreshdhab", &AppState::DiffThreshdhab},
        {"DIFFERENCE_THRESHOLD_CIELAB_EC", "FldThreshdEC", &AppState::DiffThreshdEC},
        {"DIFFERENCE_THRESHOLD_CIELUV_U", "FldThreshdustar", &AppState::DiffThreshdustar},
        {"DIFFERENCE_THRESHOLD_CIELUV_V", "FldThreshdvstar", &AppState::DiffThreshdvstar},
        {"DIFFERENCE_THRESHOLD_CIELUV_C", "FldThreshdCstaruv", &AppState::DiffThreshdCstaruv},
        {"DIFFERENCE_THRESHOLD_CIELUV_H", "FldThreshdhuv", &AppState::DiffThreshdhuv},
        {"DIFFERENCE_THRESHOLD_CIELUV_S", "FldThreshdsuv", &AppState::DiffThreshdsuv},
        {"DIFFERENCE_THRESHOLD_CIECAM02_J", "FldThreshdJCIE", &AppState::DiffThreshdJCIE},
        {"DIFFERENCE_THRESHOLD_CIECAM02_C", "FldThreshdCCIE", &AppState::DiffThreshdCCIE},
        {"DIFFERENCE_THRESHOLD_CIECAM02_H", "FldThreshdhCIE", &AppState::DiffThreshdHCIE},
        {"DIFFERENCE_THRESHOLD_CIECAM02_AC", "FldThreshdacCIE", &AppState::DiffThreshdacCIE},
        {"DIFFERENCE_THRESHOLD_CIECAM02_BC", "FldThreshdbcCIE", &AppState::DiffThreshdbcCIE},
        {"DIFFERENCE_THRESHOLD_LUX", "FldThreshdlux", &AppState::DiffThreshdlux},
        {"DIFFERENCE_THRESHOLD_CD", "FldThreshdcd", &AppState::DiffThreshdcd},
        {"DIFFERENCE_THRESHOLD_CCT", "FldThreshdCCT", &AppState::DiffThreshdCCT},
        {"DIFFERENCE_THRESHOLD_STATUS_V", "FldThreshdStatV", &AppState::DiffThreshdVdens},
        {"DIFFERENCE_THRESHOLD_STATUS_ISO1", "FldThreshdISO1", &AppState::DiffThreshdISO1},
        {"DIFFERENCE_THRESHOLD_STATUS_ISO2", "FldThreshdISO2", &AppState::DiffThreshdISO2},
        {"DIFFERENCE_THRESHOLD_STATUS_A_RED", "FldThreshdStatAR", &AppState::DiffThreshdAdensR},
        {"DIFFERENCE_THRESHOLD_STATUS_A_GREEN", "FldThreshdStatAG", &AppState::DiffThreshdAdensG},
        {"DIFFERENCE_THRESHOLD_STATUS_A_BLUE", "FldThreshdStatAB", &AppState::DiffThreshdAdensB},
        {"DIFFERENCE_THRESHOLD_STATUS_E_RED", "FldThreshdStatER", &AppState::DiffThreshdEdensR},
        {"DIFFERENCE_THRESHOLD_STATUS_E_GREEN", "FldThreshdStatEG", &AppState::DiffThreshdEdensG},
        {"DIFFERENCE_THRESHOLD_STATUS_E_BLUE", "FldThreshdStatEB", &AppState::DiffThreshdEdensB},
        {"DIFFERENCE_THRESHOLD_STATUS_I_RED", "FldThreshdStatIR", &AppState::DiffThreshdIdensR},
        {"DIFFERENCE_THRESHOLD_STATUS_I_GREEN", "FldThreshdStatIG", &AppState::DiffThreshdIdensG},
        {"DIFFERENCE_THRESHOLD_STATUS_I_BLUE", "FldThreshdStatIB", &AppState::DiffThreshdIdensB},
        {"DIFFERENCE_THRESHOLD_STATUS_M_RED", "FldThreshdStatMR", &AppState::DiffThreshdMdensR},
        {"DIFFERENCE_THRESHOLD_STATUS_M_GREEN", "FldThreshdStatMG", &AppState::DiffThreshdMdensG},
        {"DIFFERENCE_THRESHOLD_STATUS_M_BLUE", "FldThreshdStatMB", &AppState::DiffThreshdMdensB},
        {"DIFFERENCE_THRESHOLD_STATUS_T_RED", "FldThreshdStatTR", &AppState::DiffThreshdTdensR},
        {"DIFFERENCE_THRESHOLD_STATUS_T_GREEN", "FldThreshdStatTG", &AppState::DiffThreshdTdensG},
        {"DIFFERENCE_THRESHOLD_STATUS_T_BLUE", "FldThreshdStatTB", &AppState::DiffThreshdTdensB},
    };
    // Distinct values, so a key read into the wrong threshold shows.
    int i = 0;
    for (const auto& [key, name, member] : thresholds) {
        // Quarters are exact in binary and short in decimal. The 46 values run from 0.25 to 11.5,
        // so the text made from each one reads back as the same double.
        const double v = 0.25 * ++i;
        const std::string text = QString::number(v).toStdString();
        // Only the check of the stored value is kept from this row. Its texts would be held as
        // pointers, and text dies at the end of each pass, so both are given as empty and the two
        // functions that need them are replaced below.
        rows.push_back(typed(key, name, "", member, v, ""));
        // Copies text into the closure. The name is copied through an initialiser because a lambda
        // in C++17 cannot capture a structured binding directly.
        rows.back().Change = [=, name = name](WinPreferences* w) { leave(w, name, text.c_str()); };
        rows.back().Shown = [=, name = name, key = key](WinPreferences* w) {
            EXPECT_EQ(field(w, name)->text().toStdString(), text) << key;
        };
    }

    // All changes go into one window without closing in between, so an entry that disturbs another
    // one shows in the later checks.
    WinPreferences* w = Open();
    for (const Row& r : rows)
        r.Change(w);
    // Silence means that the entries were accepted; a refusal would make later checks fail for a
    // less obvious reason.
    EXPECT_TRUE(rec.Messages.empty());
    Close(w);

    // Every key the file holds for these pages is in the table.
    std::set<std::string> covered;
    for (const Row& r : rows)
        covered.insert(r.Keys.begin(), r.Keys.end());
    std::ifstream in(Preferences::Location());
    std::set<std::string> written;
    // The key is the part before the first tab. A line without a tab goes in whole, since find
    // then returns npos.
    for (std::string line; std::getline(in, line);)
        written.insert(line.substr(0, line.find('\t')));
    // Keys of other pages are passed over by their prefix. LIGHT_THRESHOLD has no page prefix and
    // is compared in full. A key newly written for these pages fails here until it gets a row.
    for (const std::string& key : written)
        if (key.rfind("DIFFERENCE_", 0) == 0 || key.rfind("GRAPH2D_", 0) == 0 || key.rfind("SEARCH_", 0) == 0 ||
            key.rfind("REPORT_", 0) == 0 || key.rfind("MONITOR_", 0) == 0 || key == "LIGHT_THRESHOLD") {
            EXPECT_TRUE(covered.count(key)) << key << " is written but not in the table";
        }
    // The opposite direction: a key in the table that is misspelt or no longer written fails here.
    for (const std::string& key : covered)
        EXPECT_TRUE(written.count(key)) << key << " is not written";

    // Read into fresh settings, so a value can come from nowhere but the start-up defaults and the
    // file.
    const AppState s = Reread();
    for (const Row& r : rows)
        r.Stored(s);

    // The file is read into the running settings first, because the new window takes what it shows
    // from them.
    Preferences::Read(Preferences::Location(), *application);
    w = Open();
    // The window stays open at the end; TearDown deletes it before it releases the settings.
    for (const Row& r : rows)
        r.Shown(w);
}

} // namespace
