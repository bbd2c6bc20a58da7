#include "app/App.h"
#include "app/Preferences.h"
#include "colour/RgbSpaces.h"
#include "common/RecordingPlatform.h"
#include "preferences/PreferencesForm.h"
#include "preferences/WinPreferences.h"
#include "specimen/Specimen.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

class WinPreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setPlatform(&rec);
        application = std::make_unique<App>();
        application->SetStartUpValues();
        fs::remove(Preferences::Location());
    }
    void TearDown() override
    {
        if (WinPreferences* w = WinPreferences::Existing())
            delete w;
        application.reset();
        setPlatform(nullptr);
    }
    WinPreferences* Open() { return WinPreferences::Instance(); }
    static void Close(WinPreferences* w)
    {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The settings as the next start-up reads them from the file.
    static AppState Reread()
    {
        AppState s;
        s.SetStartUpValues();
        EXPECT_TRUE(Preferences::Read(Preferences::Location(), s));
        return s;
    }

    RecordingPlatform rec;
    std::unique_ptr<App> application;
};

TEST_F(WinPreferencesTest, EveryControlOfTheTableIsMadeOnceAndFoundByItsAccessor)
{
    WinPreferences* w = Open();
    std::set<std::string> names;
    for (const PrefRow& r : PreferencesFormRows()) {
        EXPECT_TRUE(names.insert(r.Name).second) << r.Name;
        EXPECT_NE(w->Content()->findChild<QWidget*>(QString::fromUtf8(r.Name)), nullptr) << r.Name;
    }
    EXPECT_EQ(names.size(), 382u);
    // Accessors of never-used controls work too, and return the one control.
    EXPECT_EQ(w->Separator29(), w->Separator29());
    EXPECT_EQ(w->StaticText161112()->text(), QString::fromUtf8("∆E"));
    EXPECT_EQ(w->RoundRectangle3()->geometry(), QRect(20, 39, 780, 568));
    EXPECT_EQ(w->SegmentedControl1()->SegmentCount(), 6);
}

TEST_F(WinPreferencesTest, OpensCentredOnTheCollectionPageAndSegmentsSwitchPages)
{
    WinPreferences* w = Open();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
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
    w->PopRGBSpace()->setCurrentIndex(w->PopRGBSpace()->findText("ProPhoto"));
    w->RdoCollScale1()->setChecked(true);                          // radio button
    w->FldCollLogScaleMin()->setText("0.001");                     // text field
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
    const AppState s = Reread();
    EXPECT_EQ(s.CollObserver, 1);
    EXPECT_FALSE(s.LinkRGBToIlluminant);
    EXPECT_EQ(s.CollIlluminant, 2);
    EXPECT_EQ(s.grgbname, "ProPhoto");
    EXPECT_EQ(s.CollSpecRTScale, "0-1");
    EXPECT_DOUBLE_EQ(s.CollSpecLogScaleMin, 0.001);
    EXPECT_EQ(s.CollSpecBackgroundColor, (Color{10, 20, 30}));
    EXPECT_DOUBLE_EQ(s.CollLuminanceAmbient, 64);
    EXPECT_DOUBLE_EQ(s.CollDegreeOfAdapt, 0.9);
    EXPECT_DOUBLE_EQ(s.CollCcoef, 0.59);
    EXPECT_FALSE(s.ShowReflStatusT);
    EXPECT_TRUE(s.ShowTransStatusM);
    EXPECT_EQ(s.Graph2DHAxis, 3);
    EXPECT_EQ(s.Graph2DMarkerSize, 12);
    EXPECT_TRUE(s.Graph2DShowLocus);
    EXPECT_DOUBLE_EQ(s.DiffThreshdEab, 2.5);
    EXPECT_EQ(s.DiffPassFailMetric, "dE2000");
    EXPECT_DOUBLE_EQ(s.DiffCMCl, 2.0);
    EXPECT_DOUBLE_EQ(s.SearchTolerance, 0.09);
    EXPECT_DOUBLE_EQ(s.LightThreshold, 0.05);
    EXPECT_EQ(s.MonRGBName, "Adobe 1998");
    EXPECT_TRUE(application->MonRGBChanged);

    // The next opening shows what was stored.
    Preferences::Read(Preferences::Location(), *application);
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

    application->CollDegreeOfAdapt = 0.8;
    application->CollCcoef = 0;
    Close(Open());
    EXPECT_DOUBLE_EQ(application->CollCcoef, 0.525);
    EXPECT_DOUBLE_EQ(application->CollChromInductFactor, 0.8);
}

TEST_F(WinPreferencesTest, ClosingHoldsEachFieldToItsHandlersBounds)
{
    struct Case {
        const char* Text;
        int64_t CollWidth, Graph2DWidth, Marker, Locus;
    };
    // The handlers hold widths to 1..9, Graph 2D widths and the marker size to 1..99.
    const Case cases[] = {
        {"5", 5, 5, 5, 5},   {"15", 9, 15, 15, 9}, {"150", 9, 99, 99, 9},          {"0", 1, 1, 1, 1},
        {"-3", 1, 1, 1, 1}, {"abc", 1, 1, 1, 1},  {"99999999999999999999", 9, 99, 99, 9}, {"2.9", 2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        application->Graph2DConnectLineWidth = 1;
        application->Graph2DMarkerSize = 7;
        application->Graph2DLocusLineWidth = 2;
        WinPreferences* w = Open();
        w->FldCollLineWidth()->setText(c.Text);
        w->FldConnectLineWidth()->setText(c.Text);
        w->FldMarkerSize()->setText(c.Text);
        w->FldLocusLineWidth()->setText(c.Text);
        Close(w);
        EXPECT_EQ(application->CollSpecLineWidth, c.CollWidth) << c.Text;
        EXPECT_EQ(application->Graph2DConnectLineWidth, c.Graph2DWidth) << c.Text;
        EXPECT_EQ(application->Graph2DMarkerSize, c.Marker) << c.Text;
        EXPECT_EQ(application->Graph2DLocusLineWidth, c.Locus) << c.Text;
    }
}

TEST_F(WinPreferencesTest, AnAdaptingLuminanceOfZeroOrBelowIsRefused)
{
    application->DiffLuminanceAmbient = 350;
    application->CollLuminanceAmbient = 120;
    for (const char* text : {"0", "-5", "x"}) {
        WinPreferences* w = Open();
        w->FldDiffCIECAM02La()->setText(text);
        w->FldCIECAM02La()->setText(text);
        w->FldCIECAM02La_LostFocus();
        EXPECT_EQ(w->FldCIECAM02La()->text(), "120") << text;
        Close(w);
        EXPECT_DOUBLE_EQ(application->DiffLuminanceAmbient, 350) << text;
        EXPECT_DOUBLE_EQ(application->CollLuminanceAmbient, 120) << text;
    }
    EXPECT_EQ(rec.Beeps, 3);
}

TEST_F(WinPreferencesTest, AMonitorWhiteWithYOfZeroKeepsThePreviousSpace)
{
    const Array2D<double> before = application->MonXYZtoRGB;
    WinPreferences* w = Open();
    w->PopRGBMonitor()->setCurrentIndex(w->PopRGBMonitor()->findText("Custom"));
    w->FldWy()->setText("0");
    Close(w);
    EXPECT_EQ(application->MonRGBName, "sRGB");
    EXPECT_FALSE(application->MonRGBChanged);
    EXPECT_DOUBLE_EQ(application->MonPrimaries[1], 0.329);
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_DOUBLE_EQ(application->MonXYZtoRGB.at(r, c), before.at(r, c));
    ASSERT_FALSE(rec.Messages.empty());
    EXPECT_NE(rec.Messages.back().Text.find("not changed"), std::string::npos);
    // The rest of the settings were still saved.
    EXPECT_TRUE(fs::exists(Preferences::Location()));
}

TEST_F(WinPreferencesTest, CollinearCustomPrimariesAreRefused)
{
    WinPreferences* w = Open();
    w->PopRGBMonitor()->setCurrentIndex(w->PopRGBMonitor()->findText("Custom"));
    w->FldRx()->setText("0.2");
    w->FldRy()->setText("0.2");
    w->FldGx()->setText("0.4");
    w->FldGy()->setText("0.4");
    w->FldBx()->setText("0.6");
    w->FldBy()->setText("0.6");
    Close(w);
    EXPECT_EQ(application->MonRGBName, "sRGB");
    EXPECT_EQ(rec.Messages.size(), 1u);
}

TEST_F(WinPreferencesTest, TheMonitorWhiteIsTheWhiteOfTheSpaceBuilt)
{
    // D65 (0.3127, 0.329) is X 95.0456, Z 108.9058; D50 (0.3457, 0.3585) is X 96.4296, Z 82.5105.
    struct Case {
        const char* Space;
        double X, Z;
        int64_t Compand;
    };
    for (const Case& c : {Case{"Custom", 95.0456, 108.9058, 0}, Case{"ProPhoto", 96.4296, 82.5105, 0},
                          Case{"sRGB", 95.0456, 108.9058, 1}, Case{"eciRGB v2", 96.4296, 82.5105, 2}}) {
        WinPreferences* w = Open();
        w->PopRGBMonitor()->setCurrentIndex(w->PopRGBMonitor()->findText(c.Space));
        w->FldWx()->setText("0.3127"); // the fields' white counts only for "Custom"
        w->FldWy()->setText("0.3290");
        Close(w);
        EXPECT_EQ(application->MonRGBName, c.Space);
        EXPECT_NEAR(application->MonWhite[0], c.X, 5e-5) << c.Space;
        EXPECT_DOUBLE_EQ(application->MonWhite[1], 100.0);
        EXPECT_NEAR(application->MonWhite[2], c.Z, 5e-5) << c.Space;
        EXPECT_EQ(application->MonCompand, c.Compand) << c.Space;
    }
}

TEST_F(WinPreferencesTest, TheWorkingSpaceFollowsTheLinkedIlluminant)
{
    application->LinkRGBToIlluminant = true;
    application->CollIlluminant = 2; // D50
    application->grgbname = "ColorMatch";
    WinPreferences* w = Open();
    ASSERT_EQ(w->PopRGBSpace()->count(), 6);
    EXPECT_EQ(w->PopRGBSpace()->currentText(), "Colormatch");
    Close(w);
    EXPECT_EQ(application->grgbname, "Colormatch");
    EXPECT_DOUBLE_EQ(application->ginvgamma, 1 / 1.8);
    EXPECT_EQ(application->gcompand, 0);

    w = Open();
    w->ChkLinkRGBToIlluminant()->setChecked(false);
    EXPECT_FALSE(application->LinkRGBToIlluminant);
    EXPECT_EQ(w->PopRGBSpace()->count(), 14);
    EXPECT_EQ(w->PopRGBSpace()->currentText(), "ColorMatch");
    w->PopDefIllum()->setCurrentIndex(4); // another illuminant starts again from row 0
    EXPECT_EQ(w->PopRGBSpace()->currentText(), "Adobe 1998");
}

TEST_F(WinPreferencesTest, TheSearchToleranceComesFromTheSliderOnly)
{
    application->SearchTolerance = 0.08;
    WinPreferences* w = Open();
    EXPECT_FALSE(w->FldSearchTolerance()->isEnabled());
    EXPECT_EQ(w->SldSearchTolerance()->value(), 8);
    w->FldSearchTolerance()->setText("0.5");
    Close(w);
    EXPECT_DOUBLE_EQ(application->SearchTolerance, 0.08);
}

TEST_F(WinPreferencesTest, AnOpeningThatStoppedEarlyMovesNothingBackAndSavesNothing)
{
    application->PR_RefSpecDefined = true;
    application->PR_RefSpecimen.reset(); // the white reference record is missing
    application->LightThreshold = 0.07;
    WinPreferences* w = Open();
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text, "There is a problem initializing the Preference window.");
    EXPECT_FALSE(w->OpenComplete());
    Close(w);
    EXPECT_FALSE(fs::exists(Preferences::Location()));
    EXPECT_DOUBLE_EQ(application->LightThreshold, 0.07);
}

TEST_F(WinPreferencesTest, RefusedEntriesBeepSayWhyAndPutTheAcceptedValueBack)
{
    struct Case {
        const char* Field;
        const char* Typed;
        const char* Shown; // the field's text after leaving it
        bool Refused;
    };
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
        rec.Messages.clear();
        rec.Beeps = 0;
        WinPreferences* w = Open();
        auto* f = w->Content()->findChild<QLineEdit*>(c.Field);
        ASSERT_NE(f, nullptr) << c.Field;
        f->setText(c.Typed);
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(f, &out);
        EXPECT_EQ(f->text().toStdString(), c.Shown) << c.Field << " " << c.Typed;
        EXPECT_EQ(rec.Beeps, c.Refused ? 1 : 0) << c.Field << " " << c.Typed;
        EXPECT_EQ(rec.Messages.size(), c.Refused ? 1u : 0u) << c.Field << " " << c.Typed;
        Close(w);
        application = std::make_unique<App>();
        application->SetStartUpValues();
    }
}

TEST_F(WinPreferencesTest, AZoneFieldLeftWithoutAnEditChangesNothing)
{
    application->DiffZoneValues = {0, 0, 0, 0};
    WinPreferences* w = Open();
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(w->FldZone1(), &out);
    EXPECT_TRUE(rec.Messages.empty());
    w->FldZone0()->setText("1");
    w->FldZone0()->setModified(true);
    QCoreApplication::sendEvent(w->FldZone0(), &out);
    EXPECT_EQ(application->DiffZoneValues, (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(w->FldZone3()->text(), "1.00");
    w->FldZone2()->setText("0.5");
    w->FldZone2()->setModified(true);
    QCoreApplication::sendEvent(w->FldZone2(), &out);
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text, "The difference zone value must be greater than 1.00");
    EXPECT_EQ(w->FldZone2()->text(), "1.00");
}

TEST_F(WinPreferencesTest, ALightThresholdBelowTheBoundBecomesOneTenThousandth)
{
    application->RelSpecDefined = true;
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

TEST_F(WinPreferencesTest, TheLogoChangesOnlyForAFileThatLoadsAsAPicture)
{
    const fs::path good = fs::path(rec.ApplicationDataFolder()) / "logo.png";
    QImage logo(8, 4, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(QString::fromStdString(good.string()), "PNG"));
    const fs::path bad = fs::path(rec.ApplicationDataFolder()) / "notapicture.png";
    std::ofstream(bad) << "text";

    WinPreferences* w = Open();
    w->ChkPDFReportLogoImage()->setChecked(true);
    EXPECT_TRUE(w->BtnOpenLogoFile()->isEnabled());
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
    const AppState s = Reread();
    EXPECT_TRUE(s.PDFReportUseLogo);
    EXPECT_EQ(s.PDFReportLogoFile, good);
}

TEST_F(WinPreferencesTest, ThePagesHandlersStoreAtOnceAndTheFileKeepsIt)
{
    WinPreferences* w = Open();
    rec.ColorAnswers = {Color{1, 2, 3}, Color{4, 5, 6}, Color{7, 8, 9}, Color{10, 11, 12}};
    emit w->CSelDiffChartSurround()->MouseDown(0, 0);
    emit w->CSelSearchSpecGridColor()->MouseDown(0, 0);
    emit w->CSelLocus()->MouseDown(0, 0);
    emit w->CSelMarker()->MouseDown(0, 0);
    w->ChkGraph2DShowGrid()->setChecked(true);
    w->RdoMarker()->click();
    w->PopDiffIlluminant()->setCurrentIndex(2);
    w->ChkSearchShowGrid()->setChecked(true);
    emit w->ArwPairLineWidth()->Up();
    emit w->ArwLocusLineWidth()->Up();
    w->FldLocusLineWidth()->setText("9");
    emit w->ArwLocusLineWidth()->Up();
    emit w->UpDownArrows3()->Up();
    EXPECT_EQ(application->DiffChartSurroundColor, (Color{1, 2, 3}));
    EXPECT_EQ(application->SearchSpecGridLineColor, (Color{4, 5, 6}));
    EXPECT_TRUE(application->Graph2DShowAxes);
    EXPECT_TRUE(application->Graph2DDrawWithGroupAttributes);
    EXPECT_EQ(application->Graph2DPairLineWidth, 2);
    EXPECT_EQ(w->FldLocusLineWidth()->text(), "9");
    EXPECT_EQ(application->SearchSpecLineWidth, 3);
    Close(w);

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

} // namespace
