/*
 * Checks what an instrument family asks of the connection window when its row is chosen, without a
 * real window or device. FamilyFor picks the adapter by name, Choose drives the form it is given,
 * and the results are read from the recording form and from the session. The form's picked flag is
 * the one answer a test feeds in; it stands for a port the user has already selected.
 */
#include "instruments/InstrumentFamily.h"
#include "instruments/InstrumentSession.h"

#include <gtest/gtest.h>

namespace {

// Records what an adapter asks of the connection window.
class RecordingForm : public ConnectionForm {
public:
    // All flags start false, so a false after Choose can mean hidden or not asked for. A test that
    // needs to tell the two apart has to set the flag to true first.
    bool portShown = false, baudShown = false, connectShown = false, connectEnabled = false, picked = false;
    std::string connectText;

    // Requests for controls other than Connect are dropped here and in Show, so no test can draw
    // conclusions about them.
    void Enable(Control control, bool enabled) override
    {
        if (control == Control::Connect)
            connectEnabled = enabled;
    }
    void Show(Control control, bool shown) override
    {
        if (control == Control::Connect)
            connectShown = shown;
    }
    void SetCaption(Control, const std::string&) override {}
    std::string Caption(Control) const override { return {}; }
    void ShowGroup(Group) override {}
    void ShowPortControls(bool port, bool baud) override
    {
        portShown = port;
        baudShown = baud;
    }
    // The adapter's view of the port list: the test sets picked before Choose, and the answer
    // decides whether Photo Research may connect.
    bool PortPicked() const override { return picked; }
    void ClearPort() override {}
    void SetConnectText(const std::string& text, std::optional<Tone>) override { connectText = text; }
    void Settle() override {}
    void InitType(const std::string&) override {}
    void InitFilter(const std::string&) override {}
    void InitGeometry(const std::string&) override {}
    void InitAperture(const std::string&) override {}
    void InitIlluminant(const std::string&) override {}
    void InitSerialNumber(const std::string&) override {}
    void SelectType(int) override {}
    void SetIlluminantText(const std::string&) override {}
    void ShowIlluminantLabel(bool) override {}
    void ShowDeviceChosen(const std::string&, const std::string&) override {}
    std::string IlluminantChoice() const override { return {}; }
    void SetCalibrateText(const std::string&) override {}
    void SetCalibratePrompt(const std::string&) override {}
    void ResetCalibrateColour() override {}
    void ShowCalibrating(bool) override {}
    void ShowCalibrationSuccess() override {}
    void ShowCalibrationFailed(const std::string&) override {}
    void RefreshExpiry() override {}
    void FinishCalibration(bool) override {}
    void Tell(const std::string&) override {}
    void Beep() override {}
    // Runs the step at once and reports success. Nothing is caught, so an exception from a step
    // reaches the test instead of being turned into a false.
    bool Guarded(const std::function<void()>& step) override
    {
        step();
        return true;
    }
};

// The serial families are chosen by name (letter case ignored) and show what
// they connect with; an unknown name shows nothing.
TEST(InstrumentFamily, ChoosingShowsWhatEachFamilyConnectsWith)
{
    // picked is the input; the other fields are what must be seen after Choose.
    struct Case {
        const char* name;
        bool picked, port, baud, connectShown, connectEnabled;
        int64_t spectrumType;
    };
    // Photo Research appears twice because its button is shown in both cases but enabled only once
    // a port is picked. Spectrolino is the one row that also shows the baud rate. ColorEye XTH
    // sets spectrum type 3, the reflective code, while the other rows leave 0. SpectroScan is no
    // known family, so even a picked port shows nothing.
    const Case cases[] = {
        {"FD-7", false, false, false, true, true, 0},
        {"ColorEye XTH", false, true, false, true, true, 3},
        {"coloreye xth", false, true, false, true, true, 3},
        {"Photo Research", false, true, false, true, false, 0},
        {"Photo Research", true, true, false, true, true, 0},
        {"Spectrolino", true, true, true, true, true, 0},
        {"SpectroScan", true, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        // New objects for each row, so that a type or flag set by one family cannot pass for the
        // work of the next.
        InstrumentSession session;
        ConnectionState state;
        RecordingForm form;
        form.picked = c.picked;
        // The result is used without a null check, so an unknown name has to give an adapter as
        // well, one that does nothing visible.
        FamilyFor(session, state, c.name)->Choose(form, 0);
        EXPECT_EQ(form.portShown, c.port) << c.name;
        EXPECT_EQ(form.baudShown, c.baud) << c.name;
        EXPECT_EQ(form.connectShown, c.connectShown) << c.name;
        EXPECT_EQ(form.connectEnabled, c.connectEnabled) << c.name;
        EXPECT_EQ(session.SpectrumType, c.spectrumType) << c.name;
    }
}

// A row outside the enumeration chooses no device and touches no library.
TEST(InstrumentFamily, AnI1RowOutsideTheEnumerationChoosesNothing)
{
    InstrumentSession session;
    ConnectionState state;
    RecordingForm form;
    // Set beforehand, so that the false below proves the adapter hid the port controls and did not
    // merely leave them alone.
    form.portShown = true;
    // The state is new and holds no enumerated devices, so row 3 lies outside it and must be
    // refused before it is used as an index.
    FamilyFor(session, state, "i1Pro3(LA)")->Choose(form, 3);
    EXPECT_FALSE(form.portShown);
    EXPECT_TRUE(form.connectText.empty());
    EXPECT_EQ(session.i1Pro3Device, nullptr);
}

} // namespace
