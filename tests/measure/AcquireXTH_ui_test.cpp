// The ColorEye XTH in the reflective window, against serialsim on a
// pseudo-terminal with both clocks running 20 times faster.
#include "MeasureWindowFixture.h"
#include "collection/WinCollection.h"
#include "instruments/ColorEyeXTH.h"
#include "instruments/SerialSimPty.h"
#include "specimen/Specimen.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include <functional>

namespace {

class XTHAcquisitionTest : public MeasureWindowTest {
protected:
    void SetUp() override
    {
        MeasureWindowTest::SetUp();
        // Listed by a link that follows the device across a replug.
        ASSERT_TRUE(folder.isValid());
        sim.Start("coloreye", 20, folder.filePath("xth").toStdString());
        pty = std::make_unique<PtyPlatform>();
        setPlatform(pty.get());
        // The simulator's port comes last in the platform's list.
        port = static_cast<int64_t>(pty->SerialPortNames().size()) - 1;
        ASSERT_EQ(ColorEyeXTH::ColorEyeXTH_Initialize(port), "XTH0001234");
        ASSERT_TRUE(ColorEyeXTH::ColorEyeXTH_CalibrateW());
        application->InstrumentName = "ColorEye XTH";
        application->InstrumentConnected = true;
        application->SpectrumType = 0; // the XTH's specimens are reflective whatever this says
        application->InstrumentGeometry = "Sphere-SCI+SCE";
        application->InstrumentAperture = "10 mm";
        ColorEyeXTH::xthbuf.clear();
        ColorEyeXTH::xthtriggered = false;
    }
    void TearDown() override
    {
        for (QWidget* w : AllApplicationWindows())
            if (auto* c = qobject_cast<WinCollection*>(w)) {
                c->Session().SetModified(false);
                delete c;
            }
        MeasureWindowTest::TearDown();
        ColorEyeXTH::SerConXTH.reset();
        setPlatform(nullptr);
        pty.reset();
        sim.Quit();
    }
    void Control(const char* line) { sim.Control(line); }
    // Ticks the window until `done` holds, at most `ticks` of the scaled clock.
    bool TickUntil(WinMeasSpecRefl* w, const std::function<bool()>& done, int ticks = 600)
    {
        for (int tick = 0; tick < ticks && !done(); ++tick) {
            pty->WaitTicks(1);
            w->Timer1_Action();
        }
        return done();
    }
    std::size_t Filed() const
    {
        WinCollection* c = application->GetFrontDocWindow();
        return c ? c->Collection().spec.size() : 0;
    }

    QTemporaryDir folder;
    SerialSimProcess sim;
    std::unique_ptr<PtyPlatform> pty;
    int64_t port = -1;
};

} // namespace

TEST_F(XTHAcquisitionTest, OneReplyOfCode12FilesAnSCIThenAnSCESpecimenUnderOneIdentifier)
{
    WinMeasSpecRefl* w = WinMeasSpecRefl::Instance();
    const std::string id = w->FldIdentifier1->text().toStdString();
    Click(w->BtnStartStop);
    EXPECT_TRUE(ColorEyeXTH::xthtriggered);
    Control("button");
    ASSERT_TRUE(TickUntil(w, [&] { return Filed() == 2; }));
    const auto& spec = application->GetFrontDocWindow()->Collection().spec;
    const Specimen& sci = *spec[0];
    const Specimen& sce = *spec[1];
    EXPECT_EQ(sci.Id1, id + " SCI");
    EXPECT_EQ(sce.Id1, id + " SCE");
    EXPECT_EQ(sci.Geometry, "Sphere-SCI");
    EXPECT_EQ(sce.Geometry, "Sphere-SCE");
    for (const Specimen* s : {&sci, &sce}) {
        EXPECT_EQ(s->Type, 3);
        EXPECT_EQ(s->DataStart, 360);
        EXPECT_EQ(s->DataEnd, 750);
        EXPECT_EQ(s->DataInc, 10);
        EXPECT_EQ(s->NumData, 40);
        EXPECT_EQ(s->AcquireDate, sci.AcquireDate);
    }
    // The reply's second set lies 2.00 % below the first.
    EXPECT_NEAR(sci.DataOriginal[39] - sce.DataOriginal[39], 0.02, 1e-9);
    EXPECT_NE(&sci, &sce);
    EXPECT_TRUE(ColorEyeXTH::xthbuf.empty());
    // The naming advanced once for the pair.
    EXPECT_NE(w->FldIdentifier1->text().toStdString(), id);
    EXPECT_EQ(w->IdNum, 1);
    EXPECT_TRUE(w->Timer1->isActive());

    // The next tick arms the instrument again; a reply short of its second set
    // is refused with a message and stores nothing.
    w->Timer1_Action();
    EXPECT_TRUE(ColorEyeXTH::xthtriggered);
    Control("misbehave range");
    Control("button");
    ASSERT_TRUE(TickUntil(w, [&] { return !pty->Messages.empty(); }));
    EXPECT_EQ(pty->Messages[0].Text, "The ColorEye XTH sent a reading that cannot be read.");
    EXPECT_EQ(Filed(), 2u);
    EXPECT_EQ(w->cursample, 1);
}

TEST_F(XTHAcquisitionTest, SCIAndSCEKeepTheirOwnSeriesOverSeveralReplies)
{
    WinMeasSpecRefl* w = WinMeasSpecRefl::Instance();
    Click(w->BtnStartStop);
    Click(w->BtnStartStop); // Stop frees the count controls the XTH locks at opening
    w->FldNMeasure->setText("2");
    Click(w->BtnStartStop);
    for (int reply = 1; reply <= 2; ++reply) {
        ASSERT_TRUE(TickUntil(w, [] { return ColorEyeXTH::xthtriggered; }));
        Control("button");
        ASSERT_TRUE(TickUntil(w, [&] { return !ColorEyeXTH::xthtriggered; }));
        TickUntil(w, [&] { return ColorEyeXTH::xthbuf.empty(); });
        if (reply == 1) {
            EXPECT_EQ(w->cursample, 2);
            EXPECT_EQ(Filed(), 0u);
        }
    }
    ASSERT_EQ(Filed(), 2u);
    const auto& spec = application->GetFrontDocWindow()->Collection().spec;
    EXPECT_EQ(spec[0]->NMeasurements, 2);
    // Each the mean of its own geometry's two readings, not of both.
    EXPECT_NEAR(spec[0]->DataOriginal[39] - spec[1]->DataOriginal[39], 0.02, 1e-9);
    EXPECT_NEAR(spec[0]->DataStdDev[39], 0.0, 1e-9);
    EXPECT_NEAR(spec[1]->DataStdDev[39], 0.0, 1e-9);
}

// A reply cut short of its closing ">" by a pulled cable, or by Stop, leaves
// nothing behind: the next reading, after connecting and calibrating again
// or after starting again, is filed with its own values and no message.
TEST_F(XTHAcquisitionTest, AReplyCutShortOfItsEndLeavesNothingForTheNextReading)
{
    // The simulator's SCI value at 560 nm for a target, rounded as its reply is.
    const auto at560 = [](double target) {
        return std::round(10000.0 * target * (0.65 + 0.35 * std::sin((560.0 - 380.0) / 80.0))) / 10000.0;
    };
    const auto lines = [] {
        const std::string& b = ColorEyeXTH::xthbuf;
        std::size_t n = 0;
        for (std::size_t at = b.find("\r\n"); at != std::string::npos; at = b.find("\r\n", at + 2))
            ++n;
        return n;
    };
    WinMeasSpecRefl* w = WinMeasSpecRefl::Instance();
    for (const bool unplugged : {true, false}) {
        SCOPED_TRACE(unplugged ? "unplugged" : "stopped");
        const std::size_t before = Filed();
        Control("target 0.5");
        Click(w->BtnStartStop);
        Control("misbehave cut");
        Control("button");
        // All of a code 12 reply but its ">": 17 lines.
        ASSERT_TRUE(TickUntil(w, [&] { return lines() == 17; }));
        if (unplugged) {
            Control("unplug");
            ASSERT_TRUE(TickUntil(w, [&] { return !pty->Messages.empty(); }, 6000));
            EXPECT_EQ(pty->MessageTexts(), std::vector<std::string>{"The ColorEye XTH is no longer connected. Check its "
                                                                    "cable, then connect it again."});
            ASSERT_EQ(w->BtnStartStop->text(), "Start");
            Control("replug");
            Control("misbehave none");
            ASSERT_EQ(ColorEyeXTH::ColorEyeXTH_Initialize(port), "XTH0001234");
            ASSERT_TRUE(ColorEyeXTH::ColorEyeXTH_CalibrateW());
            ASSERT_TRUE(ColorEyeXTH::ColorEyeXTH_CalibrateB());
        } else {
            Click(w->BtnStartStop); // Stop
            Control("misbehave none");
        }
        pty->Messages.clear();
        Control("target 0.25");
        Click(w->BtnStartStop);
        Control("button");
        ASSERT_TRUE(TickUntil(w, [&] { return Filed() == before + 2 || !pty->Messages.empty(); }));
        EXPECT_TRUE(pty->Messages.empty()) << pty->MessageTexts()[0];
        ASSERT_EQ(Filed(), before + 2);
        const Specimen& sci = *application->GetFrontDocWindow()->Collection().spec[before];
        EXPECT_NEAR(sci.DataOriginal[20], at560(0.25), 1e-9); // 0.2306, not the cut reply's 0.4612
        Click(w->BtnStartStop); // Stop
    }
}
