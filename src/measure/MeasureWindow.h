#pragma once
// What the four specimen-measuring windows share: the one-second polling
// timer and the Start/Stop caption that is the measuring state, the naming
// and entry fields with the snapshot a new specimen is filled from, the
// repeat count, the audio signals, resetting the specimen under way and
// draining a held i1Pro or i1Pro3 before polling starts. Each window builds
// its own form and assigns the controls below; a control a window lacks
// stays null and is skipped.
#include "settings/WindowSession.h"
#include "collection/CollectionWidgets.h"
#include "measure/MeasureControls.h"
#include "measure/MeasureRules.h"
#include "measure/MeasuringWindows.h"
#include "measure/Series.h"
#include "specimen/SpectrumType.h"
#include "ui/AppWindow.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class Specimen;

class MeasureWindow : public AppWindow, public MeasuringWindow {
    Q_OBJECT
public:
    using UpDownArrows = CollectionWidgets::UpDownArrows;

    using NotePlayer = MeasureControls::NotePlayer;

    // --- Controls shared by the four forms ---
    QCheckBox* ChkAutoNaming = nullptr;
    QGroupBox* GrpNaming = nullptr;
    QLineEdit* FldIdRoot = nullptr;
    QComboBox* CmbSeparator = nullptr;
    QLineEdit* FldIdNum = nullptr;
    QLineEdit* FldIdInc = nullptr;
    QComboBox* PopNumDigits = nullptr;
    QLabel* TxtExampleId = nullptr;
    QLineEdit* FldIdentifier1 = nullptr;
    QLineEdit* FldIdentifier2 = nullptr;
    QLineEdit* FldIdentifier3 = nullptr;
    QLineEdit* FldMaterial = nullptr;
    QLineEdit* FldManufacturer = nullptr;
    QLineEdit* FldModel = nullptr;
    QLineEdit* FldSerialNum = nullptr;
    QLineEdit* FldProdDate = nullptr;
    QLineEdit* FldOriginator = nullptr;
    QLabel* TxtAcquireDate = nullptr;
    QComboBox* CmbSurface = nullptr; // reflective only
    QPlainTextEdit* FldInfoNotes = nullptr;
    QLineEdit* FldNMeasure = nullptr;
    UpDownArrows* UpDnNMeasure = nullptr;
    QLabel* TxtMeasureNum = nullptr;
    QComboBox* CmbBacking = nullptr; // reflective only
    QCheckBox* ChkAudio = nullptr;
    QPlainTextEdit* FldAcquireNotes = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* ChkDifference = nullptr;
    QComboBox* PopRouteDiff = nullptr;
    QPushButton* BtnStartStop = nullptr;
    QPushButton* BtnMeasure = nullptr;
    QTimer* Timer1 = nullptr;
    NotePlayer NotePlayer1;

    // --- Declared state shared by the four windows ---
    std::string SeparatorString;
    int64_t IdNum = 0;
    int64_t cursample = 0;
    int64_t nsamples = 0;
    std::vector<double> avgdata = std::vector<double>(3001);
    std::vector<double> sumx = std::vector<double>(3001);
    std::vector<double> sumx2 = std::vector<double>(3001);
    // Sums, sums of squares and running extremes of the specimen under way;
    // its first reading starts it afresh.
    Series series;
    // The ColorEye XTH's SCE readings of a two-set reply, apart from the SCI ones.
    Series SceSeries;

    // --- Measuring state ---
    // The caption of BtnStartStop is the measuring state.
    bool IsMeasuring() const;
    // Switches Timer1 to repeating (period 1000 ms) or off.
    void StartPolling();
    void StopPolling();
    // The common end of every acquisition: polling goes on only while the
    // caption reads "Stop", so a single measurement never starts it.
    void ResumePolling();
    // Switches Timer1 off for one acquisition and, on every way out, resumes
    // polling as above.
    class PollingPause {
    public:
        explicit PollingPause(MeasureWindow& window);
        ~PollingPause();
        PollingPause(const PollingPause&) = delete;
        PollingPause& operator=(const PollingPause&) = delete;

    private:
        MeasureWindow& window_;
    };

    // --- Naming and entry fields ---
    virtual void NamingChanged();
    // The value after a stored specimen, with auto naming on; with it off the
    // identifier is selected so that typing replaces it.
    void AdvanceNaming();
    // What the entry fields hold now, as a new specimen takes them.
    virtual MeasureFields EntryFieldsSnapshot() const;
    // The spectrum type the window measures (a code of SpectrumType.h); its
    // readings are filed as that type.
    virtual int64_t SpectrumTypeCode() const = 0;
    // The count controls, switched off while a series of readings is under way.
    void SetCountControlsEnabled(bool enabled);
    void ShowProgress(const std::string& text);

    // Resets the specimen under way.
    virtual void ClearSpecimen();

    // The signals after a reading: another follows, or the specimen is stored.
    void AudioNext(bool sound);
    void AudioDone(bool sound);
    bool AudioOn() const;

    // Drop what an i1Pro or i1Pro3 holds before polling starts; a failure
    // leaves them for the caller to say.
    virtual void Flushi1();
    virtual void Flushi1Pro3();
    // The drain that Start's step names, if any. False when it failed, which
    // has then been said once.
    bool DrainHeld(MeasureRules::Flush which);
    // What Start and Measure do first: every other measuring window stops
    // polling, and the instrument enters this window's mode. False when the
    // mode failed, which has then been said.
    bool TakeInstrument();
    // A waiting measurement of an instrument the connection window has put
    // into another type's mode stops this window with one message; true then.
    bool StopIfOutOfMode();
    // Another window took the instrument: this one runs its Stop.
    void StopContinuous() override;
    // True while that Stop runs: what belongs to the window that starts (the
    // display swatch) stays as it is.
    bool StoppedForAnotherWindow() const { return stoppedForAnother_; }

    // --- Handlers shared by the four forms ---
    void FldIdRoot_TextChange();
    void CmbSeparator_TextChanged();
    void FldIdNum_TextChange();
    void FldIdInc_TextChange();
    void PopNumDigits_Change();
    virtual void ChkAutoNaming_Action();
    void FldNMeasure_TextChange();
    void UpDnNMeasure_Down();
    void UpDnNMeasure_Up();
    void FldProdDate_Open();
    void FldProdDate_GotFocus();
    void FldProdDate_LostFocus();

    virtual void BtnStartStop_Action() {}
    virtual void BtnMeasure_Action() {}
    virtual void Timer1_Action() {}

    // The instrument session this window measures with.
    InstrumentSession& Session() const { return *session_; }
    // The conditions its readings are taken and filed under: its own type's.
    MeasuringConditions OwnConditions() const { return ConditionsFor(*session_, SpectrumTypeCode()); }

protected:
    MeasureWindow();
    WindowSession session_;

    // Where the shared form's boxes and buttons stand, in window coordinates;
    // the rows inside the boxes follow from them.
    struct FormGeometry {
        int infoTop, infoHeight;       // "Specimen Information"
        int measureTop, measureHeight; // "Measurement"
        int routingTop, routingHeight; // "Specimen Routing"
        int buttonsTop;                // Start/Stop and Measure
        bool backingAndSurface;        // the reflective window's two boxes
    };
    // Creates the controls of the specimen windows' common form with their
    // initial values, then connects their handlers.
    void CreateSpecimenForm(const FormGeometry& g);

public:
    // Captions and boxes of the common form.
    QLabel* StaticText11 = nullptr;
    QLabel* StaticText12 = nullptr;
    QLabel* StaticText13 = nullptr;
    QLabel* StaticText14 = nullptr;
    QLabel* StaticText15 = nullptr;
    QLabel* StaticText16 = nullptr;
    QGroupBox* GrpMeasurement = nullptr;
    QLabel* TxtBacking = nullptr;
    QLabel* StaticText8 = nullptr;
    QLabel* TxtBacking1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* StaticText41 = nullptr;
    QLabel* StaticText42 = nullptr;
    QLabel* StaticText44 = nullptr;
    QLabel* StaticText45 = nullptr;
    QLabel* StaticText46 = nullptr;
    QLabel* StaticText47 = nullptr;
    QLabel* StaticText48 = nullptr;
    QLabel* StaticText49 = nullptr;
    QLabel* StaticText50 = nullptr;
    QLabel* StaticText51 = nullptr;
    QLabel* StaticText52 = nullptr;
    QLabel* StaticText53 = nullptr;
    QGroupBox* GroupBox2 = nullptr;

protected:
    // Connects the shared controls' events to their handlers; a form calls it
    // after it has set every control's initial values.
    void ConnectSharedHandlers();
    // The naming fields, counters and count controls as every window opens them.
    void OpenNamingAndCount();
    // Sets the enabled state of BtnMeasure by a Start or Stop step.
    void ApplyButtonChange(MeasureRules::ButtonChange change);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

public:
    virtual void Event_Close() {}
    virtual void Event_Moved() {}

private:
    bool closed_ = false;
    bool stoppedForAnother_ = false;
};

// Form helpers the four windows share: positions are in window coordinates,
// less `origin`, where given, the top left corner of the container.
namespace MeasureForm {
QComboBox* MakeCombo(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height,
                     const QStringList& rows, int selected);
QPlainTextEdit* MakeArea(QWidget* parent, const char* name, QPoint origin, int left, int top, int width,
                         int height);
} // namespace MeasureForm
