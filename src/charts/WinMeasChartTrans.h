#pragma once
// The "Measure Transmissive Chart" window: the transmissive twin of the
// reflective chart window, reading the i1Pro and i1Pro3 from their buttons
// and on Measure, the Spectrolino at every tick and on Measure, and the Photo
// Research instruments on Measure.
#include "charts/WinMeasChart.h"
#include "measure/MeasureRules.h"

#include <cstdint>

class WinMeasChartTrans : public WinMeasChart {
    Q_OBJECT
public:
    // The acquisitions this window takes no reading for.
    static constexpr auto kWithoutReading =
        MeasureRules::WithReadings(MeasureRules::kReflectiveOnlyReadings, MeasureRules::AcquisitionRoutine::FD7,
                                   MeasureRules::AcquisitionRoutine::Generic);

    // The one instance, created on first use and again after it was closed.
    static WinMeasChartTrans* Instance();
    static WinMeasChartTrans* Existing();

    void Timer1_Action() override;
    void BtnMeasure_Action() override;

    // The acquisitions; each keeps the run's invariants and hands the timer
    // back with ResumePolling.
    void Flushi1() override;
    void Flushi1Pro3() override;
    virtual void GetSpecimeni1(Specimen& specimen);
    virtual void GetSpecimeni1Pro3(Specimen& specimen);
    virtual void GetSpecimenPRxxx(Specimen& specimen);
    virtual void GetSpecimenSpectrolino(Specimen& specimen);

protected:
    WinMeasChartTrans();
    void RememberPosition(int64_t left, int64_t top) override;

private:
    void Acquire(MeasureRules::AcquisitionRoutine acquisition, Specimen& specimen);
};
