#include "instruments/WinInstrument.h"

#include "app/App.h"
#include "app/FormControls.h"
#include "common/Platform.h"
#include "instruments/I1Pro3Module.h"
#include "instruments/I1ProModule.h"
#include "instruments/VendorLibrary.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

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

QGroupBox* MakeBox(QWidget* parent, const char* name, int left, int top, int width, int height, const char* caption)
{
    auto* box = Make<QGroupBox>(parent, name, kWindow, left, top, width, height);
    box->setTitle(QString::fromUtf8(caption));
    box->setFont(SmallSystem(10, true));
    return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name, QPoint origin, int left, int top, const char* caption)
{
    auto* b = Make<QPushButton>(parent, name, origin, left, top, 100, 20);
    b->setText(QString::fromUtf8(caption));
    b->setFont(SmallSystem(11));
    b->setAutoDefault(false);
    return b;
}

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

    GrpConnection = MakeBox(w, "GrpConnection", 10, 60, 310, 104, "Connection");
    GrpConnection->hide();
    TxtPort = MakeLabel(GrpConnection, "TxtPort", kConnection, 20, 81, 90, 18, "Port:", Qt::AlignRight);
    TxtPort->hide();
    BtnConnect = MakeButton(GrpConnection, "BtnConnect", kConnection, 20, 132, "Connect");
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

    GrpInstrument = MakeBox(w, "GrpInstrument", 10, 5, 310, 50, "Instrument");
    PopInstrument = MakePopup(GrpInstrument, "PopInstrument", kInstrument, 125, 26, 175, 18,
                              {"i1Pro", "eXact", "FD-7", "Spectrolino", "ColorEye XTH", "Photo Research"}, -1);
    StaticText1 = MakeLabel(GrpInstrument, "StaticText1", kInstrument, 20, 25, 90, 20, "Spectrometer:", Qt::AlignRight);

    GrpOptions = MakeBox(w, "GrpOptions", 10, 169, 310, 152, "Instrument Options");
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

    GrpCalibration = MakeBox(w, "GrpCalibration", 10, 325, 310, 80, "Calibration");
    GrpCalibration->hide();
    TxtCalibrate = MakeLabel(GrpCalibration, "TxtCalibrate", kCalibration, 130, 345, 180, 56, "");
    TxtCalibrate->setWordWrap(true);
    BtnCalibrate = MakeButton(GrpCalibration, "BtnCalibrate", kCalibration, 20, 348, "Calibrate");
    BtnCalibrate->setEnabled(false);
    TxtCalExpire = MakeLabel(GrpCalibration, "TxtCalExpire", kCalibration, 20, 380, 110, 20, "");
    TxtCalExpire->setWordWrap(true);

    connect(PopFilter, &QComboBox::currentIndexChanged, this, [this] { PopFilter_Change(); });
    connect(PopAperture, &QComboBox::currentIndexChanged, this, [this] { PopAperture_Change(); });
    connect(CmbIlluminant, &QComboBox::currentIndexChanged, this, [this] { CmbIlluminant_Change(); });
    connect(CmbGeometry, &QComboBox::currentTextChanged, this, [this] { CmbGeometry_TextChanged(); });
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
