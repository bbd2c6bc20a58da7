#include "instruments/WinInstrument.h"

#include "settings/AppWindowPositions.h"
#include "charts/WinMeasChartEmisMon.h"
#include "charts/WinMeasChartRefl.h"
#include "charts/WinMeasChartTrans.h"
#include "common/Platform.h"
#include "instruments/CalibrationRules.h"
#include "instruments/SerialLink.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecRefl.h"
#include "measure/WinMeasSpecTrans.h"
#include "ui/FormControls.h"
#include "ui/WindowRegistry.h"

#include "instruments/InstrumentSession.h"
#include "ui/SingleWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMoveEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

using namespace InstrumentRules;

namespace {

SingleWindow<WinInstrument> gWinInstrumentInstance;

// The instruments the Connect button connects; the others connect when chosen.
bool ConnectsWithTheButton(const std::string& key)
{
    return key == "FD-7" || key == "Photo Research" || key == "Spectrolino" || key == "ColorEye XTH";
}

} // namespace

WinInstrument* WinInstrument::Instance()
{
    return gWinInstrumentInstance.Instance([] { return new WinInstrument; }, [](WinInstrument& w) {
        // Placed before it is ever shown, so showing it records no other place.
        if (const WindowPositions* a = appWindowPositions())
            w.MoveTo(a->WInstrumentLeft, a->WInstrumentTop);
        w.Event_Open();
    });
}

WinInstrument* WinInstrument::Existing() { return gWinInstrumentInstance.Existing(); }

WinInstrument::WinInstrument() : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinInstrument"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Instrument Connection"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    SetContentSize(330, 415, false);
    SetBackgroundColor(QColor(204, 204, 204));
    CreateControls();
    linkEnded_ = new QTimer(this);
    linkEnded_->setSingleShot(true);
    connect(linkEnded_, &QTimer::timeout, this, &WinInstrument::LinkEnded);
    // Looked at once the handler that ended the link has returned, so the
    // measuring windows it closes are not under a handler of their own.
    WatchSerialLinks([window = QPointer<WinInstrument>(this)] {
        if (window)
            window->linkEnded_->start(0);
    });
}

void WinInstrument::Event_Open()
{
    {
        const QSignalBlocker block(PopInstrument);
        PopInstrument->clear();
    }
    std::string names;
    GetDeviceNames(names);
    InitInstrument(names);
    const QSignalBlocker block(PopPort);
    PopPort->clear();
    for (const std::string& port : platform().SerialPortNames())
        PopPort->addItem(QString::fromStdString(port));
    PopPort->setCurrentIndex(-1);
    BtnConnect->hide();
}

void WinInstrument::closeEvent(QCloseEvent* event)
{
    Event_Close();
    AppWindow::closeEvent(event);
}

void WinInstrument::Event_Close()
{
    if (closed_ || !session_)
        return;
    closed_ = true;
    CloseEnumeratedDevices(*this, *session_, *this);
    if (session_->InstrumentConnected) {
        // As Disconnect does, so nothing keeps polling an instrument that goes.
        CloseMeasuringWindows();
        Guarded([&] { Family(session_->InstrumentName)->EndConnection(); });
    }
    session_->InstrumentConnected = false;
    session_->MeasSpecSelected = false;
    session_->MeasChartSelected = false;
    ForgetCalibratedConditions(*session_);
}

void WinInstrument::moveEvent(QMoveEvent* event)
{
    AppWindow::moveEvent(event);
    Event_Moved();
}

void WinInstrument::Event_Moved()
{
    if (WindowPositions* a = appWindowPositions()) {
        a->WInstrumentLeft = x();
        a->WInstrumentTop = y();
    }
}

void WinInstrument::CloseMeasuringWindows()
{
    static const char* const kMeasuringWindows[] = {"WinMeasSpecRefl",     "WinMeasSpecEmisMon", "WinMeasSpecEmis",
                                                    "WinMeasChartEmisMon", "WinMeasChartRefl",   "WinMeasSpecTrans",
                                                    "WinMeasChartTrans"};
    for (QWidget* window : AllApplicationWindows())
        for (const char* name : kMeasuringWindows)
            if (window->inherits(name)) {
                window->close();
                break;
            }
}

std::unique_ptr<InstrumentFamily> WinInstrument::Family(const std::string& name)
{
    return FamilyFor(*session_, *this, name);
}

std::string WinInstrument::TypeText() const
{
    return PopType->currentIndex() < 0 ? std::string() : PopType->currentText().toStdString();
}

void WinInstrument::GetDeviceNames(std::string& names)
{
    names.clear();
    deviceRows.clear();
    names = session_ ? EnumerateDevices(*session_, *this) : InstrumentList(deviceRows);
}

// --- Handlers ---

void WinInstrument::PopInstrument_Change()
{
    if (!session_)
        return;
    const std::string row = PopInstrument->currentIndex() < 0 ? std::string() : PopInstrument->currentText().toStdString();
    const std::string name = InstrumentNameFromRow(row);
    session_->InstrumentName = name;
    session_->currentInstrument.reset();
    // Choosing connects the vendor instruments and ends any connection before.
    ForgetCalibratedConditions(*session_);
    // The condition is read after calibrating even where the list is hidden,
    // and one the instrument leaves unset is kept: another instrument's rows
    // or light source would be filed with this one's readings.
    {
        const QSignalBlocker block(CmbIlluminant);
        CmbIlluminant->clear();
    }
    session_->InstrumentIlluminant.clear();
    // A caption left by another instrument would make Calibrate do nothing or skip calibrating.
    BtnCalibrate->setText(QStringLiteral("Calibrate"));
    // Port, baud and Connect belong to the instruments that connect with the
    // button; pressing it for any other would only lock the instrument choice.
    // Each family shows what it uses.
    ShowPortControls(false, false);
    BtnConnect->hide();
    Guarded([&] { Family(name)->Choose(*this, PopInstrument->currentIndex()); });
    GrpConnection->show();
}

void WinInstrument::PopType_Change()
{
    if (!session_ || GrpOptions->isHidden())
        return;
    Family(session_->InstrumentName)->TypeChosen(*this, TypeText());
}

void WinInstrument::BtnCalibrate_Action()
{
    bool calibrated = false;
    // A library or function that cannot be found, or a serial instrument that
    // stops answering, ends the click as a failed calibration.
    if (!Guarded([&] { calibrated = session_ && Family(session_->InstrumentName)->Calibrate(*this, TypeText()); })) {
        calibrated = false;
        ShowCalibrationFailed("Calibration failed.");
        BtnCalibrate->setEnabled(true);
    }
    FinishCalibration(calibrated);
}

void WinInstrument::FinishCalibration(bool calibrated)
{
    ++FinishCalibrationCalls;
    FinishCalibrationLast = calibrated;
    const WindowPositions* a = appWindowPositions();
    if (!calibrated || !a || !session_)
        return;
    InstrumentSession& s = *session_;
    s.InstrumentConnected = true;
    auto shown = [](const QComboBox* list, const QLabel* label) {
        return (list->isHidden() ? label->text() : list->currentText()).toStdString();
    };
    s.InstrumentFilter = shown(PopFilter, TxtFilter);
    s.InstrumentGeometry = shown(CmbGeometry, TxtGeometry);
    s.InstrumentAperture = shown(PopAperture, TxtAperture);
    s.SpecimenType = TypeText();
    const std::string condition = IlluminantChoice();

    bool modeSet = true;
    if (!Guarded([&] { modeSet = Family(s.InstrumentName)->SetMeasurementMode(s.SpecimenType, condition); })
        || !modeSet) {
        // An instrument left in another mode would measure the wrong thing.
        s.InstrumentConnected = false;
        ShowCalibrationFailed("Calibration failed setting the measurement mode.");
        return;
    }

    const CalibrationRules::Condition c = CalibrationRules::ConditionAfterCalibration(
        s.currentInstrument != nullptr, s.InstrumentName, s.i1Revision, condition, shown(CmbIlluminant, TxtIlluminant));
    if (c.illuminant)
        s.InstrumentIlluminant = *c.illuminant;
    if (c.filter)
        s.InstrumentFilter = *c.filter;
    if (const std::optional<int64_t> type = SpectrumTypeCode(s.SpecimenType))
        RecordCalibratedConditions(s, *type);

    if (const std::string_view prompt = CalibrationRules::AmbientFilterPrompt(s.SpecimenType, s.InstrumentName);
        !prompt.empty())
        Tell(std::string(prompt));

    using W = CalibrationRules::MeasuringWindow;
    switch (CalibrationRules::WindowAfterCalibration(s.SpecimenType, s.MeasSpecSelected, s.MeasChartSelected)) {
    case W::SpecRefl: WinMeasSpecRefl::Instance()->ShowAt(a->WMeasSpecReflLeft, a->WMeasSpecReflTop); break;
    case W::SpecTrans: WinMeasSpecTrans::Instance()->ShowAt(a->WMeasSpecTransLeft, a->WMeasSpecTransTop); break;
    case W::SpecEmis: WinMeasSpecEmis::Instance()->ShowAt(a->WMeasSpecEmisLeft, a->WMeasSpecEmisTop); break;
    case W::SpecEmisMon:
        WinMeasSpecEmisMon::Instance()->ShowAt(a->WMeasSpecEmisMonLeft, a->WMeasSpecEmisMonTop);
        break;
    case W::ChartRefl: WinMeasChartRefl::Instance()->ShowAt(a->WMeasChartReflLeft, a->WMeasChartReflTop); break;
    case W::ChartTrans: WinMeasChartTrans::Instance()->ShowAt(a->WMeasChartTransLeft, a->WMeasChartTransTop); break;
    case W::ChartEmisMon:
        WinMeasChartEmisMon::Instance()->ShowAt(a->WMeasChartEmisMonLeft, a->WMeasChartEmisMonTop);
        break;
    case W::None: break;
    }
}

void WinInstrument::CmbIlluminant_Change()
{
    if (!session_)
        return;
    const ConditionEffect effect = InstrumentRules::IlluminantChoice(session_->InstrumentName, IlluminantChoice());
    if (!effect.matched)
        return;
    if (!effect.message.empty())
        Tell(effect.message);
    SetIlluminantText(effect.illuminantText);
    if (effect.filterText)
        TxtFilter->setText(QString::fromStdString(*effect.filterText));
    if (effect.storedIlluminant)
        session_->InstrumentIlluminant = *effect.storedIlluminant;
    if (effect.fdMeasMode)
        fdmeasmode = *effect.fdMeasMode;
}

void WinInstrument::PopFilter_Change()
{
    if (!session_)
        return;
    const std::string filter = PopFilter->currentText().toStdString();
    if (const auto text = IlluminantForFilter(session_->InstrumentName, PopType->currentText().toStdString(), filter))
        SetIlluminantText(*text);
    TxtIlluminant->repaint();
    session_->InstrumentFilter = filter;
}

void WinInstrument::PopAperture_Change()
{
    if (!session_)
        return;
    const int row = PopAperture->currentIndex();
    bool accepted = false;
    Guarded([&] { accepted = Family(session_->InstrumentName)->SetAperture(row); });
    if (!accepted && row >= 0) {
        // The instrument keeps its aperture, so the window shows that one.
        Tell("The instrument did not accept the aperture " + PopAperture->currentText().toStdString() + ".");
        const QSignalBlocker block(PopAperture);
        PopAperture->setCurrentIndex(PopAperture->findText(QString::fromStdString(session_->InstrumentAperture)));
        return;
    }
    session_->InstrumentAperture = PopAperture->currentText().toStdString();
}

void WinInstrument::CmbGeometry_TextChanged()
{
    if (session_)
        session_->InstrumentGeometry = CmbGeometry->currentText().toStdString();
}

void WinInstrument::PopPort_Change()
{
    BtnConnect->setEnabled(true);
    BtnConnect->show();
}

void WinInstrument::PopBaud_Change()
{
    BtnConnect->setEnabled(true);
    BtnConnect->show();
}

void WinInstrument::BtnConnect_Action()
{
    const std::string key = InstrumentKey(PopInstrument->currentText().toStdString());
    if (!PopPort->isHidden() && PopPort->currentText().isEmpty()) {
        Tell("A port must be selected before connecting to the instrument.");
        return;
    }
    if (BtnConnect->text() != QLatin1String("Connect")) {
        Disconnect();
        return;
    }
    if (!session_)
        return;
    std::optional<int> typeRow;
    ForgetCalibratedConditions(*session_);
    Guarded([&] { typeRow = Family(key)->Connect(*this, PopPort->currentIndex()); });
    // Nothing connected: the window is as a disconnection leaves it, so another
    // instrument can be chosen and none of this one's fields stay on show.
    if (!typeRow && ConnectsWithTheButton(key)) {
        EndSession(false);
        return;
    }
    PopInstrument->setEnabled(false);
    LblInstrSerNum->setText(QString::fromStdString(session_->InstrumentSerialNumber));
    // Shown before the type is selected, so that the type's handling runs for
    // this instrument rather than leaving the last one's type and conditions.
    GrpOptions->show();
    // A type list left by another instrument must never start calibrating
    // one that did not connect.
    if (typeRow) {
        PopType->setEnabled(true);
        if (*typeRow == 0 && PopType->count() > 0) {
            {
                const QSignalBlocker block(PopType);
                PopType->setCurrentIndex(0);
            }
            PopType_Change();
        } else {
            const QSignalBlocker block(PopType);
            PopType->setCurrentIndex(-1);
        }
    } else {
        PopType->setEnabled(false);
        const QSignalBlocker block(PopType);
        PopType->setCurrentIndex(-1);
    }
}

void WinInstrument::Disconnect()
{
    if (session_)
        EndSession(true);
}

void WinInstrument::LinkEnded()
{
    if (!session_ || closed_ || BtnConnect->text() != QLatin1String("Disconnect"))
        return;
    // A message on show runs its own event loop, maybe under a measuring
    // window's handler: the windows are closed once it is answered.
    if (QApplication::activeModalWidget()) {
        linkEnded_->start(100);
        return;
    }
    const std::unique_ptr<InstrumentFamily> family = Family(InstrumentKey(PopInstrument->currentText().toStdString()));
    // Found gone by the port's own watch, the loss has not been said: once here.
    const std::optional<std::string> unsaid = family->UnsaidLoss();
    if (!family->LinkEnded())
        return;
    // Said over the window as the loss leaves it, its measuring windows
    // closed: a polling window's tick under the message would say it again.
    EndSession(false);
    if (unsaid)
        Tell(*unsaid);
}

void WinInstrument::EndSession(bool instrumentAnswers)
{
    CloseMeasuringWindows();
    const std::string key = InstrumentKey(PopInstrument->currentText().toStdString());
    if (instrumentAnswers)
        Guarded([&] { Family(key)->Disconnect(*this, PopInstrument->currentIndex()); });
    else
        Family(key)->LetGo();
    // The port one instrument was connected on is not offered to the next.
    ClearPort();
    Settle();
    TxtCalibrate->clear();
    // Neither the expiry nor a condition of this instrument may show under the next one.
    TxtCalExpire->clear();
    CalibrationSuccessful = false;
    expire_time = 0;
    for (QLabel* label : {TxtIlluminant, TxtFilter, TxtAperture, TxtGeometry})
        label->clear();
    BtnCalibrate->setEnabled(false);
    BtnConnect->setText(QStringLiteral("Connect"));
    PopInstrument->setEnabled(true);
    // Clearing the choice runs the chooser with no name, as the reset relies on.
    {
        const QSignalBlocker block(PopInstrument);
        PopInstrument->setCurrentIndex(-1);
    }
    PopInstrument_Change();
    session_->InstrumentConnected = false;
    CmbIlluminant->hide();
    GrpConnection->hide();
    GrpOptions->hide();
    GrpCalibration->hide();
    SetConnectText("", Tone::Black);
}
