#pragma once
// The "Measure Reflective Specimens" window: names and describes reflective
// specimens and measures them with the connected instrument, one at a time
// with Measure or continuously with Start and Stop.
#include "measure/ConditionSeries.h"
#include "measure/MeasureWindow.h"

#include <cstdint>
#include <memory>
#include <vector>

class Specimen;

class WinMeasSpecRefl : public MeasureWindow {
    Q_OBJECT
public:
    // The one instance, created (and opened) on first use.
    static WinMeasSpecRefl* Instance();
    int64_t SpectrumTypeCode() const override { return SpectrumType::Reflective; }
    // The open window, if there is one; never creates it.
    static WinMeasSpecRefl* Existing();

    // Per-condition sums of the one-pass multi-condition readings.
    std::vector<double> avgdataM0 = std::vector<double>(36);
    std::vector<double> avgdataM1 = std::vector<double>(36);
    std::vector<double> avgdataM2 = std::vector<double>(36);
    std::vector<double> avgdataM3 = std::vector<double>(36);
    // The multi-condition pass under way: one series and specimen per condition.
    ConditionPass conditionPass;

    void Event_Open();
    void Event_Close() override;
    void Event_Moved() override;

    void BtnStartStop_Action() override;
    void BtnMeasure_Action() override;
    void Timer1_Action() override;

    // The acquisitions. A working record passed by reference is filled and,
    // when it completes a specimen, stored as it is in the current collection.
    virtual void GetSpecimeni1();
    virtual void GetSpecimeni1Pro3();
    virtual void GetSpecimeni1Pro3_M3();
    virtual void GetSpecimeni1_M0M1M2();
    virtual void GetSpecimeni1Pro3_M0M1M2();
    virtual void GetSpecimen_eXact(int64_t set);
    virtual void GetSpecimen_eXact_M0M2M3();
    virtual void GetSpecimenXTH(int64_t mode, std::shared_ptr<Specimen>& specimen);
    virtual void GetSpecimenPRxxx(std::shared_ptr<Specimen>& specimen);
    virtual void GetSpecimenSpectrolino(std::shared_ptr<Specimen>& specimen);
    virtual void GetSpecimenFD7(std::shared_ptr<Specimen>& specimen);
    virtual void GetSpecimen();
    virtual void GetSpecimen_M0M1M2();
    virtual void GetSpecimenRemoteMYIRO();

protected:
    // Tests derive from the window to record the acquisitions it calls; the
    // newest window made is the instance.
    WinMeasSpecRefl();

private:
    void RunAcquisition(MeasureRules::AcquisitionRoutine acquisition, int64_t set);
    void XthTick();
    void RunXthReadings();
    void TakeXthReadings();
};
