// The ColorEye XTH in the reflective window, against serialsim on a
// pseudo-terminal with both clocks running 20 times faster.
#include "MeasureWindowFixture.h"
#include "collection/WinCollection.h"
#include "instruments/ColorEyeXTH.h"
#include "instruments/SerialSimPty.h"
#include "specimen/Specimen.h"

#include <QLineEdit>

#include <functional>

namespace {

class XTHAcquisitionTest : public MeasureWindowTest {
protected:
    void SetUp() override
    {
        MeasureWindowTest::SetUp();
        sim.Start("coloreye", 20);
        pty = std::make_unique<PtyPlatform>();
        setPlatform(pty.get());
        // The simulator's port comes last in the platform's list.
        const auto port = static_cast<int64_t>(pty->SerialPortNames().size()) - 1;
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
        for (QWidget* w : App::AllWindows())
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
    // Ticks the window until `done` holds, at most 10 s of the scaled clock.
    bool TickUntil(WinMeasSpecRefl* w, const std::function<bool()>& done)
    {
        for (int tick = 0; tick < 600 && !done(); ++tick) {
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

    SerialSimProcess sim;
    std::unique_ptr<PtyPlatform> pty;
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
