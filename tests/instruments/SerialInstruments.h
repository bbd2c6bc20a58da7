#pragma once
// The Photo Research and Spectrolino on test links, connected and calibrated
// as the connection window leaves them.
#include "instruments/PRxxx.h"
#include "instruments/SerialSim.h"
#include "instruments/Spectrolino.h"
#include "settings/AppState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Reflective (type 3) and transmissive (4) readings calibrate first.
inline void ConnectPhotoResearch(RecordingPlatform& rec, AppState& a, InstrumentSimulator& pr, TestSerialPort*& port,
                                 int64_t type)
{
    rec.SerialPorts = {"ttyS0"};
    port = AttachSimulator(rec, pr);
    ASSERT_TRUE(PRxxx::PRxxx_Connect(0));
    PRxxx::PRxxx_GetAccessories();
    a.InstrumentName = "PR-655";
    a.InstrumentConnected = true;
    a.InstrumentSerialNumber = "60123456";
    a.SpectrumType = type;
    if (type == 3) {
        std::string message;
        ASSERT_TRUE(PRxxx::PRxxx_Calibrate_Refl(a, message));
    } else if (type == 4) {
        std::string message;
        ASSERT_TRUE(PRxxx::PRxxx_Calibrate_Trans(a, message));
    }
}

// Transmissive readings (type 4) take the light box first.
inline void ConnectSpectrolino(RecordingPlatform& rec, AppState& a, InstrumentSimulator& lino, TestSerialPort*& port,
                               int64_t type)
{
    rec.SerialPorts = {"ttyS0"};
    port = AttachSimulator(rec, lino);
    ASSERT_EQ(Spectrolino::Spectrolino_Initialize(0), 9600);
    lino.WhiteMeasured = true; // the white reference the calibration takes
    a.InstrumentName = "Spectrolino";
    a.InstrumentConnected = true;
    a.InstrumentSerialNumber = "123456";
    a.InstrumentFilter = "None";
    a.SpectrumType = type;
    if (type == 4) {
        ASSERT_TRUE(Spectrolino::Spectrolino_CalibrateTrans(a));
    }
}

// The drivers left as before any connection.
inline void ResetSerialInstruments()
{
    PRxxx::SerConPR.reset();
    Spectrolino::SerConLino.reset();
    PRxxx::praccname.clear();
}

// A Photo Research reply that a transmissive reading refuses, with the message
// shown for it.
struct PhotoResearchRefusal {
    const char* Control; // the simulator's control line
    std::string Message;
};
inline const std::vector<PhotoResearchRefusal>& TransmissiveRefusals()
{
    static const std::vector<PhotoResearchRefusal> cases = {
        {"accessory CR-70", "The MS-75 lens must be mounted and selected for transmissive measurements."},
        {"misbehave garbled", "The instrument is not returning any data."},
        {"end 830", "** Error ** The instrument sent a reading from 380 to 830 nm in steps of 5 nm."},
        {"status -8", "Error: Weak light \xE2\x80\x93 insufficient signal."},
    };
    return cases;
}

// The simulator answering well again, then with the refusal's fault.
inline void Misbehave(InstrumentSimulator& pr, const char* control)
{
    for (const char* line : {"accessory MS-75", "misbehave none", "end 780", "increment 5"})
        pr.Control(line);
    if (!control)
        return;
    pr.Control(control);
    if (std::string(control).rfind("status", 0) == 0)
        pr.Control("misbehave error");
}
