#pragma once
// What the reflective and the transmissive chart-measuring windows share: the
// form, the measuring run (Start and Stop), the chart map, chart loading, the
// repeat-count and production-date fields and the audio signals. Each window
// adds its own polling, its Measure button and its acquisitions.
#include "instruments/InstrumentAction.h"
#include "settings/WindowSession.h"
#include "charts/ChartFile.h"
#include "charts/ChartRun.h"
#include "charts/WinDefineChartEditor.h"
#include "collection/CollectionWidgets.h"
#include "instruments/VendorLibrary.h"
#include "measure/MeasureControls.h"
#include "measure/MeasuringWindows.h"
#include "ui/AppWindow.h"

#include <QWidget>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class Specimen;

class WinMeasChart : public AppWindow, public ChartRun, public MeasuringWindow {
    Q_OBJECT
public:
    // Geometry that differs between the two forms.
    struct Form {
        const char* Title;
        ChartFile::ChartType Type;
        int Width, Height;
        int Canvas;          // the map's side
        int ChartGroupHeight;
        int InstructionTop, InstructionWidth, InstructionHeight;
        int MeasurementHeight;
        int AudioLeft;
        int NoteLeft, NoteHeight;
        int CaptionLeft, CaptionWidth;
        int RoutingTop, RoutingWidth, RoutingHeight;
        int CollectionTop, DifferenceTop, RouteTop;
        int ButtonsTop;
        bool Backing;
        bool MeasureAfterLoading; // Measure enabled by loading a chart
    };

    ~WinMeasChart() override;

    QGroupBox* GroupBox2 = nullptr;
    QPushButton* BtnOpenChart = nullptr;
    QLabel* TxtChartName = nullptr;
    QGroupBox* GrpChart = nullptr;
    ChartCanvas* CanChart = nullptr;
    QLabel* TxtInstructions = nullptr;
    QGroupBox* GrpMeasurement = nullptr;
    QLabel* TxtBacking = nullptr;   // reflective only
    QLabel* StaticText2 = nullptr;
    QLineEdit* FldNMeasure = nullptr;
    CollectionWidgets::UpDownArrows* UpDnNMeasure = nullptr;
    QComboBox* CmbBacking = nullptr; // reflective only
    QLabel* TxtMeasureNum = nullptr;
    QCheckBox* ChkAudio = nullptr;
    QLabel* TxtBacking1 = nullptr;
    QPlainTextEdit* FldAcquireNotes = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QPlainTextEdit* FldInfoNotes = nullptr;
    QLineEdit* FldProdDate = nullptr;
    QLineEdit* FldManufacturer = nullptr;
    QLineEdit* FldOriginator = nullptr;
    QLineEdit* FldSerialNum = nullptr;
    QLabel* TxtAcquireDate = nullptr;
    QLineEdit* FldMaterial = nullptr;
    QTimer* Timer1 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QCheckBox* ChkDifference = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QComboBox* PopRouteDiff = nullptr;
    QPushButton* BtnMeasure = nullptr;
    QPushButton* BtnStartStop = nullptr;

    // The timer's period; the tick clock's scale shortens it in end-to-end runs.
    static int TimerPeriodMs();
    MeasureControls::NotePlayer NotePlayer1;

    // Handlers.
    void BtnOpenChart_Action() { ChartOpen(); }
    void CanChart_Paint(QPainter& g);
    bool CanChart_MouseDown(int64_t x, int64_t y);
    void FldNMeasure_TextChange();
    void UpDnNMeasure_Down();
    void UpDnNMeasure_Up();
    void FldProdDate_LostFocus();
    void FldProdDate_Open();
    void FldProdDate_GotFocus();
    virtual void Timer1_Action() = 0;
    virtual void BtnMeasure_Action() = 0;
    void BtnStartStop_Action();
    void Event_Open();
    void Event_Close();
    void Event_Moved();

    // The spectrum type of the window's chart (3 reflective, 4 transmissive):
    // its patches are filed as that type.
    int64_t SpectrumTypeCode() const { return form_.Type == ChartFile::ChartType::Transmissive ? 4 : 3; }

    // Methods.
    void ChartOpen();
    // Shows a chart read from a file: its name and fields, its patches on
    // the map, the first patch current and Start enabled when it has any.
    void ChartLoaded(const ChartFile::ChartData& chart);
    void ClearSpecimen();
    void AudioDone(bool audio);
    void AudioNext(bool audio);
    virtual void Flushi1() {}
    virtual void Flushi1Pro3() {}

    // The reading cycle as the acquisitions run it. A reading begins with
    // StartReading, which gives the record of the patch in progress (the
    // first reading of a patch locks the count). CountReading then tells
    // whether it completed the patch: the acquisition adds the record to the
    // collection and calls PatchDone with its colour; otherwise ReadingDone.
    Specimen& StartReading();
    void ReadingDone();
    void PatchDone(Color specimenColor);

    // True while the run goes: the caption reads "Stop".
    bool Measuring() const;
    // An acquisition ends by handing the timer back: it repeats again only
    // while the run goes, so a Measure press while stopped leaves it off.
    void ResumePolling();
    void PausePolling();
    // Runs one acquisition or instrument query of a tick or of Measure; an
    // error escaping it (a missing library function, a serial instrument that
    // does not answer) is shown once and ends the run as Stop does. False
    // then.
    template <typename F>
    bool RunAcquisition(F&& step);

    // The instrument session this window measures with.
    InstrumentSession& Session() const { return *session_; }
    // The conditions its readings are taken and filed under: its own type's.
    MeasuringConditions OwnConditions() const { return ConditionsFor(*session_, SpectrumTypeCode()); }

    // Another window took the instrument: a run under way stops as Stop does.
    void StopContinuous() override;
    // A waiting measurement of an instrument the connection window has put
    // into another type's mode stops the run with one message; true then.
    bool StopIfOutOfMode();

protected:
    explicit WinMeasChart(const Form& form);
    // What Start and Measure do first: every other measuring window stops,
    // and the instrument enters this window's mode. False when the mode
    // failed, which has then been said.
    bool TakeInstrument();
    WindowSession session_;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // Where the window's position is remembered.
    virtual void RememberPosition(int64_t left, int64_t top) = 0;
    // The end of every tick and Measure press: the front collection's Save
    // As becomes available.
    void EnableFrontSaveAs();
    // A new, empty record for one tick or one press of Measure.
    static std::shared_ptr<Specimen> NewTickRecord();

private:
    void CreateControls();
    void StartRun();
    void StopRun();
    void ShowInstruction();

    Form form_;
    bool opened_ = false;
};

template <typename F>
bool WinMeasChart::RunAcquisition(F&& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        // Polling stops before the message shows, so no tick meets the dialog.
        PausePolling();
        ShowInstrumentError(e);
        StopRun();
        return false;
    }
}
