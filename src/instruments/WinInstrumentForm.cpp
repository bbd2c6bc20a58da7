// The connection window's form: its controls, and what the instrument
// families do with them.
#include "instruments/WinInstrument.h"

#include "instruments/InstrumentAction.h"
#include "common/Platform.h"
#include "instruments/InstrumentSession.h"
#include "ui/FormControls.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include "ui/LineEdit.h"
#include "ui/QtText.h"

using namespace FormControls;
using namespace InstrumentRules;

namespace {

constexpr QPoint kWinInstrumentFormWindow(0, 0);
// Each origin repeats the left and top of its group box in CreateControls, because the controls
// inside are placed in window coordinates. TxtGeometry at 293 in the Options box at 169 thus
// belongs 124 down, within the box height of 152. Moving a box means changing its origin here and
// the numbers of the controls in it.
constexpr QPoint kInstrument(10, 5);
constexpr QPoint kConnection(10, 60);
constexpr QPoint kOptions(10, 169);
constexpr QPoint kCalibration(10, 325);


// Makes a combo that also takes typed text. Qt's setCompleter needs the line edit to exist, so it
// follows MakeEditable. Without a completer Qt does not finish what is typed, and NoInsert keeps
// Enter from adding the text as a new row.
QComboBox* MakeCombo(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height)
{
    auto* c = Make<QComboBox>(parent, name, origin, left, top, width, height);
    LineEdit::MakeEditable(c);
    c->setCompleter(nullptr);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// Changes the text colour on a copy of the label's own palette, so its other colours stay. The
// form uses 224,0,0 for red, 0,160,0 for green and 0,0,0 for black.
void SetLabelRgb(QLabel* label, int r, int g, int b)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(r, g, b));
    label->setPalette(p);
}

void SetBold(QLabel* label, bool bold)
{
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
}

} // namespace

// Of the four groups only Instrument starts visible; the others wait for ShowGroup or
// ShowDeviceChosen. Signals are connected last, so the starting selections made here run no
// handler. The functions below use the control pointers without a null check and rely on this
// having run.
void WinInstrument::CreateControls()
{
    QWidget* w = Content();

    GrpConnection = MakeBox(w, "GrpConnection", kWinInstrumentFormWindow, 10, 60, 310, 104, "Connection", 10);
    GrpConnection->hide();
    TxtPort = MakeLabel(GrpConnection, "TxtPort", kConnection, 20, 81, 90, 18, "Port:", Qt::AlignRight);
    TxtPort->hide();
    BtnConnect = MakeButton(GrpConnection, "BtnConnect", kConnection, 20, 132, 100, 20, "Connect", 11);
    BtnConnect->hide();
    BtnConnect->setEnabled(false);
    PopPort = MakePopup(GrpConnection, "PopPort", kConnection, 125, 81, 175, 18, {}, -1);
    PopPort->hide();
    TxtConnect = MakeLabel(GrpConnection, "TxtConnect", kConnection, 130, 132, 180, 20, "No instrument connected",
                           Qt::AlignLeft, true);
    TxtConnect->setWordWrap(true);
    SetLabelRgb(TxtConnect, 224, 0, 0);
    Separator1 = MakeSeparator(GrpConnection, "Separator1", kConnection, 20, 122, 290, 4);
    TxtBaud = MakeLabel(GrpConnection, "TxtBaud", kConnection, 20, 102, 90, 18, "Baud:", Qt::AlignRight);
    TxtBaud->hide();
    // Rows count from 0, so row 8 makes 9600 the starting rate; a rate inserted before it would
    // shift that default.
    PopBaud = MakePopup(GrpConnection, "PopBaud", kConnection, 125, 101, 175, 18,
                        {"300", "600", "1200", "1800", "2400", "3600", "4800", "7200", "9600", "14400", "19200",
                         "28800", "38400", "57600", "115200", "230400"},
                        8);
    PopBaud->hide();

    GrpInstrument = MakeBox(w, "GrpInstrument", kWinInstrumentFormWindow, 10, 5, 310, 50, "Instrument", 10);
    // Starting names with no row selected; InitInstrument replaces them.
    PopInstrument = MakePopup(GrpInstrument, "PopInstrument", kInstrument, 125, 26, 175, 18,
                              {"i1Pro", "eXact", "FD-7", "Spectrolino", "ColorEye XTH", "Photo Research"}, -1);
    StaticText1 = MakeLabel(GrpInstrument, "StaticText1", kInstrument, 20, 25, 90, 20, "Spectrometer:", Qt::AlignRight);

    GrpOptions = MakeBox(w, "GrpOptions", kWinInstrumentFormWindow, 10, 169, 310, 152, "Instrument Options", 10);
    GrpOptions->hide();
    // This label and CmbGeometry take nearly the same spot, as do the label and list for aperture,
    // filter and illuminant. ShowListOrLabel shows one of each pair and hides the other.
    TxtGeometry = MakeLabel(GrpOptions, "TxtGeometry", kOptions, 125, 293, 180, 18, "");
    TxtGeometry->hide();
    TxtIlluminant = MakeLabel(GrpOptions, "TxtIlluminant", kOptions, 125, 228, 175, 18, "");
    TxtIlluminant->setFont(SmallSystem(11));
    LbLIlluminantLabel =
        MakeLabel(GrpOptions, "LbLIlluminantLabel", kOptions, 20, 227, 90, 20, "Illuminant:", Qt::AlignRight);
    LblGeometry = MakeLabel(GrpOptions, "LblGeometry", kOptions, 20, 292, 90, 20, "Geometry:", Qt::AlignRight);
    PopAperture = MakePopup(GrpOptions, "PopAperture", kOptions, 125, 270, 175, 20, {}, -1);
    PopAperture->setEnabled(false);
    LblAperture = MakeLabel(GrpOptions, "LblAperture", kOptions, 20, 270, 90, 20, "Aperture:", Qt::AlignRight);
    PopFilter = MakePopup(GrpOptions, "PopFilter", kOptions, 125, 248, 175, 20, {}, -1);
    PopFilter->setEnabled(false);
    LblFilter = MakeLabel(GrpOptions, "LblFilter", kOptions, 20, 248, 90, 20, "Filter:", Qt::AlignRight);
    PopType = MakePopup(GrpOptions, "PopType", kOptions, 125, 208, 175, 18, {}, -1);
    PopType->setEnabled(false);
    LblType = MakeLabel(GrpOptions, "LblType", kOptions, 20, 206, 90, 20, "Specimen Type:", Qt::AlignRight);
    TxtAperture = MakeLabel(GrpOptions, "TxtAperture", kOptions, 125, 271, 180, 18, "");
    TxtAperture->hide();
    CmbIlluminant = MakeCombo(GrpOptions, "CmbIlluminant", kOptions, 125, 228, 175, 20);
    CmbIlluminant->hide();
    StaticText21 =
        MakeLabel(GrpOptions, "StaticText21", kOptions, 20, 186, 90, 20, "Serial Number:", Qt::AlignRight);
    LblInstrSerNum = MakeLabel(GrpOptions, "LblInstrSerNum", kOptions, 125, 186, 175, 20, "");
    TxtFilter = MakeLabel(GrpOptions, "TxtFilter", kOptions, 125, 250, 180, 18, "");
    TxtFilter->hide();
    CmbGeometry = MakeCombo(GrpOptions, "CmbGeometry", kOptions, 125, 292, 175, 20);

    GrpCalibration = MakeBox(w, "GrpCalibration", kWinInstrumentFormWindow, 10, 325, 310, 80, "Calibration", 10);
    GrpCalibration->hide();
    TxtCalibrate = MakeLabel(GrpCalibration, "TxtCalibrate", kCalibration, 130, 345, 180, 56, "");
    TxtCalibrate->setWordWrap(true);
    BtnCalibrate = MakeButton(GrpCalibration, "BtnCalibrate", kCalibration, 20, 348, 100, 20, "Calibrate", 11);
    BtnCalibrate->setEnabled(false);
    TxtCalExpire = MakeLabel(GrpCalibration, "TxtCalExpire", kCalibration, 20, 380, 110, 20, "");
    TxtCalExpire->setWordWrap(true);

    connect(PopInstrument, &QComboBox::currentIndexChanged, this, [this] { PopInstrument_Change(); });
    connect(BtnConnect, &QPushButton::clicked, this, [this] { BtnConnect_Action(); });
    connect(PopPort, &QComboBox::currentIndexChanged, this, [this] { PopPort_Change(); });
    connect(PopBaud, &QComboBox::currentIndexChanged, this, [this] { PopBaud_Change(); });
    connect(PopType, &QComboBox::currentIndexChanged, this, [this] { PopType_Change(); });
    connect(PopFilter, &QComboBox::currentIndexChanged, this, [this] { PopFilter_Change(); });
    connect(PopAperture, &QComboBox::currentIndexChanged, this, [this] { PopAperture_Change(); });
    connect(CmbIlluminant, &QComboBox::currentIndexChanged, this, [this] { CmbIlluminant_Change(); });
    // currentTextChanged also fires for text typed into this editable list, while the other lists
    // here report a change of row only.
    connect(CmbGeometry, &QComboBox::currentTextChanged, this, [this] { CmbGeometry_TextChanged(); });
    connect(BtnCalibrate, &QPushButton::clicked, this, [this] { BtnCalibrate_Action(); });
}

void WinInstrument::FillList(QComboBox* list, const std::string& options, int selected)
{
    // Filled quietly: the caller decides which handler a selection runs.
    const QSignalBlocker block(list);
    list->clear();
    for (const std::string& entry : SplitOptionList(options))
        list->addItem(Q(entry));
    // Qt selects the first row added to an empty combo by itself, so a caller's -1 has to be set
    // explicitly. With no rows, -1 is used whatever was asked for.
    list->setCurrentIndex(list->count() > 0 ? selected : -1);
}

// Offers a choice only where there is one. A single option becomes plain text, and the handler is
// not run for it. Otherwise the list is shown with row 0 selected; if the split gave no rows, the
// index is -1 and the handler stays out as well.
void WinInstrument::ShowListOrLabel(QComboBox* list, QLabel* label, const std::string& options,
                                    void (WinInstrument::*handler)())
{
    if (SplitOptionList(options).size() == 1) {
        label->setText(Q(options));
        label->show();
        list->hide();
        return;
    }
    label->hide();
    list->show();
    FillList(list, options, 0);
    // FillList blocks the signal, so the handler is called directly, once, for row 0 to take
    // effect.
    if (list->currentIndex() == 0)
        (this->*handler)();
}

void WinInstrument::InitFilter(const std::string& list)
{
    ShowListOrLabel(PopFilter, TxtFilter, list, &WinInstrument::PopFilter_Change);
}

void WinInstrument::InitAperture(const std::string& list)
{
    ShowListOrLabel(PopAperture, TxtAperture, list, &WinInstrument::PopAperture_Change);
}

void WinInstrument::InitGeometry(const std::string& list)
{
    ShowListOrLabel(CmbGeometry, TxtGeometry, list, &WinInstrument::CmbGeometry_TextChanged);
}

void WinInstrument::InitIlluminant(const std::string& list)
{
    // Returns before ShowListOrLabel, which would put either the label or the combo on show.
    if (list.empty()) {
        // No illuminant: none may be taken from an earlier type or instrument.
        TxtIlluminant->clear();
        TxtIlluminant->hide();
        CmbIlluminant->hide();
        return;
    }
    ShowListOrLabel(CmbIlluminant, TxtIlluminant, list, &WinInstrument::CmbIlluminant_Change);
}

// Leaves no type selected and runs no handler; PopType_Change follows from a later SelectType or
// the user's pick.
void WinInstrument::InitType(const std::string& list)
{
    FillList(PopType, list, -1);
    PopType->show();
}

// The rows are replaced without a selection, so PopInstrument_Change waits for a pick.
void WinInstrument::InitInstrument(const std::string& list)
{
    PopInstrument->show();
    FillList(PopInstrument, list, -1);
}

// Shows the number only when the text splits into exactly one entry; for anything else the label
// is hidden and its text left alone.
void WinInstrument::InitSerialNumber(const std::string& serialNumber)
{
    if (SplitOptionList(serialNumber).size() == 1) {
        LblInstrSerNum->setText(Q(serialNumber));
        LblInstrSerNum->show();
    } else {
        LblInstrSerNum->hide();
    }
}

// Bold and green stay on the label until another call changes them. repaint draws the text at
// once, without waiting for control to return to the event loop.
void WinInstrument::ShowCalibrationSuccess()
{
    SetLabelRgb(TxtCalibrate, 0, 160, 0);
    SetBold(TxtCalibrate, true);
    TxtCalibrate->setText(QStringLiteral("Calibrated"));
    TxtCalibrate->repaint();
}

// Uses the same label as the success text, in bold red. There is no repaint here, so it is drawn
// when events are next processed.
void WinInstrument::ShowCalibrationFailed(const std::string& message)
{
    SetLabelRgb(TxtCalibrate, 224, 0, 0);
    SetBold(TxtCalibrate, true);
    TxtCalibrate->setText(Q(message));
}

// The text changes only with a session and a successful read; otherwise the last expiry stays on
// show. expire_time is inherited from a base class: 12 gives "Expires in 12 min."
void WinInstrument::GetExpireTime_i1Pro3()
{
    if (session_ && ReadCalibrationExpiry(*session_, *this))
        TxtCalExpire->setText(QStringLiteral("Expires in %1 min.").arg(expire_time));
}

// --- The form as the adapters drive it ---

QWidget* WinInstrument::ControlWidget(Control control) const
{
    // The switch has no default, so a compiler can warn about a Control added without a case.
    // Enable and Show use the result unchecked, so each value passed to them needs its case here.
    switch (control) {
    case Control::Connect: return BtnConnect;
    case Control::Calibrate: return BtnCalibrate;
    case Control::Type: return PopType;
    case Control::Filter: return PopFilter;
    case Control::Aperture: return PopAperture;
    case Control::Geometry: return CmbGeometry;
    case Control::Illuminant: return CmbIlluminant;
    case Control::Instrument: return PopInstrument;
    }
    return nullptr;
}

void WinInstrument::Enable(Control control, bool enabled) { ControlWidget(control)->setEnabled(enabled); }

void WinInstrument::Show(Control control, bool shown) { ControlWidget(control)->setVisible(shown); }

// For Connect and Calibrate only: the cast is unchecked and the other controls are combos. Caption
// has the same precondition.
void WinInstrument::SetCaption(Control button, const std::string& caption)
{
    auto* b = static_cast<QPushButton*>(ControlWidget(button));
    b->setText(Q(caption));
    b->repaint();
}

std::string WinInstrument::Caption(Control button) const
{
    return static_cast<QPushButton*>(ControlWidget(button))->text().toStdString();
}

// Only shows, never hides: the other groups stay as they are. A value other than Connection or
// Options brings up Calibration.
void WinInstrument::ShowGroup(Group group)
{
    (group == Group::Connection ? GrpConnection : group == Group::Options ? GrpOptions : GrpCalibration)->show();
}

// The two flags are independent: true and false show the port with its caption and hide the baud
// rate with its caption.
void WinInstrument::ShowPortControls(bool port, bool baud)
{
    TxtPort->setVisible(port);
    PopPort->setVisible(port);
    TxtBaud->setVisible(baud);
    PopBaud->setVisible(baud);
}

bool WinInstrument::PortPicked() const { return !PopPort->currentText().isEmpty(); }

// Blocking the signal keeps PopPort_Change from running for a selection the user did not make. At
// index -1 the text is empty, so PortPicked is false afterwards. The baud controls are left alone.
void WinInstrument::ClearPort()
{
    TxtPort->hide();
    const QSignalBlocker block(PopPort);
    PopPort->setCurrentIndex(-1);
    PopPort->hide();
}

// Without a tone the current colour stays, at first the red set in CreateControls. Green is
// 0,160,0 and any other tone gives black.
void WinInstrument::SetConnectText(const std::string& text, std::optional<Tone> tone)
{
    if (tone)
        *tone == Tone::Green ? SetLabelRgb(TxtConnect, 0, 160, 0) : SetLabelRgb(TxtConnect, 0, 0, 0);
    TxtConnect->setText(Q(text));
    TxtConnect->repaint();
}

// Lets pending paints, timers and other events run while clicks and keys wait in the queue.
// Handlers can therefore run inside this call, so a caller must not assume that the window's state
// is unchanged after it.
void WinInstrument::Settle() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// Signals are not blocked, so a changed row runs PopType_Change before this returns; choosing the
// row already selected runs nothing.
void WinInstrument::SelectType(int row) { PopType->setCurrentIndex(row); }

void WinInstrument::SetIlluminantText(const std::string& text) { TxtIlluminant->setText(Q(text)); }

// The two directions differ: false hides the caption and the value text, true brings back only the
// caption, since ShowListOrLabel decides between text and combo.
void WinInstrument::ShowIlluminantLabel(bool shown)
{
    LbLIlluminantLabel->setVisible(shown);
    if (!shown)
        TxtIlluminant->hide();
}

// Puts the form in its connected state. The type list is filled with none selected, and the
// filter, geometry and aperture lists are hidden until their Init functions or Show bring them
// back. PopInstrument is locked so that no other instrument can be picked while this one is
// connected.
void WinInstrument::ShowDeviceChosen(const std::string& types, const std::string& serialNumber)
{
    InitType(types);
    PopFilter->hide();
    CmbGeometry->hide();
    PopAperture->hide();
    PopInstrument->setEnabled(false);
    LblInstrSerNum->setText(Q(serialNumber));
    PopType->setEnabled(true);
    GrpOptions->show();
    BtnConnect->setText(QStringLiteral("Disconnect"));
    // The form creates it disabled; a connected device must be able to disconnect.
    BtnConnect->setEnabled(true);
    BtnConnect->show();
}

// The combo is editable, so this can be typed text as well as one of the rows.
std::string WinInstrument::IlluminantChoice() const { return CmbIlluminant->currentText().toStdString(); }

// Keeps the colour and weight of the last message; SetCalibratePrompt resets both.
void WinInstrument::SetCalibrateText(const std::string& text) { TxtCalibrate->setText(Q(text)); }

void WinInstrument::SetCalibratePrompt(const std::string& text)
{
    SetLabelRgb(TxtCalibrate, 0, 0, 0);
    SetBold(TxtCalibrate, false);
    TxtCalibrate->setText(Q(text));
}

void WinInstrument::ResetCalibrateColour() { SetLabelRgb(TxtCalibrate, 0, 0, 0); }

// With black false the colour of the last message stays; the weight is untouched either way.
void WinInstrument::ShowCalibrating(bool black)
{
    if (black)
        SetLabelRgb(TxtCalibrate, 0, 0, 0);
    TxtCalibrate->setText(QStringLiteral("Calibrating..."));
    TxtCalibrate->repaint();
}

void WinInstrument::Tell(const std::string& message) { platform().MsgBox(message); }

void WinInstrument::Beep() { platform().Beep(); }

bool WinInstrument::Guarded(const std::function<void()>& step) { return RunInstrumentAction(step); }

