#pragma once
// The "Measure Light Specimens" window (its form and behaviour are still to come).
#include "measure/MeasureWindow.h"

#include <memory>

class Specimen;

class WinMeasSpecEmis : public MeasureWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinMeasSpecEmis* Instance();
    // The open window, if there is one; never creates it.
    static WinMeasSpecEmis* Existing();

    // The acquisitions; a working record is filled and, when it completes a
    // specimen, stored as it is in the current collection.
    virtual void GetSpecimeni1(std::shared_ptr<Specimen>& specimen);
    virtual void GetSpecimeni1Pro3(std::shared_ptr<Specimen>& specimen);
    virtual void GetSpecimenPRxxx(std::shared_ptr<Specimen>& specimen);
    virtual void GetSpecimenSpectrolino(std::shared_ptr<Specimen>& specimen);
    virtual void GetSpecimenFD7(std::shared_ptr<Specimen>& specimen);
    virtual void GetSpecimen();

protected:
    WinMeasSpecEmis();
};
