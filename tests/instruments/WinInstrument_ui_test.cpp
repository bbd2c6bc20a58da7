// The instrument connection window against the simulated vendor libraries.
#include "instruments/WinInstrument.h"

#include "SerialSim.h"
#include "WinInstrumentFixture.h"
#include "instruments/PRxxx.h"
#include "support/TempFolder.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>

namespace {

// With no measuring device of either family the list comes down to its six fixed rows, and the
// window waits for a choice: nothing is selected, connected or reported.
TEST_F(WinInstrumentTest, AFreshWindowShowsOnlyTheInstrumentGroup)
{
    // The device counts are set before the first Instance() call because the list is already
    // filled when that call returns.
    SetDevices(i1, 0, "i1Pro");
    SetDevices(i1Pro3, 0, "i1Pro3(LA)");
    WinInstrument* w = WinInstrument::Instance();
    // A second call hands back the same window, so state set through w is what the next caller of
    // Instance() sees.
    EXPECT_EQ(WinInstrument::Instance(), w);
    EXPECT_EQ(w->windowTitle(), "Instrument Connection");
    EXPECT_FALSE(w->GrpInstrument->isHidden());
    EXPECT_TRUE(w->GrpConnection->isHidden());
    EXPECT_TRUE(w->GrpOptions->isHidden());
    EXPECT_TRUE(w->GrpCalibration->isHidden());
    EXPECT_EQ(w->TxtConnect->text(), "No instrument connected");
    EXPECT_TRUE(w->TxtConnect->font().bold());
    // Red goes with the unconnected state here; the same label turns to QColor(0, 160, 0) once a
    // device is connected.
    EXPECT_EQ(w->TxtConnect->palette().color(QPalette::WindowText), QColor(224, 0, 0));
    EXPECT_EQ(w->PopBaud->count(), 16);
    EXPECT_EQ(w->PopBaud->currentText(), "9600");
    EXPECT_FALSE(w->PopType->isEnabled());
    EXPECT_FALSE(w->PopFilter->isEnabled());
    EXPECT_FALSE(w->PopAperture->isEnabled());
    EXPECT_FALSE(w->BtnCalibrate->isEnabled());
    EXPECT_TRUE(w->BtnConnect->isHidden());
    EXPECT_EQ(Rows(w->PopInstrument),
              (QStringList{"MYIRO-1", "eXact", "FD-7", "Spectrolino", "ColorEye XTH", "Photo Research"}));
    // Starting at -1 matters because a QComboBox signals a change of index. With row 0
    // preselected, choosing row 0 would change nothing and so connect nothing.
    EXPECT_EQ(w->PopInstrument->currentIndex(), -1);
    EXPECT_EQ(Rows(w->PopPort), (QStringList{"ttyS0", "ttyUSB0"}));
    EXPECT_EQ(w->PopPort->currentIndex(), -1);
    EXPECT_EQ(w->fdmeasmode, 0);
    EXPECT_EQ(w->expire_time, 0);
    EXPECT_FALSE(w->CalibrationSuccessful);
    EXPECT_TRUE(rec.Messages.empty());
}

// A row's index and a device's place in its family's table drift apart as soon as one device fails
// to open. DeviceRows() carries the mapping, and this test pins it with a failure at the front of
// the table.
TEST_F(WinInstrumentTest, DeviceRowsKeepTheDevicesTheyName)
{
    SetDevices(i1, 2, "i1Pro");
    i1.Fail("I1_OpenDevice", 1, 5); // the first i1Pro does not open
    SetDevices(i1Pro3, 1, "i1Pro3(SA)");
    WinInstrument* w = WinInstrument::Instance();
    const QStringList rows = Rows(w->PopInstrument);
    // One i1Pro that opened, one i1Pro3 and the six fixed rows make 8; the i1Pro that failed gets
    // no row.
    ASSERT_EQ(rows.size(), 8);
    EXPECT_TRUE(rows[0].startsWith("i1Pro "));
    EXPECT_TRUE(rows[1].startsWith("i1Pro3(SA) "));
    EXPECT_EQ(rows[2], "MYIRO-1");
    // The count still includes the device that failed to open, so it must not be taken as the
    // number of i1Pro rows: 2 devices here, 1 row.
    EXPECT_EQ(application->ni1Devices, 2);
    EXPECT_EQ(application->ni1Pro3Devices, 1);
    // Row 0 names the second i1Pro, not the one that failed; row 1 the first i1Pro3.
    const auto& devices = w->DeviceRows();
    ASSERT_EQ(devices.size(), 2u);
    // Positions count from 0 within one family, so 1 is the second i1Pro, while the i1Pro3 in the
    // next row starts again at 0.
    EXPECT_EQ(devices[0].tablePosition, 1);
    EXPECT_EQ(devices[1].family, InstrumentRules::DeviceRow::Family::I1Pro3);
    EXPECT_EQ(devices[1].tablePosition, 0);
    EXPECT_EQ(rows[0].toStdString(), devices[0].Text());

    // Closing closes every device opened for the list, once.
    i1.ClearLog();
    // The log was cleared just before, so what is counted below comes from closing alone. One
    // close is expected for two i1Pros, since the first never opened. Entries are matched by
    // prefix because they carry the arguments after the function name.
    w->close();
    const auto calls = i1.Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("I1_CloseDevice", 0) == 0; }),
              1);
}

// The folder an install keeps the makers' libraries in, holding only `present`
// of the simulated ones: what a user has who installed some of them.
class LibraryFolder {
public:
    // Links the named simulated libraries into a folder of its own and points VANTOREL_FRAMEWORKS
    // at it. It has to be built before the window, which looks for the libraries while filling its
    // list.
    explicit LibraryFolder(std::initializer_list<const char*> present)
    {
        // A library left out of `present` simply has no entry in the folder, which is how a test
        // stands for one that is not installed.
        for (const char* file : present)
            std::filesystem::create_symlink(std::filesystem::path(VANTOREL_SIM_DIR) / file, folder_ / file);
        // The last argument replaces a value that is already set, so a second folder takes over
        // from the first. setenv copies the string, so the pointer need only last for the call.
        setenv("VANTOREL_FRAMEWORKS", folder_.Path().c_str(), 1);
    }
    // Builds the path without looking for the file, so a test can name a missing library exactly
    // as an error message does.
    std::string operator/(const char* file) const { return (folder_ / file).string(); }

private:
    // Created by its initializer before the constructor body runs, so the links have a folder to
    // go into.
    TempFolder folder_{"frameworks"};
};

// These rows are offered whatever is installed and come last, in this order, so tests cut them off
// the end to get at the device rows.
const QStringList kFixedRows{"MYIRO-1", "eXact", "FD-7", "Spectrolino", "ColorEye XTH", "Photo Research"};

TEST_F(WinInstrumentTest, AMakersLibraryNotInstalledListsNoneOfItsDevicesAndOpensWithoutAMessage)
{
    // Both simulators have a device ready in every case, so a row that is absent can be put down
    // to the missing library and not to a missing device.
    SetDevices(i1, 1, "i1Pro");
    SetDevices(i1Pro3, 1, "i1Pro3(SA)");
    struct Case {
        std::initializer_list<const char*> present;
        QStringList devices; // the rows' types, ahead of the fixed rows
    } cases[] = {
        {{}, {}},
        {{"libi1Pro3.so"}, {"i1Pro3(SA)"}},
        {{"libi1Pro.so"}, {"i1Pro"}},
        {{"libi1Pro.so", "libi1Pro3.so"}, {"i1Pro", "i1Pro3(SA)"}},
    };
    // Each round has its own folder and its own window. CloseWindow() ends the round so that the
    // next Instance() fills its list from the new folder.
    for (const Case& c : cases) {
        // Names the failing case by its libraries, for example "libi1Pro.so libi1Pro3.so"; the
        // first case gives an empty trace.
        SCOPED_TRACE(QStringList(c.present.begin(), c.present.end()).join(' ').toStdString());
        const LibraryFolder installed(c.present);
        rec.Messages.clear();
        rec.Beeps = 0;
        WinInstrument* w = WinInstrument::Instance();
        QStringList types;
        const QStringList rows = Rows(w->PopInstrument);
        // Everything ahead of the last six rows is a device row. Its type is the text before the
        // first space, so 8 rows leave 2 types to compare with c.devices.
        for (const QString& row : rows.mid(0, rows.size() - kFixedRows.size()))
            types << row.section(' ', 0, 0);
        EXPECT_EQ(types, c.devices);
        EXPECT_EQ(rows.mid(rows.size() - kFixedRows.size()), kFixedRows);
        EXPECT_EQ(w->PopInstrument->currentIndex(), -1);
        // A missing library stays silent while the list is built, since nobody has asked for that
        // instrument yet. Comparing with an empty vector, rather than testing for emptiness,
        // prints the unexpected texts on failure.
        EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{});
        EXPECT_EQ(rec.Beeps, 0);
        // Each device row still reaches its own device.
        if (!c.devices.isEmpty()) {
            // Selecting the row is enough to connect. Row 0 is an i1Pro3 when just that library is
            // present and an i1Pro when both are, so the row must lead to the right family
            // whichever one is missing.
            w->PopInstrument->setCurrentIndex(0);
            EXPECT_TRUE(w->TxtConnect->text().startsWith("Connected to " + c.devices[0])) << w->TxtConnect->text().toStdString();
        }
        // The messages are checked once more after closing, because closing must not complain
        // about a library that was never there either.
        CloseWindow();
        EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{});
    }
}

// The instruments offered whatever is installed say which library they lack
// when they are chosen or connected, and leave nothing connected.
TEST_F(WinInstrumentTest, ChoosingAnInstrumentWhoseLibraryIsMissingSaysWhereItGoes)
{
    // MYIRO-1 and eXact connect as soon as their row is chosen, while FD-7 waits for the Connect
    // button; connectButton tells the two apart. The function is the one the message reports as
    // not found.
    struct Case {
        const char* row;
        bool connectButton;
        const char* library;
        const char* function;
    } cases[] = {
        {"MYIRO-1", false, "libFDXSDK.so", "FDX_RegisterDeviceEventHandler"},
        {"eXact", false, "libeXact.so", "Connect"},
        {"FD-7", true, "libfxAPI.so", "DIEnumDevice"},
    };
    // The two device families are installed, so the libraries the three cases need are the ones
    // missing.
    const LibraryFolder installed({"libi1Pro.so", "libi1Pro3.so"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        rec.Messages.clear();
        WinInstrument* w = WinInstrument::Instance();
        w->PopInstrument->setCurrentText(c.row);
        if (c.connectButton)
            w->BtnConnect->click();
        const std::vector<std::string> said = rec.MessageTexts();
        // One failed attempt gives one message, not one for each function that could not be found.
        // The ASSERT guards the read of said[0] below.
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0], "** Error ** The instrument library " + (installed / c.library) + " is not installed (function "
                               + c.function + "). Put the maker's library there to use this instrument.");
        EXPECT_FALSE(application->InstrumentConnected);
        // The list must stay usable after the failure, or the user could not go on to another
        // instrument.
        EXPECT_TRUE(w->PopInstrument->isEnabled());
        EXPECT_TRUE(w->GrpOptions->isHidden());
        EXPECT_TRUE(w->GrpCalibration->isHidden());
        EXPECT_FALSE(w->TxtConnect->text().startsWith("Connected")) << w->TxtConnect->text().toStdString();
        CloseWindow();
    }
}

// The Init methods take a comma-separated list and decide which control shows it. Several entries
// fill the combo box and select the first; a single one goes to the label beside it. Empty lists
// and the type list follow their own rules, checked below.
TEST_F(WinInstrumentTest, OptionListsChooseListOrLabel)
{
    SetDevices(i1, 0, "i1Pro");
    SetDevices(i1Pro3, 0, "i1Pro3(LA)");
    WinInstrument* w = WinInstrument::Instance();

    w->InitAperture("5 mm,10 mm");
    EXPECT_FALSE(w->PopAperture->isHidden());
    EXPECT_TRUE(w->TxtAperture->isHidden());
    EXPECT_EQ(Rows(w->PopAperture), (QStringList{"5 mm", "10 mm"}));
    EXPECT_EQ(w->PopAperture->currentText(), "5 mm");

    w->InitFilter("None,D65");
    // The second call must switch from combo box to label, so the filter list is first given two
    // entries. The combo box keeps them, which means its rows say nothing about the filter now
    // shown.
    w->InitFilter("None");
    EXPECT_EQ(w->TxtFilter->text(), "None");
    EXPECT_FALSE(w->TxtFilter->isHidden());
    EXPECT_TRUE(w->PopFilter->isHidden());
    EXPECT_EQ(w->PopFilter->count(), 2); // the hidden list keeps its rows

    // An empty geometry list leaves an empty combo box in view, unlike an empty illuminant list,
    // which hides both the box and its label.
    w->InitGeometry("");
    EXPECT_FALSE(w->CmbGeometry->isHidden());
    EXPECT_EQ(w->CmbGeometry->count(), 0);
    EXPECT_EQ(w->CmbGeometry->currentIndex(), -1);

    w->InitIlluminant("M0,M1,M2,M3");
    EXPECT_EQ(w->CmbIlluminant->count(), 4);
    EXPECT_EQ(w->CmbIlluminant->currentText(), "M0");
    // Called after a list of four, so it shows that an empty list also takes away a box that was
    // in use.
    w->InitIlluminant("");
    EXPECT_TRUE(w->CmbIlluminant->isHidden());
    EXPECT_TRUE(w->TxtIlluminant->isHidden());

    // A single type stays in the combo box and is not selected, so the user still has to choose
    // it, and choosing it still signals a change.
    w->InitType("Reflective");
    EXPECT_EQ(w->PopType->count(), 1);
    EXPECT_EQ(w->PopType->currentIndex(), -1);

    // The empty number comes first so that the next call has to fill a label that was hidden.
    w->InitSerialNumber("");
    EXPECT_TRUE(w->LblInstrSerNum->isHidden());
    w->InitSerialNumber("12345");
    EXPECT_EQ(w->LblInstrSerNum->text(), "12345");

    // Failure is shown before success, so the second call has to replace both the text and the red
    // left by the first.
    w->ShowCalibrationFailed("White calibration failed.");
    EXPECT_EQ(w->TxtCalibrate->text(), "White calibration failed.");
    EXPECT_EQ(w->TxtCalibrate->palette().color(QPalette::WindowText), QColor(224, 0, 0));
    w->ShowCalibrationSuccess();
    EXPECT_EQ(w->TxtCalibrate->text(), "Calibrated");
    EXPECT_EQ(w->TxtCalibrate->palette().color(QPalette::WindowText), QColor(0, 160, 0));
    EXPECT_TRUE(w->TxtCalibrate->font().bold());
}

// Three conditions are walked through in turn: not calibrated, calibrated, and calibrated with an
// i1Pro3(SA). The device is asked in the second alone; the others leave expire_time as it was.
TEST_F(WinInstrumentTest, ExpiryIsReadOnlyWhileCalibrated)
{
    SetDevices(i1, 0, "i1Pro");
    SetDevices(i1Pro3, 1, "i1Pro3(LA)");
    // The option counts seconds and the window shows whole minutes, cut and not rounded: 359 / 60
    // is 5.98 and gives 5.
    i1Pro3.Control<void (*)(int, const char*, const char*)>("Sim_SetDeviceOption")(0, "TimeUntilCalibrationExpire",
                                                                                  "359");
    WinInstrument* w = WinInstrument::Instance();
    // The unusual letter case is deliberate: the name must be matched without regard to case.
    application->InstrumentName = "I1PRO3(la)";
    // The device is put in place by hand because no row is chosen here, and choosing a row is what
    // normally sets it.
    application->i1Pro3Device = application->i1Pro3DeviceList[0];
    w->GetExpireTime_i1Pro3();
    EXPECT_EQ(w->expire_time, 0);
    EXPECT_EQ(w->TxtCalExpire->text(), "");
    w->CalibrationSuccessful = true;
    w->GetExpireTime_i1Pro3();
    EXPECT_EQ(w->expire_time, 5);
    EXPECT_EQ(w->TxtCalExpire->text(), "Expires in 5 min.");
    // An i1Pro3(SA) shows the minutes last read without asking.
    application->InstrumentName = "i1Pro3(SA)";
    // A reading now would give 3600 / 60 = 60 minutes, so an expire_time still at 5 proves that
    // the device was not asked.
    i1Pro3.Control<void (*)(int, const char*, const char*)>("Sim_SetDeviceOption")(0, "TimeUntilCalibrationExpire",
                                                                                  "3600");
    w->GetExpireTime_i1Pro3();
    EXPECT_EQ(w->expire_time, 5);
}

} // namespace

namespace {

// Runs from the row, through its table position, to the device handle and the options the window
// then shows, first for an i1Pro and then for an i1Pro3 chosen after it.
TEST_F(WinInstrumentTest, ChoosingADeviceRowConnectsTheDeviceItNames)
{
    SetDevices(i1, 2, "i1Pro");
    i1.Fail("I1_OpenDevice", 1, 5);
    SetDevices(i1Pro3, 1, "i1Pro3(SA)");
    WinInstrument* w = WinInstrument::Instance();
    w->BtnCalibrate->setText("White Calibrate"); // left by an earlier XTH

    w->PopInstrument->setCurrentIndex(0);
    EXPECT_EQ(application->InstrumentName, "i1Pro");
    EXPECT_EQ(application->i1Device, application->i1DeviceList[1]);
    EXPECT_TRUE(w->TxtConnect->text().startsWith("Connected to i1Pro SN "));
    EXPECT_EQ(w->TxtConnect->palette().color(QPalette::WindowText), QColor(0, 160, 0));
    // The list is locked while a device is connected, so a user must disconnect before choosing
    // another.
    EXPECT_FALSE(w->PopInstrument->isEnabled());
    EXPECT_TRUE(w->PopType->isEnabled());
    // The type list is filled but nothing is selected; the calibration group appears once a type
    // has been chosen.
    EXPECT_EQ(w->PopType->currentIndex(), -1);
    EXPECT_EQ(w->BtnConnect->text(), "Disconnect");
    EXPECT_EQ(w->BtnCalibrate->text(), "Calibrate");
    EXPECT_FALSE(w->GrpConnection->isHidden());
    EXPECT_FALSE(w->GrpOptions->isHidden());

    // Reflective on an i1Pro: lists installed, prompt written.
    w->PopType->setCurrentText("Reflective");
    EXPECT_EQ(application->SpectrumType, 3);
    EXPECT_FALSE(w->GrpCalibration->isHidden());
    EXPECT_EQ(w->TxtCalibrate->text(), "Place the i1Pro on the white calibration tile, then click Calibrate.");
    EXPECT_EQ(w->TxtAperture->text(), "4 mm");

    // Lifts the lock by hand to go straight from one connected device to the other without
    // disconnecting.
    w->PopInstrument->setEnabled(true);
    w->PopInstrument->setCurrentIndex(1);
    EXPECT_EQ(application->InstrumentName, "i1Pro3(SA)");
    EXPECT_EQ(application->i1Pro3Device, application->i1Pro3DeviceList[0]);
    EXPECT_EQ(w->PopType->count(), 4);
    // Without a successful calibration the expiry stays 0, so calibrating is asked for.
    w->PopType->setCurrentText("Reflective");
    EXPECT_EQ(w->TxtCalibrate->text(), "Place the i1Pro3 on the white calibration tile, then click Calibrate.");
    EXPECT_EQ(w->FinishCalibrationCalls, 0);
    EXPECT_EQ(application->InstrumentIlluminant, "M0");
}

// The rows differ in what they need before connecting: FD-7 just the button, Spectrolino a port
// and baud rate, eXact nothing more. FD-7, Spectrolino and ColorEye XTH do not connect on being
// chosen, so the test can move from one to the next.
TEST_F(WinInstrumentTest, ChoosingTheFixedInstruments)
{
    SetDevices(i1, 0, "i1Pro");
    SetDevices(i1Pro3, 0, "i1Pro3(LA)");
    WinInstrument* w = WinInstrument::Instance();
    w->PopInstrument->setCurrentText("FD-7");
    EXPECT_EQ(application->InstrumentName, "FD-7");
    EXPECT_TRUE(w->PopPort->isHidden());
    EXPECT_FALSE(w->BtnConnect->isHidden());
    EXPECT_TRUE(w->BtnConnect->isEnabled());

    w->PopInstrument->setCurrentText("Spectrolino");
    EXPECT_FALSE(w->PopPort->isHidden());
    EXPECT_FALSE(w->PopBaud->isHidden());
    // No port has been chosen yet, so there is nothing to connect to and the button stays off.
    EXPECT_FALSE(w->BtnConnect->isEnabled());

    w->PopInstrument->setCurrentText("ColorEye XTH");
    EXPECT_EQ(application->InstrumentName, "ColorEye XTH");
    // Choosing this row already sets the spectrum type to 3, the value Reflective gives on an
    // i1Pro, without a choice in the type list.
    EXPECT_EQ(application->SpectrumType, 3);
    EXPECT_TRUE(w->PopBaud->isHidden());

    w->PopInstrument->setCurrentText("eXact");
    EXPECT_TRUE(w->TxtConnect->text().startsWith("Connected to eXact SN "));
    EXPECT_EQ(w->PopType->currentText(), "Reflective");
    EXPECT_FALSE(w->PopType->isEnabled());
    EXPECT_EQ(w->BtnConnect->text(), "Disconnect");
    // Locked, so no other instrument is chosen beside the connected eXact.
    EXPECT_FALSE(w->PopInstrument->isEnabled());
    EXPECT_EQ(w->CmbIlluminant->count(), 5);
}

TEST_F(WinInstrumentTest, MyiroConnectsWhenChosen)
{
    SetDevices(i1, 0, "i1Pro");
    SetDevices(i1Pro3, 0, "i1Pro3(LA)");
    WinInstrument* w = WinInstrument::Instance();
    w->PopInstrument->setCurrentText("MYIRO-1");
    // The ASSERT stops the test here if connecting failed, as the type list and prompt below
    // depend on it.
    ASSERT_TRUE(application->currentInstrument);
    EXPECT_TRUE(w->TxtConnect->text().startsWith("Connected to MYIRO-1 SN ")) << w->TxtConnect->text().toStdString();
    EXPECT_EQ(w->PopType->count(), 3);
    // Choosing the type sets the spectrum type and also brings the matching aperture and
    // calibration prompt.
    w->PopType->setCurrentText("Emissive-Monitor");
    EXPECT_EQ(application->SpectrumType, 1);
    EXPECT_EQ(w->TxtAperture->text(), "3.5 mm");
    EXPECT_EQ(w->TxtCalibrate->text(), "Place the calibration tile on the MYIRO's aperture, then click Calibrate.");
}

} // namespace

namespace {

TEST_F(WinInstrumentTest, DisconnectResetsTheWindowAndTheSameDeviceConnectsAgain)
{
    SetDevices(i1, 1, "i1Pro");
    SetDevices(i1Pro3, 1, "i1Pro3(LA)");
    WinInstrument* w = WinInstrument::Instance();
    // With one device of each family the i1Pro takes row 0, so row 1 is the i1Pro3.
    w->PopInstrument->setCurrentIndex(1);
    ASSERT_EQ(w->BtnConnect->text(), "Disconnect");
    // Both logs are cleared after connecting, so they hold just what the Disconnect click calls.
    i1.ClearLog();
    i1Pro3.ClearLog();
    w->BtnConnect->click();
    // The i1Pro3's own handle is closed, never the i1Pro's.
    EXPECT_TRUE(i1.Calls().empty());
    ASSERT_FALSE(i1Pro3.Calls().empty());
    EXPECT_EQ(i1Pro3.Calls().back().rfind("I1PRO3_CloseDevice", 0), 0u);
    EXPECT_EQ(w->BtnConnect->text(), "Connect");
    EXPECT_TRUE(w->PopInstrument->isEnabled());
    // Going back to -1 is what lets the same row be chosen again below; if it stayed at 1,
    // selecting 1 would signal nothing.
    EXPECT_EQ(w->PopInstrument->currentIndex(), -1);
    EXPECT_EQ(application->InstrumentName, "");
    EXPECT_FALSE(application->InstrumentConnected);
    EXPECT_TRUE(w->GrpConnection->isHidden());
    EXPECT_TRUE(w->GrpOptions->isHidden());
    EXPECT_TRUE(w->GrpCalibration->isHidden());
    // After a disconnect the label is empty; "No instrument connected" belongs to a fresh window.
    EXPECT_EQ(w->TxtConnect->text(), "");

    w->PopInstrument->setCurrentIndex(1);
    EXPECT_TRUE(w->TxtConnect->text().startsWith("Connected to i1Pro3(LA) SN "));
    // Closing the window does not close the reopened device twice.
    i1Pro3.ClearLog();
    w->close();
    const auto calls = i1Pro3.Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("I1PRO3_CloseDevice", 0) == 0; }),
              1);
}

TEST_F(WinInstrumentTest, FD7ConnectsWithTheButtonAndAFailedConnectLocksNoType)
{
    SetDevices(i1, 0, "i1Pro");
    SetDevices(i1Pro3, 0, "i1Pro3(LA)");
    SimLibrary fd7{"libfxAPI.so"};
    fd7.Reset();
    WinInstrument* w = WinInstrument::Instance();
    w->PopInstrument->setCurrentText("FD-7");

    // Takes the simulated instrument away so that the library loads but opening fails, a different
    // path from a missing library.
    fd7.Control<void (*)(int)>("Sim_SetPresent")(0);
    w->BtnConnect->click();
    EXPECT_EQ(rec.MessageTexts().back(), "FD-7 open device error");
    ExpectDisconnected(w);
    EXPECT_EQ(w->PopType->currentIndex(), -1);

    fd7.Control<void (*)(int)>("Sim_SetPresent")(1);
    w->PopInstrument->setCurrentText("FD-7");
    w->BtnConnect->click();
    EXPECT_EQ(w->TxtConnect->text(), "Connected to FD-7 SN 7000123");
    EXPECT_EQ(w->BtnConnect->text(), "Disconnect");
    EXPECT_EQ(w->PopType->count(), 2);
    EXPECT_TRUE(w->PopType->isEnabled());
    EXPECT_EQ(w->PopType->currentIndex(), -1);
    EXPECT_FALSE(w->GrpOptions->isHidden());

    w->PopType->setCurrentText("Reflective");
    EXPECT_EQ(w->CmbIlluminant->currentText(), "M0 (Illum. A)");
    // The illuminant alone sets fdmeasmode, which is 0 in a fresh window.
    w->CmbIlluminant->setCurrentIndex(2); // "M2 (UV Cut)"
    EXPECT_EQ(w->fdmeasmode, 160);

    w->BtnConnect->click();
    // Asks the simulated library itself, since the button text would change even if the instrument
    // were left open.
    EXPECT_EQ(fd7.Control<int (*)()>("Sim_IsOpen")(), 0);
    EXPECT_EQ(w->BtnConnect->text(), "Connect");
}

} // namespace

namespace {

TEST_F(WinInstrumentTest, PhotoResearchConnectsAndARefusedApertureIsTakenBack)
{
    SetDevices(i1, 0, "i1Pro");
    SetDevices(i1Pro3, 0, "i1Pro3(LA)");
    InstrumentSimulator sim{InstrumentSimulator::Kind::PhotoResearch};
    // SerConPR is shared by the whole program. It is dropped before the simulator is attached, so
    // that a new connection is made to this one, and again at the end, so that no later test keeps
    // a connection to a local object that is gone.
    PRxxx::SerConPR.reset();
    AttachSimulator(rec, sim);
    WinInstrument* w = WinInstrument::Instance();
    w->PopInstrument->setCurrentText("Photo Research");
    EXPECT_FALSE(w->BtnConnect->isEnabled());
    w->PopPort->setCurrentIndex(0);
    w->BtnConnect->click();
    // The row's name gives way to a name beginning with PR once the instrument is connected, and
    // the label repeats that name.
    EXPECT_TRUE(application->InstrumentName.rfind("PR", 0) == 0) << application->InstrumentName;
    EXPECT_EQ(w->TxtConnect->text().toStdString(), "Connected to " + application->InstrumentName);
    EXPECT_EQ(w->PopType->count(), 3);
    EXPECT_EQ(w->PopType->currentIndex(), -1);
    EXPECT_EQ(w->CmbIlluminant->count(), 4);

    w->PopType->setCurrentText("Reflective");
    // The missing tile reference is reported but does not stop the choice: the apertures are still
    // listed.
    EXPECT_EQ(rec.MessageTexts().back().rfind("The reference file for the white tile", 0), 0u);
    // The refused change below goes to row 1, so at least two apertures are needed.
    ASSERT_GE(w->PopAperture->count(), 2);
    const std::string inForce = application->InstrumentAperture;
    EXPECT_EQ(inForce, w->PopAperture->itemText(0).toStdString());

    // Garbled replies make the next aperture change fail. The window must then report it and
    // return to row 0, so that the list and InstrumentAperture still agree on the aperture in
    // force.
    sim.Misbehave = "garbled";
    const std::size_t messages = rec.Messages.size();
    w->PopAperture->setCurrentIndex(1);
    EXPECT_GT(rec.Messages.size(), messages);
    EXPECT_EQ(w->PopAperture->currentIndex(), 0);
    EXPECT_EQ(application->InstrumentAperture, inForce);
    // Normal replies are restored first, so that disconnecting is tested on its own.
    sim.Misbehave = "none";
    w->BtnConnect->click();
    EXPECT_EQ(w->BtnConnect->text(), "Connect");
    PRxxx::SerConPR.reset();
}

} // namespace
