#pragma once
// The light, monitor and transmissive measuring windows with their
// acquisitions recorded instead of run, and a driver whose Measure counts.
#include "instruments/Instrument.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecTrans.h"

#include <memory>
#include <string>
#include <vector>

template <typename Window>
class Recording : public Window {
public:
    std::vector<std::string> calls;
    void GetSpecimeni1(std::shared_ptr<Specimen>&) override { calls.push_back("i1"); }
    void GetSpecimeni1Pro3(std::shared_ptr<Specimen>&) override { calls.push_back("i1Pro3"); }
    void GetSpecimenPRxxx(std::shared_ptr<Specimen>&) override { calls.push_back("PRxxx"); }
    void GetSpecimenSpectrolino(std::shared_ptr<Specimen>&) override { calls.push_back("Spectrolino"); }
    void GetSpecimen() override { calls.push_back("Generic"); }
    void Flushi1() override
    {
        calls.push_back("Flushi1");
        if (realDrain)
            Window::Flushi1();
    }
    void Flushi1Pro3() override
    {
        calls.push_back("Flushi1Pro3");
        if (realDrain)
            Window::Flushi1Pro3();
    }
    bool realDrain = false; // drain the simulated instrument as well
};

class RecordingEmis : public Recording<WinMeasSpecEmis> {
public:
    void GetSpecimenFD7(std::shared_ptr<Specimen>&) override { calls.push_back("FD7"); }
};
using RecordingEmisMon = Recording<WinMeasSpecEmisMon>;
using RecordingTrans = Recording<WinMeasSpecTrans>;

// A driver whose Measure only counts.
class CountingInstrument : public Instrument {
public:
    int measures = 0;
    void Measure() override { ++measures; }
};
