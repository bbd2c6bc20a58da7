#include "instruments/WinInstrument.h"

#include "app/App.h"
#include "app/FormControls.h"
#include "charts/WinMeasChartEmisMon.h"
#include "charts/WinMeasChartRefl.h"
#include "charts/WinMeasChartTrans.h"
#include "common/Platform.h"
#include "instruments/CalibrationRules.h"
#include "instruments/I1Pro.h"
#include "instruments/I1Pro3.h"
#include "instruments/I1Pro3Module.h"
#include "instruments/I1ProModule.h"
#include "instruments/PRxxx.h"
#include "instruments/ColorEyeXTH.h"
#include "instruments/FD7Module.h"
#include "instruments/MYIRO.h"
#include "instruments/Spectrolino.h"
#include "instruments/VendorLibrary.h"
#include "instruments/eXactModule.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecRefl.h"
#include "measure/WinMeasSpecTrans.h"

#include <QCoreApplication>

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMoveEvent>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>
#include <cstdlib>

using namespace FormControls;
using namespace InstrumentRules;

namespace {

QPointer<WinInstrument> gInstance;

constexpr QPoint kWindow(0, 0);
constexpr QPoint kInstrument(10, 5);
constexpr QPoint kConnection(10, 60);
constexpr QPoint kOptions(10, 169);
constexpr QPoint kCalibration(10, 325);

QString Q(const std::string& s) { return QString::fromStdString(s); }

QComboBox* MakeCombo(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height)
{
    auto* c = Make<QComboBox>(parent, name, origin, left, top, width, height);
    c->setEditable(true);
    c->setCompleter(nullptr);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

void SetTextColor(QLabel* label, int r, int g, int b)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(r, g, b));
    label->setPalette(p);
}

// Runs the steps after an instrument answered. If one raises (a library
// function not found), the instrument is let go before the error goes on to
// be shown, so a failed choice leaves nothing connected.
template <typename Steps, typename Release>
void ReleasingOnError(Steps&& steps, Release&& release)
{
    try {
        steps();
    } catch (const FunctionNotFoundError&) {
        try {
            release();
        } catch (const FunctionNotFoundError&) {
        }
        throw;
    }
}

void SetBold(QLabel* label, bool bold)
{
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
}

} // namespace

WinInstrument* WinInstrument::Instance()
{
    if (!gInstance) {
        gInstance = new WinInstrument;
        // Placed before it is ever shown, so showing it records no other place.
        if (App* a = app())
            gInstance->MoveTo(a->WInstrumentLeft, a->WInstrumentTop);
        gInstance->Event_Open();
    }
    return gInstance.data();
}

WinInstrument* WinInstrument::Existing() { return gInstance.data(); }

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
}

void WinInstrument::CreateControls()
{
    QWidget* w = Content();

    GrpConnection = MakeBox(w, "GrpConnection", kWindow, 10, 60, 310, 104, "Connection", 10);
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
    SetTextColor(TxtConnect, 224, 0, 0);
    Separator1 = MakeSeparator(GrpConnection, "Separator1", kConnection, 20, 122, 290, 4);
    TxtBaud = MakeLabel(GrpConnection, "TxtBaud", kConnection, 20, 102, 90, 18, "Baud:", Qt::AlignRight);
    TxtBaud->hide();
    PopBaud = MakePopup(GrpConnection, "PopBaud", kConnection, 125, 101, 175, 18,
                        {"300", "600", "1200", "1800", "2400", "3600", "4800", "7200", "9600", "14400", "19200",
                         "28800", "38400", "57600", "115200", "230400"},
                        8);
    PopBaud->hide();

    GrpInstrument = MakeBox(w, "GrpInstrument", kWindow, 10, 5, 310, 50, "Instrument", 10);
    PopInstrument = MakePopup(GrpInstrument, "PopInstrument", kInstrument, 125, 26, 175, 18,
                              {"i1Pro", "eXact", "FD-7", "Spectrolino", "ColorEye XTH", "Photo Research"}, -1);
    StaticText1 = MakeLabel(GrpInstrument, "StaticText1", kInstrument, 20, 25, 90, 20, "Spectrometer:", Qt::AlignRight);

    GrpOptions = MakeBox(w, "GrpOptions", kWindow, 10, 169, 310, 152, "Instrument Options", 10);
    GrpOptions->hide();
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

    GrpCalibration = MakeBox(w, "GrpCalibration", kWindow, 10, 325, 310, 80, "Calibration", 10);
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
    connect(CmbGeometry, &QComboBox::currentTextChanged, this, [this] { CmbGeometry_TextChanged(); });
    connect(BtnCalibrate, &QPushButton::clicked, this, [this] { BtnCalibrate_Action(); });
}

void WinInstrument::Event_Open()
{
    std::string names;
    {
        const QSignalBlocker block(PopInstrument);
        PopInstrument->clear();
    }
    GetDeviceNames(names);
    InitInstrument(names);
    const QSignalBlocker block(PopPort);
    PopPort->clear();
    for (const std::string& port : platform().SerialPortNames())
        PopPort->addItem(Q(port));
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
    if (closed_)
        return;
    closed_ = true;
    CloseEnumeratedDevices();
    App* a = app();
    if (!a)
        return;
    if (a->InstrumentConnected) {
        // As Disconnect does, so nothing keeps polling an instrument that goes.
        CloseMeasuringWindows();
        const std::string key = IsPhotoResearchFamily(a->InstrumentName) ? "Photo Research" : a->InstrumentName;
        RunInstrumentAction([&] { EndConnection(key); });
    }
    a->InstrumentConnected = false;
    a->MeasSpecSelected = false;
    a->MeasChartSelected = false;
}

void WinInstrument::moveEvent(QMoveEvent* event)
{
    AppWindow::moveEvent(event);
    Event_Moved();
}

void WinInstrument::Event_Moved()
{
    if (App* a = app()) {
        a->WInstrumentLeft = x();
        a->WInstrumentTop = y();
    }
}

void WinInstrument::CloseMeasuringWindows()
{
    static const char* const kMeasuringWindows[] = {"WinMeasSpecRefl",     "WinMeasSpecEmisMon", "WinMeasSpecEmis",
                                                    "WinMeasChartEmisMon", "WinMeasChartRefl",   "WinMeasSpecTrans",
                                                    "WinMeasChartTrans"};
    for (QWidget* window : App::AllWindows())
        for (const char* name : kMeasuringWindows)
            if (window->inherits(name)) {
                window->close();
                break;
            }
}

void WinInstrument::EndConnection(const std::string& key)
{
    if (key == "ColorEye XTH")
        ColorEyeXTH::ColorEyeXTH_Disconnect();
    else if (key == "eXact")
        eXactModule::eXact_Disconnect();
    else if (key == "FD-7")
        FD7Module::Disconnect();
    else if (key == "MYIRO-1") {
        if (App* a = app(); a && a->currentInstrument)
            a->currentInstrument->Disconnect();
    } else if (key == "Photo Research")
        PRxxx::PRxxx_Close();
}

void WinInstrument::CloseEnumeratedDevices()
{
    App* a = app();
    if (!a)
        return;
    for (int i = 0; i < kMaxDevicesPerFamily; ++i) {
        if (i1Open_[i])
            RunInstrumentAction([&] { I1ProModule::I1CloseDevice(a->i1DeviceList[i]); });
        if (i1Pro3Open_[i])
            RunInstrumentAction([&] { I1Pro3Module::I1Pro3CloseDevice(a->i1Pro3DeviceList[i]); });
    }
    i1Open_ = {};
    i1Pro3Open_ = {};
}

void WinInstrument::GetDeviceNames(std::string& names)
{
    names.clear();
    deviceRows_.clear();
    App* a = app();
    if (a) {
        // A library that cannot be loaded is reported and gives no rows; the
        // other library and the fixed names still follow.
        RunInstrumentAction([&] {
            int64_t count = 0;
            const int64_t code = I1ProModule::I1GetDevices(a->i1DeviceList, count);
            a->ni1Devices = count;
            if (code != 0)
                return;
            for (int i = 0; i < std::min<int64_t>(count, kMaxDevicesPerFamily); ++i) {
                void* device = a->i1DeviceList[i];
                if (I1ProModule::I1OpenDevice(device) != 0)
                    continue;
                i1Open_[i] = true;
                std::string type, serial, revision;
                int64_t length = 0;
                if (I1ProModule::I1GetOption(device, "DeviceTypeKey", type, length) != 0
                    || !AcceptedDeviceType(DeviceRow::Family::I1Pro, type))
                    continue;
                I1ProModule::I1GetOption(device, "SerialNumber", serial, length);
                deviceRows_.push_back({DeviceRow::Family::I1Pro, i, type, serial});
                I1ProModule::I1GetOption(device, "HWRevision", revision, length);
                a->i1DeviceRev[i] = revision;
            }
        });
        RunInstrumentAction([&] {
            uint32_t count = 0;
            const int64_t code = I1Pro3Module::I1Pro3GetDevices(a->i1Pro3DeviceList, count);
            a->ni1Pro3Devices = count;
            if (code != 0)
                return;
            for (int i = 0; i < std::min<int64_t>(count, kMaxDevicesPerFamily); ++i) {
                void* device = a->i1Pro3DeviceList[i];
                if (I1Pro3Module::I1Pro3OpenDevice(device) != 0)
                    continue;
                i1Pro3Open_[i] = true;
                std::string type, serial, revision;
                int64_t length = 0;
                if (I1Pro3Module::I1Pro3GetOption(device, "DeviceTypeKey", type, length) != 0
                    || !AcceptedDeviceType(DeviceRow::Family::I1Pro3, type))
                    continue;
                I1Pro3Module::I1Pro3GetOption(device, "SerialNumber", serial, length);
                deviceRows_.push_back({DeviceRow::Family::I1Pro3, i, type, serial});
                I1Pro3Module::I1Pro3GetOption(device, "HWRevision", revision, length);
                a->i1Pro3DeviceRev[i] = revision;
            }
        });
    }
    names = InstrumentList(deviceRows_);
}

void WinInstrument::FillList(QComboBox* list, const std::string& options, int selected)
{
    // Filled quietly: the caller decides which handler a selection runs.
    const QSignalBlocker block(list);
    list->clear();
    for (const std::string& entry : SplitOptionList(options))
        list->addItem(Q(entry));
    list->setCurrentIndex(list->count() > 0 ? selected : -1);
}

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
    if (list.empty()) {
        // No illuminant: none may be taken from an earlier type or instrument.
        TxtIlluminant->clear();
        TxtIlluminant->hide();
        CmbIlluminant->hide();
        return;
    }
    ShowListOrLabel(CmbIlluminant, TxtIlluminant, list, &WinInstrument::CmbIlluminant_Change);
}

void WinInstrument::InitType(const std::string& list)
{
    FillList(PopType, list, -1);
    PopType->show();
}

void WinInstrument::InitInstrument(const std::string& list)
{
    PopInstrument->show();
    FillList(PopInstrument, list, -1);
}

void WinInstrument::InitSerialNumber(const std::string& serialNumber)
{
    if (SplitOptionList(serialNumber).size() == 1) {
        LblInstrSerNum->setText(Q(serialNumber));
        LblInstrSerNum->show();
    } else {
        LblInstrSerNum->hide();
    }
}

void WinInstrument::ShowCalibrationSuccess()
{
    SetTextColor(TxtCalibrate, 0, 160, 0);
    SetBold(TxtCalibrate, true);
    TxtCalibrate->setText(QStringLiteral("Calibrated"));
    TxtCalibrate->repaint();
}

void WinInstrument::ShowCalibrationFailed(const std::string& message)
{
    SetTextColor(TxtCalibrate, 224, 0, 0);
    SetBold(TxtCalibrate, true);
    TxtCalibrate->setText(Q(message));
}

void WinInstrument::GetExpireTime_i1Pro3()
{
    if (!CalibrationSuccessful)
        return;
    App* a = app();
    if (a && EqualsIgnoringCase(a->InstrumentName, "i1Pro3(LA)")) {
        std::string answer;
        int64_t length = 0;
        I1Pro3Module::I1Pro3GetOption(a->i1Pro3Device, "TimeUntilCalibrationExpire", answer, length);
        expire_time = ExpireMinutes(answer);
    }
    TxtCalExpire->setText(QStringLiteral("Expires in %1 min.").arg(expire_time));
}

void WinInstrument::ShowPortControls(bool port, bool baud)
{
    TxtPort->setVisible(port);
    PopPort->setVisible(port);
    TxtBaud->setVisible(baud);
    PopBaud->setVisible(baud);
}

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

void WinInstrument::PopInstrument_Change()
{
    App* a = app();
    if (!a)
        return;
    const std::string row = PopInstrument->currentIndex() < 0 ? std::string() : PopInstrument->currentText().toStdString();
    const std::string name = InstrumentNameFromRow(row);
    a->InstrumentName = name;
    a->currentInstrument.reset();
    // A caption left by another instrument would make Calibrate do nothing or skip calibrating.
    BtnCalibrate->setText(QStringLiteral("Calibrate"));
    // Port, baud and Connect belong to the instruments that connect with the
    // button; pressing it for any other would only lock the instrument choice.
    // The branches below show what their instrument uses.
    ShowPortControls(false, false);
    BtnConnect->hide();
    RunInstrumentAction([&] {
        if (EqualsIgnoringCase(name, "i1Pro") || EqualsIgnoringCase(name, "i1Pro3(LA)")
            || EqualsIgnoringCase(name, "i1Pro3(SA)"))
            ChooseI1Device(PopInstrument->currentIndex());
        else if (EqualsIgnoringCase(name, "MYIRO-1"))
            ChooseMYIRO();
        else if (EqualsIgnoringCase(name, "eXact"))
            ChooseEXact();
        else if (EqualsIgnoringCase(name, "FD-7")) {
            ShowPortControls(false, false);
            BtnConnect->setEnabled(true);
            BtnConnect->show();
        } else if (EqualsIgnoringCase(name, "ColorEye XTH")) {
            ShowPortControls(true, false);
            BtnConnect->setEnabled(true);
            BtnConnect->show();
            a->SpectrumType = 3;
        } else if (EqualsIgnoringCase(name, "Photo Research") || EqualsIgnoringCase(name, "Spectrolino")) {
            ShowPortControls(true, EqualsIgnoringCase(name, "Spectrolino"));
            // Usable once a port is picked; one picked for an earlier choice counts.
            BtnConnect->setEnabled(!PopPort->currentText().isEmpty());
            BtnConnect->show();
        }
    });
    GrpConnection->show();
}

void WinInstrument::ChooseI1Device(int row)
{
    App* a = app();
    ShowPortControls(false, false);
    // The row keeps the family and table position of the device it names.
    if (row < 0 || row >= static_cast<int>(deviceRows_.size()))
        return;
    const DeviceRow& device = deviceRows_[row];
    const bool pro3 = device.family == DeviceRow::Family::I1Pro3;
    std::string serial;
    int64_t length = 0;
    int64_t code;
    // A device closed by an earlier disconnection is opened again.
    bool& open = pro3 ? i1Pro3Open_[device.tablePosition] : i1Open_[device.tablePosition];
    if (!open) {
        void* handle = pro3 ? a->i1Pro3DeviceList[device.tablePosition] : a->i1DeviceList[device.tablePosition];
        open = (pro3 ? I1Pro3Module::I1Pro3OpenDevice(handle) : I1ProModule::I1OpenDevice(handle)) == 0;
    }
    if (pro3) {
        a->i1Pro3Device = a->i1Pro3DeviceList[device.tablePosition];
        a->i1Pro3Revision = a->i1Pro3DeviceRev[device.tablePosition];
        code = I1Pro3Module::I1Pro3GetOption(a->i1Pro3Device, "SerialNumber", serial, length);
    } else {
        a->i1Device = a->i1DeviceList[device.tablePosition];
        a->i1Revision = a->i1DeviceRev[device.tablePosition];
        code = I1ProModule::I1GetOption(a->i1Device, "SerialNumber", serial, length);
    }
    if (code != 0) {
        platform().MsgBox(pro3 ? "i1Pro3 error reported: " + I1Pro3Module::I1Pro3GetErrorType(code)
                               : "i1Pro error reported: " + I1ProModule::I1GetErrorType(code));
        platform().Beep();
        return;
    }
    SetTextColor(TxtConnect, 0, 160, 0);
    TxtConnect->setText(Q("Connected to " + (pro3 ? device.typeText : std::string("i1Pro")) + " SN " + serial));
    a->InstrumentSerialNumber = serial;
    std::string types = "Emissive-Monitor,Emissive-Light,Reflective,Transmissive";
    if (!pro3) {
        std::string modes;
        I1ProModule::I1GetOption(a->i1Device, "AvailableMeasurementModes", modes, length);
        types = I1ProSpecimenTypes(modes);
    }
    ShowDeviceChosen(types, a->InstrumentSerialNumber);
}

void WinInstrument::ChooseMYIRO()
{
    App* a = app();
    auto driver = std::make_shared<MYIRO>(*a);
    a->currentInstrument = driver;
    ShowPortControls(false, false);
    SetTextColor(TxtConnect, 0, 0, 0);
    TxtConnect->setText(Q("Connecting to " + driver->Name));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const QString failed = Q("Failed to connect to " + driver->Name);
    int64_t code = -1;
    ReleasingOnError([&] { code = driver->Connect(); },
                     [&] {
                         TxtConnect->setText(failed);
                         driver->Disconnect();
                     });
    if (code != 0) {
        TxtConnect->setText(failed);
        platform().Beep();
        return;
    }
    a->InstrumentSerialNumber = driver->SerialNumber;
    SetTextColor(TxtConnect, 0, 160, 0);
    TxtConnect->setText(Q("Connected to " + driver->Name + " SN " + driver->SerialNumber));
    ShowDeviceChosen(driver->AvailableMeasureModesString(), driver->SerialNumber);
}

void WinInstrument::ChooseEXact()
{
    App* a = app();
    ShowPortControls(false, false);
    BtnConnect->setEnabled(true);
    if (!eXactModule::eXact_Connect()) {
        platform().MsgBox("Unable to connect to the eXact");
        platform().Beep();
        return;
    }
    // Everything the window shows is read first, so a function not found
    // leaves the window as a failed connection does, the eXact let go.
    std::string serial, area, position;
    ReleasingOnError(
        [&] {
            eXactModule::eXact_SetOption("NetProfiler", "Off");
            serial = eXactModule::eXact_GetSerialNum();
            area = eXactModule::eXact_GetOption("Measurement_Area");
            position = eXactModule::eXact_Execute("MEAS GET FILTERPOSITION");
        },
        [] { eXactModule::eXact_Disconnect(); });
    a->InstrumentSerialNumber = serial;
    SetTextColor(TxtConnect, 0, 160, 0);
    TxtConnect->setText(Q("Connected to eXact SN " + a->InstrumentSerialNumber));
    InitSerialNumber(a->InstrumentSerialNumber);
    InitType("Reflective");
    // Shown first, so that selecting the type runs its handling.
    GrpOptions->show();
    PopType->setCurrentIndex(0);
    PopType->setEnabled(false);
    InitFilter("None");
    InitGeometry("45/0");
    InitAperture(area);
    a->eXact_filter_position = static_cast<int64_t>(std::trunc(std::strtod(position.c_str(), nullptr)));
    InitIlluminant("M0 (Illum. A),M1 (D50),M2 (UV Cut),M3 (Polarized),M0+M2+M3");
    a->SpectrumType = 3;
    GrpCalibration->show();
    BtnCalibrate->setText(QStringLiteral("Calibrate"));
    BtnCalibrate->setEnabled(true);
    BtnConnect->setText(QStringLiteral("Disconnect"));
    BtnConnect->show();
    GrpOptions->show();
    // Locked as after any connection, so the eXact is never left connected beside another choice.
    PopInstrument->setEnabled(false);
}

void WinInstrument::PopType_Change()
{
    App* a = app();
    if (!a || GrpOptions->isHidden())
        return;
    const std::string name = IsPhotoResearchFamily(a->InstrumentName) ? "Photo Research" : a->InstrumentName;
    const std::string type = PopType->currentIndex() < 0 ? std::string() : PopType->currentText().toStdString();
    const std::string& apertures = PRxxx::praperturestring;
    auto install = [this](const OptionLists& lists) {
        if (lists.filter)
            InitFilter(*lists.filter);
        if (lists.geometry)
            InitGeometry(*lists.geometry);
        if (lists.aperture)
            InitAperture(*lists.aperture);
        if (lists.illuminant)
            InitIlluminant(*lists.illuminant);
    };
    bool next = false;
    if (Instrument* driver = a->currentInstrument.get()) {
        const int64_t mode = type == "Emissive-Monitor" ? 2 : type == "Emissive-Light" ? 1 : type == "Reflective" ? 0 : -1;
        if (mode >= 0) {
            a->SpectrumType = *SpectrumTypeCode(type);
            driver->SetMeasureMode(mode);
            InitFilter(driver->AvailableReflectiveFiltersString());
            InitGeometry(driver->AvailableGeometriesString());
            InitAperture(driver->AvailableAperturesString());
            if (mode == 2)
                InitIlluminant("");
            else if (mode == 0) {
                InitIlluminant(driver->AvailableIlluminantsString());
                CmbIlluminant->setEnabled(true);
            }
        }
    } else if (type == "Reflective") {
        a->SpectrumType = 3;
        LbLIlluminantLabel->show();
        std::optional<std::string> deviceFilter;
        const std::string_view key = ReflectiveFilterOptionKey(name);
        if (!key.empty()) {
            std::string answer;
            int64_t length = 0;
            if (name == "i1Pro")
                I1ProModule::I1GetOption(a->i1Device, std::string(key), answer, length);
            else
                I1Pro3Module::I1Pro3GetOption(a->i1Pro3Device, std::string(key), answer, length);
            deviceFilter = ReflectiveFilterFromAnswer(name, answer);
        }
        EnabledControls on;
        install(ReflectiveOptionLists(name, a->i1Revision, apertures, deviceFilter, &on));
        if (on.illuminant)
            CmbIlluminant->setEnabled(true);
        if (on.geometry)
            CmbGeometry->setEnabled(true);
        if (on.aperture)
            PopAperture->setEnabled(true);
    } else if (const std::optional<int64_t> code = SpectrumTypeCode(type)) {
        a->SpectrumType = *code;
        LbLIlluminantLabel->hide();
        TxtIlluminant->hide();
        const std::optional<OptionLists> lists =
            type == "Transmissive" ? TransmissiveOptionLists(name, apertures) : EmissiveOptionLists(type, name, apertures);
        if (lists)
            install(*lists);
        next = name == "Photo Research" && (type == "Emissive-Monitor" || type == "Emissive-Light");
    }
    if (next) {
        BtnCalibrate->setText(QStringLiteral("Next"));
        BtnCalibrate->repaint();
    }
    CalibrationStep(name);
}

void WinInstrument::CalibrationStep(const std::string& name)
{
    GrpCalibration->show();
    BtnCalibrate->setEnabled(true);
    SetTextColor(TxtCalibrate, 0, 0, 0);
    const std::string type = PopType->currentIndex() < 0 ? std::string() : PopType->currentText().toStdString();
    const bool emissivePR =
        name == "Photo Research" && (type == "Emissive-Monitor" || type == "Emissive-Light");
    // A stale caption would make a click do nothing or skip calibrating.
    if (name == "ColorEye XTH")
        BtnCalibrate->setText(QStringLiteral("White Calibrate"));
    else if (!emissivePR)
        BtnCalibrate->setText(QStringLiteral("Calibrate"));
    const std::string_view prompt = CalibrationPrompt(name);
    if (!prompt.empty()) {
        TxtCalibrate->setText(Q(std::string(prompt)));
        return;
    }
    if (name == "i1Pro3(LA)" || name == "i1Pro3(SA)") {
        GetExpireTime_i1Pro3();
        if (expire_time < kMinExpireMinutes)
            TxtCalibrate->setText(Q(std::string(kI1Pro3Prompt)));
        else
            FinishCalibration(true);
        return;
    }
    if (name != "Photo Research")
        return;
    if (emissivePR) {
        FinishCalibration(true);
    } else if (type == "Reflective") {
        TxtCalibrate->setText(Q(std::string(kPRReflectivePrompt)));
        if (App* a = app(); a && !a->PR_RefSpecDefined)
            platform().MsgBox(std::string(kPRNoReferenceMessage));
    } else if (type == "Transmissive") {
        TxtCalibrate->setText(Q(std::string(kPRTransmissivePrompt)));
    }
}

void WinInstrument::ShowCalibrating(bool black)
{
    if (black)
        SetTextColor(TxtCalibrate, 0, 0, 0);
    TxtCalibrate->setText(QStringLiteral("Calibrating..."));
    TxtCalibrate->repaint();
}

void WinInstrument::SetCalibrateCaption(const char* caption) { BtnCalibrate->setText(QString::fromUtf8(caption)); }

bool WinInstrument::CalibrateCaptionIs(const char* caption) const
{
    return BtnCalibrate->text() == QLatin1String(caption);
}

void WinInstrument::BtnCalibrate_Action()
{
    bool calibrated = false;
    // A library or function that cannot be found, or a serial instrument that
    // stops answering, ends the click as a failed calibration.
    if (!RunInstrumentAction([&] { calibrated = CalibrateWithFlow(); })) {
        calibrated = false;
        ShowCalibrationFailed("Calibration failed.");
        BtnCalibrate->setEnabled(true);
    }
    FinishCalibration(calibrated);
}

bool WinInstrument::CalibrateWithFlow()
{
    App* a = app();
    if (!a)
        return false;
    const std::string type = PopType->currentIndex() < 0 ? std::string() : PopType->currentText().toStdString();
    switch (CalibrationRules::FlowFor(a->currentInstrument != nullptr, a->InstrumentName)) {
    case CalibrationRules::Flow::InstrumentObject: return CalibrateInstrumentObject(type);
    case CalibrationRules::Flow::eXact:
        if (eXactModule::eXact_CalibrateStep("Auto"))
            return true;
        ShowCalibrationFailed("Calibration failed.");
        return false;
    case CalibrationRules::Flow::FD7: return CalibrateFD7(type);
    case CalibrationRules::Flow::I1Pro: return CalibrateI1Pro(type);
    case CalibrationRules::Flow::I1Pro3: return CalibrateI1Pro3(type);
    case CalibrationRules::Flow::ColorEyeXTH: return CalibrateColorEye();
    case CalibrationRules::Flow::PhotoResearch: return CalibratePhotoResearch(type);
    case CalibrationRules::Flow::Spectrolino: return CalibrateSpectrolino(type);
    case CalibrationRules::Flow::None: break;
    }
    return false;
}

bool WinInstrument::CalibrateInstrumentObject(const std::string& type)
{
    ShowCalibrating(true);
    const int64_t mode = Instrument::MeasureModeFromName(type);
    if (app()->currentInstrument->Calibrate(mode < 0 ? Instrument::Reflective : mode) != 0) {
        ShowCalibrationFailed("Calibration failed.");
        return false;
    }
    // Only the text: this flow shows no success colours.
    TxtCalibrate->setText(QStringLiteral("Calibrated"));
    return true;
}

bool WinInstrument::CalibrateFD7(const std::string& type)
{
    // Stays disabled whatever the outcome, until the window enables it again,
    // except after the button's time limit: the user may simply try again.
    BtnCalibrate->setEnabled(false);
    std::string message;
    if (!FD7Module::Calibrate(type == "Reflective", fdmeasmode, [this] { ShowCalibrating(true); }, message)) {
        ShowCalibrationFailed(message);
        if (message == FD7Module::kButtonTimeoutMessage)
            BtnCalibrate->setEnabled(true);
        return false;
    }
    ShowCalibrationSuccess();
    return true;
}

bool WinInstrument::CalibrateI1Pro(const std::string& type)
{
    App* a = app();
    BtnCalibrate->setEnabled(false);
    std::string condition;
    if (a->i1Revision != "E") {
        std::string answer;
        int64_t length = 0;
        if (I1ProModule::I1GetOption(a->i1Device, "HasUVcutFilter", answer, length) != 0)
            answer.clear();
        if (answer == "0") {
            a->InstrumentFilter = "None";
            condition = "M0 (Illum. A)";
        } else if (answer == "1") {
            a->InstrumentFilter = "UV-Cut";
            condition = "M2 (UV Cut)";
        }
    } else {
        a->InstrumentFilter = "None";
        condition = CmbIlluminant->currentText().toStdString();
    }
    ShowCalibrating(true);
    bool calibrated = false;
    if (CalibrateCaptionIs("Calibrate")) {
        std::string message;
        bool ok = false;
        if (type == "Emissive-Monitor")
            ok = I1Pro::Calibrate_i1_EmissiveSpot(*a, message);
        else if (type == "Emissive-Light")
            ok = I1Pro::Calibrate_i1_AmbientSpot(*a, message);
        else if (type == "Emissive-Flash")
            ok = I1Pro::Calibrate_i1_Flash(*a, message);
        else if (type == "Reflective" && CmbIlluminant->currentText() == QLatin1String("M0+M1+M2"))
            ok = I1Pro::Calibrate_i1_DualReflectanceSpot(*a, message);
        else if (type == "Reflective")
            ok = I1Pro::Calibrate_i1_ReflectanceSpot(*a, a->i1Revision, condition, message);
        else if (type == "Transmissive")
            ok = I1Pro::Calibrate_i1_Transmissive(*a, message);
        else {
            BtnCalibrate->setEnabled(true);
            return false;
        }
        if (!ok) {
            ShowCalibrationFailed(message);
        } else if (type == "Transmissive") {
            SetCalibrateCaption("Calibrate Trans.");
            TxtCalibrate->setText(
                QStringLiteral("Place the i1Pro on the light box measurement spot then click Calibrate Trans."));
        } else {
            ShowCalibrationSuccess();
            calibrated = true;
        }
    } else if (CalibrateCaptionIs("Calibrate Trans.")) {
        calibrated = CalibrateLightBox(I1Pro::Calibrate_i1_Transmissive2);
    }
    BtnCalibrate->setEnabled(true);
    return calibrated;
}

bool WinInstrument::CalibrateI1Pro3(const std::string& type)
{
    App* a = app();
    BtnCalibrate->setEnabled(false);
    if (EqualsIgnoringCase(a->InstrumentName, "i1Pro3(LA)")) {
        if (I1Pro3::IsM3HeadMounted(*a) && CmbIlluminant->currentText() == QLatin1String("M3 (Polarized)"))
            a->InstrumentFilter = "Polarizer";
    } else {
        a->InstrumentFilter = "None";
    }
    bool calibrated = false;
    if (CalibrateCaptionIs("Calibrate")) {
        ShowCalibrating(true);
        const bool ok = a->InstrumentFilter == "Polarizer" ? I1Pro3::Calibrate_i1Pro3_AllM3Modes(*a)
                                                           : I1Pro3::Calibrate_i1Pro3_AllModes(*a);
        if (!ok) {
            // The light-box step follows only a calibration that succeeded.
            ShowCalibrationFailed("Calibration failed.");
        } else if (type == "Transmissive") {
            std::string message;
            if (I1Pro3::Calibrate_i1Pro3_Transmissive(*a, message)) {
                SetCalibrateCaption("Calibrate Trans.");
                TxtCalibrate->setText(
                    QStringLiteral("Place the i1Pro3 on the light box measurement spot then click Calibrate Trans."));
            } else {
                ShowCalibrationFailed(message);
            }
        } else {
            ShowCalibrationSuccess();
            calibrated = true;
        }
    } else if (CalibrateCaptionIs("Calibrate Trans.")) {
        calibrated = CalibrateLightBox(I1Pro3::Calibrate_i1Pro3_Transmissive2);
    }
    BtnCalibrate->setEnabled(true);
    // The remaining time is shown once a calibration succeeded.
    if (calibrated)
        CalibrationSuccessful = true;
    GetExpireTime_i1Pro3();
    return calibrated;
}

bool WinInstrument::CalibrateColorEye()
{
    if (CalibrateCaptionIs("White Calibrate")) {
        if (!ColorEyeXTH::ColorEyeXTH_CalibrateW()) {
            ShowCalibrationFailed("White calibration failed.");
            return false;
        }
        SetCalibrateCaption("Black Calibrate");
        SetTextColor(TxtCalibrate, 0, 0, 0);
        SetBold(TxtCalibrate, false);
        TxtCalibrate->setText(QStringLiteral(
            "Remove the white tile, point the opening toward a dark area, then click Black Calibrate."));
        return false;
    }
    if (CalibrateCaptionIs("Black Calibrate")) {
        if (!ColorEyeXTH::ColorEyeXTH_CalibrateB()) {
            ShowCalibrationFailed("Black calibration failed.");
            return false;
        }
        SetCalibrateCaption("White Calibrate");
        ShowCalibrationSuccess();
        return true;
    }
    return false;
}

bool WinInstrument::CalibrateLightBox(bool (*measure)(InstrumentSession&))
{
    ShowCalibrating(false);
    if (measure(*app())) {
        ShowCalibrationSuccess();
        return true;
    }
    // The next click starts again from the first step.
    ShowCalibrationFailed("Calibration failed.");
    SetCalibrateCaption("Calibrate");
    return false;
}

bool WinInstrument::CalibratePhotoResearch(const std::string& type)
{
    // An emissive type needs no calibration: "Next" goes straight on.
    if (CalibrateCaptionIs("Next"))
        return true;
    BtnCalibrate->setEnabled(false);
    ShowCalibrating(false);
    bool calibrated = false;
    if (type == "Reflective" || type == "Transmissive") {
        App* a = app();
        calibrated = type == "Reflective" ? PRxxx::PRxxx_Calibrate_Refl(*a) : PRxxx::PRxxx_Calibrate_Trans(*a);
        if (calibrated)
            ShowCalibrationSuccess();
        else
            ShowCalibrationFailed("Calibration failed.");
    }
    BtnCalibrate->setEnabled(true);
    return calibrated;
}

bool WinInstrument::CalibrateSpectrolino(const std::string& type)
{
    App* a = app();
    // Stays disabled unless a step below enables it.
    BtnCalibrate->setEnabled(false);
    ShowCalibrating(false);
    if (CalibrateCaptionIs("Calibrate")) {
        std::string message;
        if (!Spectrolino::Spectrolino_Calibrate(*a, message)) {
            ShowCalibrationFailed(message);
            return false;
        }
        if (type == "Transmissive") {
            BtnCalibrate->setEnabled(true);
            SetCalibrateCaption("Calibrate Trans.");
            TxtCalibrate->setText(
                QStringLiteral("Place the Spectrolino on the light box measurement spot then click Calibrate Trans."));
            return false;
        }
        ShowCalibrationSuccess();
        return true;
    }
    if (CalibrateCaptionIs("Calibrate Trans.")) {
        if (CalibrateLightBox(Spectrolino::Spectrolino_CalibrateTrans))
            return true;
        BtnCalibrate->setEnabled(true);
    }
    return false;
}

void WinInstrument::FinishCalibration(bool calibrated)
{
    ++FinishCalibrationCalls;
    FinishCalibrationLast = calibrated;
    App* a = app();
    if (!calibrated || !a)
        return;
    a->InstrumentConnected = true;
    auto shown = [](const QComboBox* list, const QLabel* label) {
        return (list->isHidden() ? label->text() : list->currentText()).toStdString();
    };
    a->InstrumentFilter = shown(PopFilter, TxtFilter);
    a->InstrumentGeometry = shown(CmbGeometry, TxtGeometry);
    a->InstrumentAperture = shown(PopAperture, TxtAperture);
    a->SpecimenType = PopType->currentIndex() < 0 ? std::string() : PopType->currentText().toStdString();
    const std::string condition = CmbIlluminant->currentText().toStdString();
    Instrument* driver = a->currentInstrument.get();

    bool modeSet = true;
    const bool ran = RunInstrumentAction([&] {
        if (driver) {
            if (const int64_t mode = Instrument::MeasureModeFromName(a->SpecimenType); mode >= 0)
                driver->SetMeasureMode(mode);
        } else if (const auto mode = CalibrationRules::I1Pro3MeasurementMode(a->InstrumentName, a->SpecimenType,
                                                                            condition)) {
            modeSet = I1Pro3Module::I1Pro3SetOption(a->i1Pro3Device, "MeasurementMode", *mode) == 0;
        }
    });
    if (!ran || !modeSet) {
        // An instrument left in another mode would measure the wrong thing.
        a->InstrumentConnected = false;
        ShowCalibrationFailed("Calibration failed setting the measurement mode.");
        return;
    }

    const CalibrationRules::Condition c = CalibrationRules::ConditionAfterCalibration(
        driver != nullptr, a->InstrumentName, a->i1Revision, condition, shown(CmbIlluminant, TxtIlluminant));
    if (c.illuminant)
        a->InstrumentIlluminant = *c.illuminant;
    if (c.filter)
        a->InstrumentFilter = *c.filter;

    if (const std::string_view prompt = CalibrationRules::AmbientFilterPrompt(a->SpecimenType, a->InstrumentName);
        !prompt.empty())
        platform().MsgBox(std::string(prompt));

    using W = CalibrationRules::MeasuringWindow;
    switch (CalibrationRules::WindowAfterCalibration(a->SpecimenType, a->MeasSpecSelected, a->MeasChartSelected)) {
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
    App* a = app();
    if (!a)
        return;
    const ConditionEffect effect = IlluminantChoice(a->InstrumentName, CmbIlluminant->currentText().toStdString());
    if (!effect.matched)
        return;
    if (!effect.message.empty())
        platform().MsgBox(effect.message);
    TxtIlluminant->setText(Q(effect.illuminantText));
    if (effect.filterText)
        TxtFilter->setText(Q(*effect.filterText));
    if (effect.storedIlluminant)
        a->InstrumentIlluminant = *effect.storedIlluminant;
    if (effect.fdMeasMode)
        fdmeasmode = *effect.fdMeasMode;
}

void WinInstrument::PopFilter_Change()
{
    App* a = app();
    if (!a)
        return;
    const std::string filter = PopFilter->currentText().toStdString();
    if (const auto text = IlluminantForFilter(a->InstrumentName, PopType->currentText().toStdString(), filter))
        TxtIlluminant->setText(Q(*text));
    TxtIlluminant->repaint();
    a->InstrumentFilter = filter;
}

void WinInstrument::PopAperture_Change()
{
    App* a = app();
    if (!a)
        return;
    if (IsPhotoResearchFamily(a->InstrumentName)) {
        bool accepted = false;
        RunInstrumentAction([&] { accepted = PRxxx::PRxxx_SetAperture(PopAperture->currentIndex()); });
        if (!accepted && PopAperture->currentIndex() >= 0) {
            // The instrument keeps its aperture, so the window shows that one.
            platform().MsgBox("The instrument did not accept the aperture " + PopAperture->currentText().toStdString() + ".");
            const QSignalBlocker block(PopAperture);
            PopAperture->setCurrentIndex(PopAperture->findText(Q(a->InstrumentAperture)));
            return;
        }
    }
    a->InstrumentAperture = PopAperture->currentText().toStdString();
}

void WinInstrument::CmbGeometry_TextChanged()
{
    if (App* a = app())
        a->InstrumentGeometry = CmbGeometry->currentText().toStdString();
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
        platform().MsgBox("A port must be selected before connecting to the instrument.");
        return;
    }
    if (BtnConnect->text() != QLatin1String("Connect")) {
        Disconnect();
        return;
    }
    std::optional<int> typeRow;
    RunInstrumentAction([&] { typeRow = ConnectCase(key, PopPort->currentIndex()); });
    App* a = app();
    PopInstrument->setEnabled(false);
    if (a)
        LblInstrSerNum->setText(Q(a->InstrumentSerialNumber));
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

std::optional<int> WinInstrument::ConnectCase(const std::string& key, int port)
{
    App* a = app();
    if (!a)
        return std::nullopt;
    auto connected = [this](const std::string& text) {
        SetTextColor(TxtConnect, 0, 160, 0);
        TxtConnect->setText(Q(text));
        BtnConnect->setText(QStringLiteral("Disconnect"));
    };
    auto fail = [](const char* message, bool beep) {
        platform().MsgBox(message);
        if (beep)
            platform().Beep();
        return std::nullopt;
    };
    if (key == "ColorEye XTH") {
        std::string serial = ColorEyeXTH::ColorEyeXTH_Initialize(port);
        serial = serial.substr(0, serial.find('\r'));
        if (serial.empty())
            return fail("Unable to connect to the ColorEye XTH.", true);
        connected("Connected to ColorEye SN " + serial);
        a->InstrumentSerialNumber = serial;
        GrpCalibration->show();
        BtnCalibrate->setText(QStringLiteral("White Calibrate"));
        BtnCalibrate->setEnabled(true);
        TxtCalibrate->setText(Q(std::string(kXTHPrompt)));
        InitType("Reflective");
        InitFilter("None");
        InitGeometry("Sphere-SCI,Sphere-SCE,Sphere-SCI+SCE");
        InitAperture("5 mm,10 mm");
        TxtIlluminant->setText(QStringLiteral("Xenon"));
        CmbGeometry->setEnabled(true);
        PopAperture->setEnabled(true);
        GrpOptions->show();
        return 0;
    }
    if (key == "FD-7") {
        std::string message;
        const bool ok = FD7Module::Connect(*a, message);
        if (!ok) {
            const bool notOpened = message == "FD-7 open device error";
            platform().MsgBox(message);
            if (notOpened)
                platform().Beep();
            else
                GrpOptions->show();
            return std::nullopt;
        }
        connected("Connected to FD-7 SN " + a->InstrumentSerialNumber);
        InitType("Emissive-Light,Reflective");
        PopFilter->hide();
        CmbGeometry->hide();
        PopAperture->hide();
        GrpOptions->show();
        return -1;
    }
    if (key == "Photo Research") {
        if (!PRxxx::PRxxx_Connect(port))
            return fail("Unable to connect to the Photo Research instrument.", true);
        PRxxx::PRxxx_GetInstrName();
        a->InstrumentName = PRxxx::prname;
        SetTextColor(TxtConnect, 0, 160, 0);
        auto announce = [this](const char* text) {
            TxtConnect->setText(QString::fromUtf8(text));
            TxtConnect->repaint();
        };
        announce("Getting serial number...");
        PRxxx::PRxxx_GetSerial();
        a->InstrumentSerialNumber = PRxxx::prserial;
        announce("Getting accessory list...");
        PRxxx::PRxxx_GetAccessories();
        announce("Getting current setup...");
        PRxxx::PRxxx_GetSetup();
        TxtConnect->setText(Q("Connected to " + a->InstrumentName));
        int row = -1;
        if (PRxxx::prcurraccname.substr(0, 2) == "CR") {
            InitType("Emissive-Light");
            row = 0;
            PopAperture->setEnabled(true);
            InitGeometry("0/d");
            BtnCalibrate->setText(QStringLiteral("Next"));
            BtnCalibrate->repaint();
            BtnCalibrate->show();
            BtnCalibrate->setEnabled(true);
            GrpCalibration->show();
        } else {
            InitType("Emissive-Monitor,Reflective,Transmissive");
            InitIlluminant("M0,M1,M2,M3");
            InitAperture(PRxxx::praperturestring);
            PopAperture->setEnabled(true);
        }
        BtnConnect->setText(QStringLiteral("Disconnect"));
        return row;
    }
    if (key == "Spectrolino") {
        if (Spectrolino::Spectrolino_Initialize(port) <= 0)
            return fail("Unable to connect to the Spectrolino.", true);
        const std::string serial = Spectrolino::Spectrolino_GetSerialNumber();
        connected("Connected to Spectrolino SN " + serial);
        a->InstrumentSerialNumber = serial;
        InitType("Emissive-Monitor,Reflective,Transmissive");
        InitFilter("None,D65,UV-Cut,Polarizer");
        InitGeometry("45/0");
        InitAperture("4 mm");
        TxtIlluminant->setText(QStringLiteral("A"));
        PopFilter->setEnabled(true);
        CmbGeometry->setEnabled(false);
        PopAperture->setEnabled(false);
        return -1;
    }
    return std::nullopt;
}

void WinInstrument::Disconnect()
{
    App* a = app();
    if (!a)
        return;
    CloseMeasuringWindows();
    const std::string key = InstrumentKey(PopInstrument->currentText().toStdString());
    RunInstrumentAction([&] {
        EndConnection(key);
        if (key == "FD-7") {
            const QSignalBlocker block(PopInstrument);
            PopInstrument->setCurrentIndex(-1);
        } else if (key == "i1Pro") {
            // Each family closes its own handle; the row is reopened when chosen again.
            const int row = PopInstrument->currentIndex();
            if (row >= 0 && row < static_cast<int>(deviceRows_.size())) {
                const DeviceRow& device = deviceRows_[row];
                if (device.family == DeviceRow::Family::I1Pro3) {
                    I1Pro3Module::I1Pro3CloseDevice(a->i1Pro3Device);
                    i1Pro3Open_[device.tablePosition] = false;
                } else {
                    I1ProModule::I1CloseDevice(a->i1Device);
                    i1Open_[device.tablePosition] = false;
                }
            }
        } else if (key == "Photo Research" || key == "Spectrolino") {
            TxtPort->hide();
            const QSignalBlocker block(PopPort);
            PopPort->setCurrentIndex(-1);
            PopPort->hide();
        }
    });
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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
    a->InstrumentConnected = false;
    CmbIlluminant->hide();
    GrpConnection->hide();
    GrpOptions->hide();
    GrpCalibration->hide();
    TxtConnect->clear();
    SetTextColor(TxtConnect, 0, 0, 0);
}
