#include "app/App.h"
#include "app/Preferences.h"
#include "colour/RgbSpaces.h"
#include "common/RecordingPlatform.h"
#include "preferences/PreferencesForm.h"
#include "preferences/WinPreferences.h"
#include "specimen/Specimen.h"
#include "support/Files.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <tuple>
#include <vector>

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
    // Types `text` into the named field and takes the focus away from it.
    static QLineEdit* Leave(WinPreferences* w, const char* name, const char* text)
    {
        auto* f = w->Content()->findChild<QLineEdit*>(name);
        EXPECT_NE(f, nullptr) << name;
        if (!f)
            return nullptr;
        f->setText(text);
        f->setModified(true); // as typing does
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(f, &out);
        return f;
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
    for (const FormRow& r : PreferencesFormRows()) {
        EXPECT_TRUE(names.insert(r.Name).second) << r.Name;
        EXPECT_NE(w->Content()->findChild<QWidget*>(QString::fromUtf8(r.Name)), nullptr) << r.Name;
    }
    EXPECT_EQ(names.size(), 382u);
    // Accessors of never-used controls work too, and return the one control.
    ASSERT_NE(w->Separator29(), nullptr);
    EXPECT_EQ(w->Separator29(), w->Content()->findChild<QWidget*>("Separator29"));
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

TEST_F(WinPreferencesTest, ClosingStoresTheGraphSizesCutToWholeNumbers)
{
    struct Case {
        const char* Text;
        int64_t CollWidth, Graph2D;
    };
    // The collection page's width keeps to 1..9; the Graph 2D page stores the
    // number its fields hold, cut toward zero: only its handlers bound it.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    const Case cases[] = {
        {"5", 5, 5},     {"15", 9, 15}, {"150", 9, 150}, {"0", 1, 0},
        {"-3", 1, -3},   {"abc", 1, 0}, {"99999999999999999999", 9, kMax},
        {"2.9", 2, 2},   {"-2.9", 1, -2},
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
        w->FldArrowLength()->setText(c.Text);
        Close(w);
        EXPECT_EQ(application->CollSpecLineWidth, c.CollWidth) << c.Text;
        EXPECT_EQ(application->Graph2DConnectLineWidth, c.Graph2D) << c.Text;
        EXPECT_EQ(application->Graph2DMarkerSize, c.Graph2D) << c.Text;
        EXPECT_EQ(application->Graph2DLocusLineWidth, c.Graph2D) << c.Text;
        EXPECT_EQ(application->Graph2DArrowLength, c.Graph2D) << c.Text;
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

// The MONITOR_ lines of the preferences file, as written.
std::vector<std::string> MonitorLines()
{
    std::ifstream in(Preferences::Location());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("MONITOR_", 0) == 0)
            lines.push_back(line);
    return lines;
}

TEST_F(WinPreferencesTest, DecimalCommasTheFieldsAcceptAreStoredAsTypedByTheClosing)
{
    WinPreferences* w = Open();
    w->PopRGBMonitor()->setCurrentIndex(w->PopRGBMonitor()->findText("Custom"));
    Leave(w, "FldWx", "0,3457");
    Leave(w, "FldWy", "0,3585");
    w->FldGamma()->setText("1,8"); // still being typed when the window closes
    Close(w);
    EXPECT_TRUE(rec.Messages.empty());

    // D50 (0.3457, 0.3585) is X 96.4296, Z 82.5105 at Y 100.
    auto expectD50Custom = [](const AppState& s, const char* where) {
        EXPECT_EQ(s.MonRGBName, "Custom") << where;
        EXPECT_NEAR(s.MonPrimaries[0], 0.3457, 1e-12) << where;
        EXPECT_NEAR(s.MonPrimaries[1], 0.3585, 1e-12) << where;
        EXPECT_NEAR(s.MonGamma, 1.8, 1e-12) << where;
        EXPECT_NEAR(s.MonInvGamma, 1 / 1.8, 1e-12) << where;
        EXPECT_NEAR(s.MonWhite[0], 96.4296, 5e-5) << where;
        EXPECT_NEAR(s.MonWhite[2], 82.5105, 5e-5) << where;
    };
    expectD50Custom(*application, "closed");
    expectD50Custom(Reread(), "file");

    // Restarted: the window shows the stored space, and closing it unchanged keeps it.
    application = std::make_unique<App>();
    application->SetStartUpValues();
    ASSERT_TRUE(Preferences::Read(Preferences::Location(), *application));
    w = Open();
    EXPECT_EQ(w->PopRGBMonitor()->currentText(), "Custom");
    EXPECT_EQ(w->FldWx()->text(), "0.3457");
    EXPECT_EQ(w->FldWy()->text(), "0.3585");
    EXPECT_EQ(w->FldGamma()->text(), "1.8");
    Close(w);
    expectD50Custom(Reread(), "closed again");
}

TEST_F(WinPreferencesTest, ARefusedMonitorSpaceLeavesTheStoredOneAsTheWindowFoundIt)
{
    Close(Open());
    const std::vector<std::string> fileBefore = MonitorLines();
    ASSERT_EQ(fileBefore.size(), 3u);
    const MonitorProfile before = *application;

    WinPreferences* w = Open();
    w->PopRGBMonitor()->setCurrentIndex(w->PopRGBMonitor()->findText("Custom"));
    // Each entry passes its field's own check and is stored at once ...
    Leave(w, "FldGamma", "1,8");
    Leave(w, "FldRx", "0.2");
    Leave(w, "FldRy", "0.2");
    Leave(w, "FldWx", "0.3457");
    EXPECT_DOUBLE_EQ(application->MonGamma, 1.8);
    EXPECT_DOUBLE_EQ(application->MonPrimaries[2], 0.2);
    // ... but the white y is 0 when the window closes.
    w->FldWy()->setText("0");
    Close(w);
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text, "The white point's y must not be 0. The monitor RGB space was not changed.");

    const MonitorProfile& after = *application;
    EXPECT_EQ(after.MonRGBName, before.MonRGBName);
    EXPECT_EQ(after.MonGamma, before.MonGamma);
    EXPECT_EQ(after.MonPrimaries, before.MonPrimaries);
    EXPECT_EQ(after.MonInvGamma, before.MonInvGamma);
    EXPECT_EQ(after.MonWhite, before.MonWhite);
    EXPECT_FALSE(after.MonRGBChanged);
    EXPECT_EQ(MonitorLines(), fileBefore);
}

// A message box that takes the focus from the field being typed in, as a
// real one does.
struct FocusTakingPlatform : RecordingPlatform {
    QWidget* Field = nullptr;
    void MsgBox(const std::string& text) override
    {
        RecordingPlatform::MsgBox(text);
        if (Field) {
            QFocusEvent out(QEvent::FocusOut);
            QCoreApplication::sendEvent(Field, &out);
        }
    }
};

TEST_F(WinPreferencesTest, AFieldLosingTheFocusToTheClosingMessageStoresNothing)
{
    FocusTakingPlatform focusTaking;
    setPlatform(&focusTaking);
    Close(Open());
    const std::vector<std::string> fileBefore = MonitorLines();
    const MonitorProfile before = *application;

    WinPreferences* w = Open();
    w->PopRGBMonitor()->setCurrentIndex(w->PopRGBMonitor()->findText("Custom"));
    // Primaries on one line: red (0.1, 0.2), green (0.2, 0.3), blue (0.3, 0.4).
    for (auto [name, text] : {std::pair{"FldRx", "0.1"}, {"FldRy", "0.2"}, {"FldGx", "0.2"}, {"FldGy", "0.3"},
                              {"FldBx", "0.3"}})
        Leave(w, name, text);
    w->FldBy()->setText("0.4");
    w->FldBy()->setModified(true);
    focusTaking.Field = w->FldBy();
    Close(w);
    EXPECT_EQ(focusTaking.Messages.size(), 1u);
    EXPECT_EQ(application->MonPrimaries, before.MonPrimaries);
    EXPECT_EQ(MonitorLines(), fileBefore);
    focusTaking.Field = nullptr;
}

TEST_F(WinPreferencesTest, AMonitorFieldThatHoldsNoNumberRefusesTheClosing)
{
    WinPreferences* w = Open();
    w->PopRGBMonitor()->setCurrentIndex(w->PopRGBMonitor()->findText("Custom"));
    w->FldGx()->setText("0.3x");
    Close(w);
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text, "The green x value must be a number. The monitor RGB space was not changed.");
    EXPECT_EQ(application->MonRGBName, "sRGB");
    EXPECT_DOUBLE_EQ(application->MonPrimaries[4], 0.3);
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
        QLineEdit* f = Leave(w, c.Field, c.Typed);
        ASSERT_NE(f, nullptr) << c.Field;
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
    Put(bad, "text");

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

TEST_F(WinPreferencesTest, EachRefusalSaysWhyAndStoresNothingEachAcceptanceStores)
{
    using Value = std::function<double(const App&)>;
    const Value wx = [](const App& a) { return a.MonPrimaries[0]; };
    const Value wy = [](const App& a) { return a.MonPrimaries[1]; };
    const Value rx = [](const App& a) { return a.MonPrimaries[2]; };
    const Value ry = [](const App& a) { return a.MonPrimaries[3]; };
    const Value gx = [](const App& a) { return a.MonPrimaries[4]; };
    const Value gamma = [](const App& a) { return a.MonGamma; };
    const Value light = [](const App& a) { return a.LightThreshold; };
    const Value cct = [](const App& a) { return a.DiffThreshdCCT; };
    const Value kL = [](const App& a) { return a.DiffkL2000; };
    const Value la = [](const App& a) { return a.DiffLuminanceAmbient; };
    struct Case {
        const char* Field;
        const char* Typed;
        const char* Message; // empty: accepted
        const char* Shown;   // the field's text afterwards
        Value Stored;
        double Expected;
    };
    const char* threshold = "The Light Threshold Value was read as ";
    const std::string tail = ". The value must be greater than 0.0, resetting to 0.0001";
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
        application = std::make_unique<App>();
        application->SetStartUpValues();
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
        EXPECT_DOUBLE_EQ(c.Stored(*application), c.Expected) << where;
        delete w;
    }
}

TEST_F(WinPreferencesTest, WholeNumberFieldsAndTheirArrowsStoreWhatTheirBoundsAllow)
{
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
    App& s = *application;
    const std::pair<const char*, int64_t*> settings[] = {
        {"FldArrowWidth", &s.Graph2DArrowWidth},       {"FldArrowLength", &s.Graph2DArrowLength},
        {"FldMarkerSize", &s.Graph2DMarkerSize},       {"FldPairLineWidth", &s.Graph2DPairLineWidth},
        {"FldConnectLineWidth", &s.Graph2DConnectLineWidth}, {"FldLocusLineWidth", &s.Graph2DLocusLineWidth},
        {"FldDiffLineWidth", &s.DiffSpecLineWidth},    {"FldSearchLineWidth", &s.SearchSpecLineWidth},
    };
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
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(rec.Beeps, 0);
}

// Every key written from the Difference, Graph 2D, Search, Miscellaneous and
// Reports pages: changed through its control's handler, kept by the file,
// and shown again by the next opening.
TEST_F(WinPreferencesTest, EveryKeyOfTheFivePagesSurvivesCloseRereadAndReopen)
{
    using Check = std::function<void(const AppState&)>;
    using Act = std::function<void(WinPreferences*)>;
    struct Row {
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
        return Row{{key}, [=](WinPreferences* w) { leave(w, name, text); },
                   [=](const AppState& s) { EXPECT_DOUBLE_EQ(s.*m, v) << key; },
                   [=](WinPreferences* w) { EXPECT_EQ(field(w, name)->text().toStdString(), shown) << key; }};
    };
    auto whole = [&](std::string key, std::string name, const char* text, int64_t AppState::*m, int64_t v) {
        return Row{{key}, [=](WinPreferences* w) { leave(w, name, text); },
                   [=](const AppState& s) { EXPECT_EQ(s.*m, v) << key; },
                   [=](WinPreferences* w) { EXPECT_EQ(field(w, name)->text(), QString::number(v)) << key; }};
    };
    uint8_t shade = 10;
    auto colour = [&](std::string key, const char* name, Color AppState::*m) {
        const Color c{shade, static_cast<uint8_t>(shade + 1), static_cast<uint8_t>(shade + 2)};
        shade = static_cast<uint8_t>(shade + 5);
        auto swatch = [name](WinPreferences* w) { return w->Content()->findChild<ColorSelector*>(name); };
        return Row{{key},
                   [=, this](WinPreferences* w) {
                       rec.ColorAnswers.push_back(c);
                       emit swatch(w)->MouseDown(1, 1);
                   },
                   [=](const AppState& s) { EXPECT_EQ(s.*m, c) << key; },
                   [=](WinPreferences* w) { EXPECT_EQ(swatch(w)->RctColor()->FillColor, c) << key; }};
    };
    auto box = [](std::vector<std::string> keys, const char* name, std::vector<bool AppState::*> flags) {
        auto check = [name](WinPreferences* w) { return w->Content()->findChild<QCheckBox*>(name); };
        return Row{keys, [=](WinPreferences* w) { check(w)->setChecked(true); },
                   [=](const AppState& s) {
                       for (bool AppState::*f : flags)
                           EXPECT_TRUE(s.*f) << keys[0];
                   },
                   [=](WinPreferences* w) { EXPECT_TRUE(check(w)->isChecked()) << keys[0]; }};
    };
    auto popup = [](std::string key, const char* name, int row, int64_t AppState::*m) {
        auto pop = [name](WinPreferences* w) { return w->Content()->findChild<QComboBox*>(name); };
        return Row{{key}, [=](WinPreferences* w) { pop(w)->setCurrentIndex(row); },
                   [=](const AppState& s) { EXPECT_EQ(s.*m, row) << key; },
                   [=](WinPreferences* w) { EXPECT_EQ(pop(w)->currentIndex(), row) << key; }};
    };

    const fs::path logo = fs::path(rec.ApplicationDataFolder()) / "roundtrip logo.png";
    QImage picture(6, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(logo.string()), "PNG"));

    std::vector<Row> rows = {
        // Difference page.
        popup("DIFFERENCE_OBSERVER", "PopDiffObserver", 1, &AppState::DiffObserver),
        popup("DIFFERENCE_ILLUMINANT", "PopDiffIlluminant", 29, &AppState::DiffIlluminant),
        colour("DIFFERENCE_CHART_SURROUND_COLOR", "CSelDiffChartSurround", &AppState::DiffChartSurroundColor),
        Row{{"DIFFERENCE_CCOEF", "DIFFERENCE_CHROMA_INDUCTANCE_FACTOR", "DIFFERENCE_DEGREE_OF_ADAPTATION"},
            [](WinPreferences* w) { w->PopDiffViewCond()->setCurrentIndex(w->PopDiffViewCond()->findText("dim")); },
            [](const AppState& s) {
                EXPECT_DOUBLE_EQ(s.DiffCcoef, 0.59);
                EXPECT_DOUBLE_EQ(s.DiffChromInductFactor, 0.9);
                EXPECT_DOUBLE_EQ(s.DiffDegreeOfAdapt, 0.9);
            },
            [](WinPreferences* w) { EXPECT_EQ(w->PopDiffViewCond()->currentText(), "dim"); }},
        Row{{"DIFFERENCE_AMBIENT_LUMINANCE"}, [&](WinPreferences* w) { leave(w, "FldDiffCIECAM02La", "64"); },
            [](const AppState& s) { EXPECT_DOUBLE_EQ(s.DiffLuminanceAmbient, 64); },
            [](WinPreferences* w) {
                EXPECT_EQ(w->FldDiffCIECAM02La()->text(), "64");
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
                leave(w, "FldWx", "0.3100");
                leave(w, "FldBy", "0.0700");
            },
            [](const AppState& s) {
                EXPECT_DOUBLE_EQ(s.MonPrimaries[0], 0.31);
                EXPECT_DOUBLE_EQ(s.MonPrimaries[2], 0.64);
                EXPECT_DOUBLE_EQ(s.MonPrimaries[7], 0.07);
            },
            [](WinPreferences* w) {
                EXPECT_EQ(w->FldWx()->text(), "0.3100");
                EXPECT_EQ(w->FldBy()->text(), "0.0700");
            }},
        Row{{"MONITOR_GAMMA"}, [&](WinPreferences* w) { leave(w, "FldGamma", "2.5"); },
            [](const AppState& s) {
                EXPECT_DOUBLE_EQ(s.MonGamma, 2.5);
                EXPECT_DOUBLE_EQ(s.MonInvGamma, 0.4);
            },
            [](WinPreferences* w) { EXPECT_EQ(w->FldGamma()->text(), "2.5"); }},
        // Reports page.
        box({"REPORT_USE_LOGO_IMAGE"}, "ChkPDFReportLogoImage", {&AppState::PDFReportUseLogo}),
        Row{{"REPORT_LOGO_FILE"},
            [&, this](WinPreferences* w) {
                rec.FileAnswers.push_back(logo.string());
                w->BtnOpenLogoFile()->click();
            },
            [&](const AppState& s) { EXPECT_EQ(s.PDFReportLogoFile, logo); },
            [&](WinPreferences* w) { EXPECT_EQ(w->LblPDFReportLogoFile()->text().toStdString(), logo.string()); }},
    };
    // Limits 0, 0, 0, 0 at start: each limit is set above the one below it.
    const char* zoneTexts[] = {"2", "4", "6", "8"};
    for (std::size_t k = 0; k < 4; ++k) {
        const std::string key = "DIFFERENCE_ZONE_" + std::to_string(k + 1);
        const std::string name = "FldZone" + std::to_string(k);
        const double v = std::stod(zoneTexts[k]);
        rows.push_back(Row{{key}, [=](WinPreferences* w) { leave(w, name, zoneTexts[k]); },
                           [=](const AppState& s) { EXPECT_DOUBLE_EQ(s.DiffZoneValues.at(k), v) << key; },
                           [=](WinPreferences* w) { EXPECT_EQ(field(w, name)->text().toStdString(), zoneTexts[k]) << key; }});
    }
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
        const double v = 0.25 * ++i;
        const std::string text = QString::number(v).toStdString();
        rows.push_back(typed(key, name, "", member, v, ""));
        rows.back().Change = [=](WinPreferences* w) { leave(w, name, text.c_str()); };
        rows.back().Shown = [=](WinPreferences* w) { EXPECT_EQ(field(w, name)->text().toStdString(), text) << key; };
    }

    WinPreferences* w = Open();
    for (const Row& r : rows)
        r.Change(w);
    EXPECT_TRUE(rec.Messages.empty());
    Close(w);

    // Every key the file holds for these pages is in the table.
    std::set<std::string> covered;
    for (const Row& r : rows)
        covered.insert(r.Keys.begin(), r.Keys.end());
    std::ifstream in(Preferences::Location());
    std::set<std::string> written;
    for (std::string line; std::getline(in, line);)
        written.insert(line.substr(0, line.find('\t')));
    for (const std::string& key : written)
        if (key.rfind("DIFFERENCE_", 0) == 0 || key.rfind("GRAPH2D_", 0) == 0 || key.rfind("SEARCH_", 0) == 0 ||
            key.rfind("REPORT_", 0) == 0 || key.rfind("MONITOR_", 0) == 0 || key == "LIGHT_THRESHOLD") {
            EXPECT_TRUE(covered.count(key)) << key << " is written but not in the table";
        }
    for (const std::string& key : covered)
        EXPECT_TRUE(written.count(key)) << key << " is not written";

    const AppState s = Reread();
    for (const Row& r : rows)
        r.Stored(s);

    Preferences::Read(Preferences::Location(), *application);
    w = Open();
    for (const Row& r : rows)
        r.Shown(w);
}

} // namespace
