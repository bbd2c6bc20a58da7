// The Preferences window's monitor and working spaces: the values it refuses,
// the space it builds, and what the closing stores.
#include "preferences/WinPreferencesFixture.h"

namespace {

TEST_F(WinPreferencesTest, AnAdaptingLuminanceOfZeroOrBelowIsRefused)
{
    // Two different values, so that one field's value put into the other's setting would show.
    application->DiffLuminanceAmbient = 350;
    application->CollLuminanceAmbient = 120;
    for (const char* text : {"0", "-5", "x"}) {
        WinPreferences* w = Open();
        w->FldDiffCIECAM02La()->setText(text);
        w->FldCIECAM02La()->setText(text);
        // Only this field's handler is called by hand; the other text is left for the closing to
        // turn down. Three texts and three beeps in total make one beep per pass.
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
    // Set without a focus loss, so the field's own check has not run and the closing is the first
    // to meet the 0. X and Z of a white are divided by its y, so a y of 0 yields no space.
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
    // Red (0.2, 0.2), green (0.4, 0.4) and blue (0.6, 0.6) lie on the line y = x and enclose no
    // area. The texts are set without leaving the fields, so the single message expected comes
    // from the closing.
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
    // An EXPECT, since an ASSERT returns without a value and cannot be used in a function that
    // returns one.
    EXPECT_TRUE(in.is_open()) << Preferences::Location();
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
        // X is 100 * x / y = 100 * 0.3457 / 0.3585 and Z is 100 * (1 - x - y) / y = 100 * 0.2958 /
        // 0.3585. The tolerance is half a unit of the fourth decimal.
        EXPECT_NEAR(s.MonWhite[0], 96.4296, 5e-5) << where;
        EXPECT_NEAR(s.MonWhite[2], 82.5105, 5e-5) << where;
    };
    expectD50Custom(*application, "closed");
    expectD50Custom(Reread(), "file");

    // Restarted: the window shows the stored space, and closing it unchanged keeps it.
    application = std::make_unique<TestApplication>();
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
    // SetUp removed the preferences file, so one closing without changes writes it and gives the
    // lines to compare with later.
    Close(Open());
    const std::vector<std::string> fileBefore = MonitorLines();
    ASSERT_EQ(fileBefore.size(), 3u);
    // Takes just the monitor part of the settings into an object of its own, so the entries below
    // do not reach it.
    const MonitorProfile before = *application;

    WinPreferences* w = Open();
    w->PopRGBMonitor()->setCurrentIndex(w->PopRGBMonitor()->findText("Custom"));
    // Each entry passes its field's own check and is stored at once ...
    Leave(w, "FldGamma", "1,8");
    Leave(w, "FldRx", "0.2");
    Leave(w, "FldRy", "0.2");
    Leave(w, "FldWx", "0.3457");
    // Shows that the entries did reach the running settings, so the closing has something to put
    // back.
    EXPECT_DOUBLE_EQ(application->MonGamma, 1.8);
    EXPECT_DOUBLE_EQ(application->MonPrimaries[2], 0.2);
    // ... but the white y is 0 when the window closes.
    w->FldWy()->setText("0");
    Close(w);
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text, "The white point's y must not be 0. The monitor RGB space was not changed.");

    // A reference this time: it reads the settings as they are after the closing. The comparisons
    // are exact, so gamma and its inverse must come back as the same doubles.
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
        // Records first, then sends the event synchronously, so the field's focus handler runs
        // while the caller is still waiting for the box to return.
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
    // The three points lie on y = x + 0.1. Each finished pair adds up to 0.7 at most, so the
    // fields accept the entries and the refusal is left to the closing. This last entry stays
    // pending: marked as edited but not yet left.
    w->FldBy()->setText("0.4");
    w->FldBy()->setModified(true);
    // Set just before the closing, so its message is the one that takes the focus. Blue y 0.4 must
    // not slip into the settings through the handler after the space was refused.
    focusTaking.Field = w->FldBy();
    Close(w);
    EXPECT_EQ(focusTaking.Messages.size(), 1u);
    EXPECT_EQ(application->MonPrimaries, before.MonPrimaries);
    EXPECT_EQ(MonitorLines(), fileBefore);
    // The field went away with the window, so the pointer is cleared before a further message
    // could use it.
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
        // Each row leaves D65 in the fields. For ProPhoto and eciRGB v2, whose white is D50, a
        // white taken from the fields would give X 95.0456 instead of 96.4296.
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
    // The linked list spells the name Colormatch, the full list ColorMatch. The selection has to
    // bridge the difference in both directions, and the closing stores the spelling of the list
    // shown.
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

} // namespace
