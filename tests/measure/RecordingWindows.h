#pragma once
// The light, monitor and transmissive measuring windows with their
// acquisitions recorded instead of run, and a fixture that also closes the
// light and monitor windows, the swatch and a collection after each test.
#include "collection/WinCollection.h"
#include "instruments/Instrument.h"
#include "instruments/MYIROModule.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecTrans.h"
#include "measure/WinMonitorSpec.h"
#include "app/WindowRegistry.h"

#include "MeasureWindowFixture.h"

#include <QCoreApplication>
#include <QPointer>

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
    void Flushi1() override { calls.push_back("Flushi1"); }
    void Flushi1Pro3() override { calls.push_back("Flushi1Pro3"); }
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

class SpecimenWindowTest : public MeasureWindowTest {
protected:
    void SetUp() override
    {
        MeasureWindowTest::SetUp();
        MYIROModule::isMeasureCompleted = false;
    }
    void TearDown() override
    {
        for (QWidget* w : {static_cast<QWidget*>(WinMeasSpecEmis::Existing()),
                           static_cast<QWidget*>(WinMeasSpecEmisMon::Existing())})
            if (w)
                w->close();
        delete WinMonitorSpec::Existing();
        delete collection_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MYIROModule::isMeasureCompleted = false;
        MeasureWindowTest::TearDown();
    }

    void Connect(const char* name, int64_t spectrumType = 0)
    {
        application->InstrumentConnected = true;
        application->InstrumentName = name;
        application->SpectrumType = spectrumType;
    }

    // A window built and opened as the accessor would do it.
    template <typename W>
    W* Open()
    {
        auto* w = new W;
        w->Event_Open();
        w->show();
        return w;
    }

    // A visible collection in front: the current collection.
    WinCollection* FrontCollection()
    {
        collection_ = new WinCollection;
        collection_->show();
        windowRegistry().notifyActivated(collection_);
        return collection_;
    }

private:
    QPointer<WinCollection> collection_;
};
