#pragma once
// The "Measure Monitor Specimens" window: sets a patch colour by its red,
// green and blue values, shows it in the display swatch and measures it with
// the connected instrument; each specimen goes to the current collection,
// named by its prefix and number or by the patch values.
#include "measure/MeasureRules.h"
#include "measure/MeasureWindow.h"

#include <memory>
#include <string>

class QCheckBox;
class QSlider;
class QStackedWidget;
class Specimen;

class WinMeasSpecEmisMon : public MeasureWindow {
    Q_OBJECT
public:
    // The acquisitions this window takes no reading for.
    static constexpr auto kWithoutReading = MeasureRules::WithReadings(MeasureRules::kReflectiveOnlyReadings,
                                                                       MeasureRules::AcquisitionRoutine::FD7);

    // The one instance, created (and opened) on first use.
    static WinMeasSpecEmisMon* Instance();
    int64_t SpectrumTypeCode() const override { return SpectrumType::Monitor; }
    // The open window, if there is one; never creates it.
    static WinMeasSpecEmisMon* Existing();

    // Naming by the patch values.
    QCheckBox* ChkRGBName = nullptr;
    QStackedWidget* PnlNaming = nullptr; // page 0 prefix naming, page 1 RGB naming
    QLabel* TxtNameR = nullptr;
    QLabel* TxtNameG = nullptr;
    QLabel* TxtNameB = nullptr;
    QComboBox* CmbSeparatorRG = nullptr;
    QComboBox* CmbSeparatorGB = nullptr;
    QLabel* StaticText17 = nullptr;
    QLabel* StaticText18 = nullptr;
    // The "RGB Patch" group.
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* StaticText3 = nullptr;
    QLineEdit* FldRed = nullptr;
    QLineEdit* FldGrn = nullptr;
    QLineEdit* FldBlu = nullptr;
    QSlider* SldRed = nullptr;
    QSlider* SldGrn = nullptr;
    QSlider* SldBlu = nullptr;

    std::string SeparatorStringRG;
    std::string SeparatorStringGB;

    void NamingChanged() override;
    void ClearSpecimen() override;

    void ChkRGBName_Action();
    void CmbSeparatorRG_TextChanged();
    void CmbSeparatorGB_TextChanged();
    void FldRed_LostFocus();
    void FldGrn_LostFocus();
    void FldBlu_LostFocus();
    void SldRed_ValueChanged();
    void SldGrn_ValueChanged();
    void SldBlu_ValueChanged();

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
    WinMeasSpecEmisMon();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One colour component: its field, slider, name label and letter.
    struct Component {
        QLineEdit* field;
        QSlider* slider;
        QLabel* name;
        const char* letter;
    };
    enum { kRed, kGreen, kBlue };
    Component ComponentOf(int index) const;
    void ComponentFieldLeft(int index);
    void ComponentSliderChanged(int index);
    void ShowSwatchComponent(int index, int64_t value);

    void CreateNamingPages();
    void CreatePatchGroup();
};
