#pragma once
// The "Measure Reflective Chart Patches Individually" window: measures the
// patches of a reflective chart one after another with any connected
// instrument, polling the self-triggering ones and reading the others on
// Measure.
#include "charts/ChartMembers.h"
#include "charts/WinMeasChart.h"
#include "instruments/MYIRO.h"
#include "measure/MeasureRules.h"

#include <cstdint>
#include <string>
#include <vector>

class WinMeasChartRefl : public WinMeasChart {
    Q_OBJECT
public:
    // The one instance, created on first use and again after it was closed.
    static WinMeasChartRefl* Instance();
    static WinMeasChartRefl* Existing();

    // Running sums of the acquisitions that read several conditions at once.
    std::vector<double> avgdataM0, avgdataM1, avgdataM2, avgdataM3; // 36 elements each

    void Timer1_Action() override;
    void BtnMeasure_Action() override;

    // The acquisitions; each keeps the run's invariants and hands the timer
    // back with ResumePolling.
    virtual void GetSpecimeni1();
    virtual void GetSpecimenPRxxx(Specimen& specimen);
    // `data` 0 takes the driver's SCI reading, 1 its SCE reading.
    virtual void GetSpecimenXTH(int64_t data, Specimen& specimen);
    void Flushi1() override;
    virtual void GetSpecimenSpectrolino(Specimen& specimen);
    virtual void GetSpecimenFD7(Specimen& specimen);
    virtual void GetSpecimeni1_M0M1M2();
    virtual void GetSpecimen_eXact(int64_t set);
    virtual void GetSpecimen_eXact_M0M2M3();
    void Flushi1Pro3() override;
    virtual void GetSpecimeni1Pro3();
    virtual void GetSpecimeni1Pro3_M0M1M2();
    virtual void GetSpecimeni1Pro3_M3();
    virtual void GetSpecimen();
    virtual void GetSpecimen_M0M1M2();
    // Folds one multi-condition reading of the member into the patch, the
    // per-condition sums following it.
    void TakeConditions(const ChartMembers::Row& row, const std::vector<std::vector<double>>& spectra);

protected:
    WinMeasChartRefl();
    void RememberPosition(int64_t left, int64_t top) override;

private:
    // Asks the instrument whether it has a reading, then runs its acquisition.
    void Poll(Specimen& specimen);
    // `argument` is the eXact's spectral set or the XTH's data.
    void Acquire(MeasureRules::AcquisitionRoutine acquisition, int64_t argument, Specimen& specimen);
    // The XTH data a chart takes in a geometry: 0 SCI, 1 SCE, -1 for none.
    static int64_t XthData(const std::string& geometry);
    // True when the MYIRO-1 completed a measurement. A failed, lost or
    // overdue one is said once and ends the wait.
    bool MyiroReadingReady();

    MYIROWatch myiroWatch_; // the pending Measure press
};
