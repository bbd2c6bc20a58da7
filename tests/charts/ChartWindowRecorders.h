/*
 * Lets a test see which acquisitions the reflective and transmissive windows call, and in what
 * order. Each override notes its name in the window's Recorder, with the number it was given where
 * there is one, and the Recorder then runs the test's own action. The XTH override also keeps the
 * driver's shared reply and can pass the call on to the real reading.
 */
#pragma once
// Chart-measuring windows whose acquisitions record their calls instead of
// reading an instrument.
#include "charts/WinMeasChartRefl.h"
#include "charts/WinMeasChartTrans.h"
#include "instruments/ColorEyeXTH.h"

#include <functional>
#include <string>
#include <vector>

// The acquisitions record their calls; `During` plays what a real one does.
struct Recorder {
    std::vector<std::string> Calls;
    std::function<void()> During;
    std::string XthBuf; // the driver's reply as the acquisition found it
    bool ReadXth = false; // the XTH's calls also take the reading
    void Note(std::string call)
    {
        // The call is listed before `During` runs, so calls that `During` sets off come after it.
        // An empty std::function throws when called, hence the test.
        Calls.push_back(std::move(call));
        if (During)
            During();
    }
};

class RecordingChartRefl : public WinMeasChartRefl {
public:
    Recorder R;
    void GetSpecimeni1() override { R.Note("GetSpecimeni1"); }
    void GetSpecimenPRxxx(Specimen&) override { R.Note("GetSpecimenPRxxx"); }
    void GetSpecimenXTH(int64_t data, Specimen& s) override
    {
        // Copied first, because the shared buffer is emptied below.
        R.XthBuf = ColorEyeXTH::xthbuf;
        if (R.ReadXth)
            WinMeasChartRefl::GetSpecimenXTH(data, s);
        // Emptied before Note, so a reply that `During` puts there stays for the next reading.
        ColorEyeXTH::xthbuf.clear();
        R.Note("GetSpecimenXTH " + std::to_string(data));
    }
    // Listed directly and not through Note: a flush takes no reading, so `During` must not run for
    // it.
    void Flushi1() override { R.Calls.push_back("Flushi1"); }
    void GetSpecimenSpectrolino(Specimen&) override { R.Note("GetSpecimenSpectrolino"); }
    void GetSpecimenFD7(Specimen&) override { R.Note("GetSpecimenFD7"); }
    void GetSpecimeni1_M0M1M2() override { R.Note("GetSpecimeni1_M0M1M2"); }
    void GetSpecimen_eXact(int64_t set) override { R.Note("GetSpecimen_eXact " + std::to_string(set)); }
    void GetSpecimen_eXact_M0M2M3() override { R.Note("GetSpecimen_eXact_M0M2M3"); }
    void Flushi1Pro3() override { R.Calls.push_back("Flushi1Pro3"); }
    void GetSpecimeni1Pro3() override { R.Note("GetSpecimeni1Pro3"); }
    void GetSpecimeni1Pro3_M0M1M2() override { R.Note("GetSpecimeni1Pro3_M0M1M2"); }
    void GetSpecimeni1Pro3_M3() override { R.Note("GetSpecimeni1Pro3_M3"); }
    void GetSpecimen() override { R.Note("GetSpecimen"); }
    void GetSpecimen_M0M1M2() override { R.Note("GetSpecimen_M0M1M2"); }
};

class RecordingChartTrans : public WinMeasChartTrans {
public:
    Recorder R;
    void Flushi1() override { R.Calls.push_back("Flushi1"); }
    void Flushi1Pro3() override { R.Calls.push_back("Flushi1Pro3"); }
    void GetSpecimeni1(Specimen&) override { R.Note("GetSpecimeni1"); }
    void GetSpecimeni1Pro3(Specimen&) override { R.Note("GetSpecimeni1Pro3"); }
    void GetSpecimenPRxxx(Specimen&) override { R.Note("GetSpecimenPRxxx"); }
    void GetSpecimenSpectrolino(Specimen&) override { R.Note("GetSpecimenSpectrolino"); }
};

