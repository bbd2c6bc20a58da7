#pragma once
// The "Measure Light Specimens" window: names and describes light sources and
// measures them with the connected instrument, by Measure or, while started,
// by the instrument's own button; each specimen goes to the current
// collection and, as chosen, to the Lighting and Difference windows.
#include "measure/MeasureRules.h"
#include "measure/MeasureWindow.h"

#include <memory>

class QCheckBox;
class Specimen;

class WinMeasSpecEmis : public MeasureWindow {
    Q_OBJECT
public:
    // The acquisitions this window takes no reading for.
    static constexpr auto kWithoutReading = MeasureRules::kReflectiveOnlyReadings;

    // The one instance, created (and opened) on first use.
    static WinMeasSpecEmis* Instance();
    int64_t SpectrumTypeCode() const override { return SpectrumType::Light; }
    // The open window, if there is one; never creates it.
    static WinMeasSpecEmis* Existing();

    QCheckBox* ChkLighting = nullptr;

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
    virtual void GetSpecimenFD7(std::shared_ptr<Specimen>& specimen);
    virtual void GetSpecimen();

protected:
    // Tests derive from the window to record the acquisitions it calls; the
    // newest window made is the instance.
    WinMeasSpecEmis();
};
