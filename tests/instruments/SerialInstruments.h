#pragma once
// The Photo Research and Spectrolino on test links, connected and calibrated
// as the connection window leaves them.
#include "app/App.h"
#include "instruments/PRxxx.h"
#include "instruments/SerialSim.h"
#include "instruments/Spectrolino.h"

#include <gtest/gtest.h>

// Reflective (type 3) and transmissive (4) readings calibrate first.
inline void ConnectPhotoResearch(RecordingPlatform& rec, App& a, InstrumentSimulator& pr, TestSerialPort*& port,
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
        ASSERT_TRUE(PRxxx::PRxxx_Calibrate_Refl(a));
    } else if (type == 4) {
        ASSERT_TRUE(PRxxx::PRxxx_Calibrate_Trans(a));
    }
}

// Transmissive readings (type 4) take the light box first.
inline void ConnectSpectrolino(RecordingPlatform& rec, App& a, InstrumentSimulator& lino, TestSerialPort*& port,
                               int64_t type)
{
    rec.SerialPorts = {"ttyS0"};
    port = AttachSimulator(rec, lino);
    ASSERT_EQ(Spectrolino::Spectrolino_Initialize(0), 9600);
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
