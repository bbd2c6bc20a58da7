#pragma once
// The "Measure Transmissive Specimens" window: the reflective window's form
// without the backing and surface boxes.
#include "measure/MeasureRules.h"
#include "measure/MeasureWindow.h"

#include <memory>

class Specimen;

class WinMeasSpecTrans : public MeasureWindow {
    Q_OBJECT
public:
    // The acquisitions this window takes no reading for.
    static constexpr auto kWithoutReading = MeasureRules::WithReadings(MeasureRules::kReflectiveOnlyReadings,
                                                                       MeasureRules::AcquisitionRoutine::FD7);

    // The one instance, created (and opened) on first use.
    static WinMeasSpecTrans* Instance();
    int64_t SpectrumTypeCode() const override { return SpectrumType::Transmissive; }
    // The open window, if there is one; never creates it.
    static WinMeasSpecTrans* Existing();

    void Event_Open();
    void Event_Close() override;
    void Event_Moved() override;

    void BtnStartStop_Action() override;
    void BtnMeasure_Action() override;
    void Timer1_Action() override;

    // The acquisitions; a working record is filled and, when it completes a
    // specimen, stored as it is in the current collection.
    virtual void GetSpecimeni1(std::shared_ptr<Specimen>& specimen);
    virtual void GetSpecimeni1Pro3(std::shared_ptr<Specimen>& specimen);
    virtual void GetSpecimenPRxxx(std::shared_ptr<Specimen>& specimen);
    virtual void GetSpecimenSpectrolino(std::shared_ptr<Specimen>& specimen);
    virtual void GetSpecimen();

protected:
    // Tests derive from the window to record the acquisitions it calls; the
    // newest window made is the instance.
    WinMeasSpecTrans();
};
