#pragma once
// The light, monitor and transmissive measuring windows with their
// acquisitions recorded instead of run, a driver whose Measure counts, and
// the windows as a test opens them.
#include "collection/WinCollection.h"
#include "instruments/Instrument.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecTrans.h"
#include "ui/WindowRegistry.h"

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

// A window built and opened as its accessor would do it, and shown.
template <typename W>
W* OpenWindow()
{
    auto* w = new W;
    w->Event_Open();
    w->show();
    return w;
}

// A visible collection in front: the current collection. The caller deletes it.
inline WinCollection* ShowFrontCollection()
{
    auto* collection = new WinCollection;
    collection->show();
    windowRegistry().notifyActivated(collection);
    return collection;
}
