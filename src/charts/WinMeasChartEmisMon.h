#pragma once
// The "Measure Monitor Chart" window: loads a chart of RGB patches, shows
// each patch in the display swatch, waits for the display to settle and has
// the connected instrument read it; each patch becomes one specimen in the
// current collection.
#include "charts/MonitorChartRun.h"
#include "instruments/MYIRO.h"
#include "measure/MeasureWindow.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QProgressBar;
class QSlider;

class WinMeasChartEmisMon : public MeasureWindow {
    Q_OBJECT
public:
    // The one instance, created (and opened) on first use.
    static WinMeasChartEmisMon* Instance();
    int64_t SpectrumTypeCode() const override { return SpectrumType::Monitor; }
    // The open window, if there is one; never creates it.
    static WinMeasChartEmisMon* Existing();

    QGroupBox* GroupBox2 = nullptr;
    QPushButton* BtnOpenChart = nullptr;
    QLabel* TxtChartName = nullptr;
    QLabel* TxtNPatches = nullptr;
    QLabel* StaticText9 = nullptr;
    QLineEdit* FldNSecs = nullptr;
    QSlider* SldNSecs = nullptr;
    QProgressBar* PrgPatch = nullptr;
    QLabel* TxtCurrentPatch = nullptr;
    QCheckBox* ChkAutoMeasure = nullptr;

    // The patch table of the loaded chart.
    std::vector<std::string> ChartId;
    std::vector<int64_t> ChartR, ChartG, ChartB;
    int64_t ChartNPatches = 0;
    // The patch Measure and the timer take next.
    int64_t CurrentPatchNum = 0;

    // Handlers.
    void FldNSecs_LostFocus();
    void SldNSecs_ValueChanged();
    void BtnStartStop_Action() override;
    void ChkAutoMeasure_Action();
    void BtnMeasure_Action() override;
    void BtnOpenChart_Action();
    void Timer1_Action() override;
    void Event_Open();
    void Event_Close() override;
    void Event_Moved() override;

    // Methods.
    void ChartOpen();
    // Replaces the patch table by a chart read from a file.
    void ChartLoaded(const ChartFile::ChartData& chart);
    // Shows patch CurrentPatchNum and waits the settle time.
    void UpdateChart();
    MeasureFields EntryFieldsSnapshot() const override;
    void ClearSpecimen() override;
    // Another window took the instrument: a pass under way ends after its
    // reading, as a cancel does; polling stops as Stop does.
    void StopContinuous() override;

    // The acquisitions: one reading of patch p per call.
    virtual void GetSpecimeni1(int64_t p);
    virtual void GetSpecimeni1Pro3(int64_t p);
    virtual void GetSpecimenPRxxx(int64_t p);
    virtual void GetSpecimenSpectrolino(int64_t p);
    virtual void GetSpecimen();

    // True while a Start pass or a Measure press runs.
    bool PassRunning() const { return passRunning_; }

protected:
    // Tests derive from the window to record the acquisitions it calls; the
    // newest window made is the instance.
    WinMeasChartEmisMon();
    void closeEvent(QCloseEvent* event) override;
    // The swatch shows a patch colour; end-to-end tests point the simulated
    // instrument at it here.
    virtual void SwatchShown(int64_t /*red*/, int64_t /*green*/, int64_t /*blue*/) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    // Shows patch p: progress bar, swatch colour.
    void ShowPatch(int64_t p);
    // The patch's gathering starts afresh: nothing of another patch mixes in.
    void BeginPatch(int64_t p);
    void Settle();
    // One reading; false when an error ended it (shown once already).
    bool Acquire(MonitorChartRun::MonitorInstrument acquisition, int64_t p);
    // The user's stop request, tested after each reading: Escape or Ctrl+.
    // among the pending events.
    bool UserCancelled();
    // Controls that must not act while a pass runs.
    void SetPassControls(bool running);
    void FinishRun();
    bool UsesMyiro() const;
    // Shows the current patch, starts its first reading and polls for it.
    void StartMyiro(bool onePatch);
    void MeasureMyiro();
    // Polling ends, with the message when there is one.
    void EndPolling(const std::string& message);

    int64_t readingPatch_ = 0;
    bool passRunning_ = false;
    bool cancelRequested_ = false;
    bool closeAfterPass_ = false;
    bool inReading_ = false;
    bool readingFailed_ = false;
    bool myiroOnePatch_ = false;
    bool myiroStored_ = false; // the last MYIRO-1 reading completed its patch
    MYIROWatch myiroWatch_;
};
