// What the transmissive, light and monitor windows do alike.
#include "SpecimenWindowFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <type_traits>

namespace {

// Each test body below is compiled once for each window type. The generated test classes have a
// base that depends on that type, so inherited fixture members must be named through this->, and
// Open also needs the template keyword.
template <typename W>
class SpecimenWindows : public SpecimenWindowTest {};

using Windows = ::testing::Types<RecordingTrans, RecordingEmis, RecordingEmisMon>;
TYPED_TEST_SUITE(SpecimenWindows, Windows);

TYPED_TEST(SpecimenWindows, OpeningSetsTheButtonsByInstrumentAndStartsTheNamingAtZero)
{
    // With an instrument connected, Start and Measure are opposites: the PR-655 and Photo Research
    // rows offer Measure at once and no Start, while the others have to be started first. Without
    // a connection both buttons are off.
    const struct {
        bool connected;
        const char* name;
        bool start, measure;
    } cases[] = {
        {false, "i1Pro", false, false},     {true, "PR-655", false, true},     {true, "Photo Research", false, true},
        {true, "i1Pro", true, false},       {true, "i1Pro3(SA)", true, false}, {true, "Spectrolino", true, false},
        {true, "MYIRO-1", true, false},     {true, "FD-7", true, false},
    };
    for (const auto& c : cases) {
        this->application->InstrumentConnected = c.connected;
        this->application->InstrumentName = c.name;
        auto* w = this->template Open<TypeParam>();
        EXPECT_EQ(w->BtnStartStop->isEnabled(), c.start) << c.name;
        EXPECT_EQ(w->BtnMeasure->isEnabled(), c.measure) << c.name;
        EXPECT_EQ(w->BtnStartStop->text(), QStringLiteral("Start"));
        EXPECT_FALSE(w->Timer1->isActive());
        EXPECT_TRUE(w->FldNMeasure->isEnabled());
        EXPECT_EQ(w->FldIdNum->text(), QStringLiteral("0"));
        EXPECT_EQ(w->FldIdInc->text(), QStringLiteral("1"));
        EXPECT_EQ(w->TxtExampleId->text(), QStringLiteral("Untitled-0"));
        EXPECT_EQ(w->FldIdentifier1->text(), QStringLiteral("Untitled-0"));
        EXPECT_EQ(w->SeparatorString, "-");
        EXPECT_EQ(w->TxtMeasureNum->text(), QStringLiteral("Measuring 1 of 1"));
        EXPECT_EQ(w->nsamples, 1);
        EXPECT_EQ(w->cursample, 1);
        // The window goes before the next row, so that row's values come from a new opening and
        // not from this one.
        delete w;
    }
}

TYPED_TEST(SpecimenWindows, AMyiroReadingIsTakenAtTheTickAfterItCompletes)
{
    this->Connect("MYIRO-1");
    auto driver = std::make_shared<CountingInstrument>();
    this->application->currentInstrument = driver;
    auto* w = this->template Open<TypeParam>();
    this->Click(w->BtnStartStop);
    w->BtnMeasure_Action();
    // Only the light and monitor windows start a measurement on Measure.
    constexpr bool transmissive = std::is_same_v<TypeParam, RecordingTrans>;
    EXPECT_EQ(driver->measures, transmissive ? 0 : 1);
    // SetUp left the completed flag false, so this tick must record nothing. Once the flag is
    // true, the next tick records a single Generic call.
    w->Timer1_Action();
    EXPECT_TRUE(w->calls.empty());
    MYIROModule::isMeasureCompleted = true;
    w->Timer1_Action();
    EXPECT_EQ(w->calls, (std::vector<std::string>{"Generic"}));
}

TYPED_TEST(SpecimenWindows, AfterStopNothingPolls)
{
    this->Connect("i1Pro3(LA)");
    auto* w = this->template Open<TypeParam>();
    this->Click(w->BtnStartStop);
    EXPECT_TRUE(w->Timer1->isActive());
    // The same button now acts as Stop, and the timer must be off as soon as the click returns.
    this->Click(w->BtnStartStop);
    EXPECT_FALSE(w->Timer1->isActive());
    // A reading that ends after Stop leaves polling off.
    w->ResumePolling();
    EXPECT_FALSE(w->Timer1->isActive());
}

} // namespace
