/*
 * Connects to an instrument on a chosen serial port, lists the files stored in it and imports the
 * selected ones, each into a collection window of its own. Connecting fills the list, a selection
 * enables the import, and the import goes from the rows to ImportFile and from there to
 * ImportMeasurement, once per measurement. While an exchange runs, busy_ turns away further
 * clicks, a disconnect and a close; a close turned away is remembered in closePending_. The
 * connection's data and the chosen specimen type are shared through the PRxxx namespace, not held
 * by the window.
 */
#include "dialogs/WinImportPRxxx.h"

#include "settings/AppInstrumentSession.h"
#include "collection/CollectionWindows.h"
#include "collection/WinCollection.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "common/ScopedFlag.h"
#include "dialogs/PRxxxImport.h"
#include "dialogs/WinPRxxxType.h"
#include "instruments/PRxxx.h"
#include "instruments/SerialLink.h"
#include "specimen/Specimen.h"
#include "ui/FormControls.h"
#include "ui/WindowRegistry.h"
#include "ui/SingleWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

namespace {

SingleWindow<WinImportPRxxx> gWinImportPRxxxInstance;

const QColor kRed(224, 0, 0);
const QColor kGreen(0, 160, 0);

void SetLabelColor(QLabel* label, const QColor& color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

// Lets the windows repaint; handles no input, so no handler is entered again.
void ShowProgress(QWidget* w)
{
    w->repaint();
    platform().WaitTicks(0);
}

} // namespace

WinImportPRxxx* WinImportPRxxx::Instance()
{
    return gWinImportPRxxxInstance.Instance([] { return new WinImportPRxxx; }, [](WinImportPRxxx& w) { w.Event_Open(); });
}

WinImportPRxxx* WinImportPRxxx::Existing() { return gWinImportPRxxxInstance.Existing(); }

WinImportPRxxx::WinImportPRxxx()
    : AppWindow(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("WinImportPRxxx"));
    // An accepted close deletes the window. closeEvent therefore ignores a close during an
    // exchange, or the handler still running would go on in a deleted object.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Import PR-xxx"));
    // Above the collection windows, the ones its import makes included.
    WindowRegistry::setFloating(this);
    // Only the height can change: the width is held at 340.
    SetContentSize(340, 354, true);
    // Read after SetContentSize, so both limits take the width it gave.
    setMinimumWidth(width());
    setMaximumWidth(width());
    SetBackgroundColor(Qt::white);
    CreateControls();
}

void WinImportPRxxx::CreateControls()
{
    using FormControls::Make;
    using FormControls::MakeLabel;
    QWidget* c = Content();
    const QPoint window(0, 0);

    GrpConnection = Make<QGroupBox>(c, "GrpConnection", window, 10, 10, 300, 80);
    GrpConnection->setTitle(QStringLiteral("Connection"));
    GrpConnection->setFont(FormControls::SmallSystem(11, true));
    const QPoint inConnection(10, 10);
    TxtPort = MakeLabel(GrpConnection, "TxtPort", inConnection, 20, 36, 40, 18, "Port:", Qt::AlignRight);
    BtnConnect = Make<QPushButton>(GrpConnection, "BtnConnect", inConnection, 20, 60, 80, 20);
    BtnConnect->setText(QStringLiteral("Connect"));
    BtnConnect->setFont(FormControls::SmallSystem(11));
    // Stays off until a port is picked in PopPort, so a connection starts with a valid index.
    BtnConnect->setEnabled(false);
    PopPort = FormControls::MakePopup(GrpConnection, "PopPort", inConnection, 65, 32, 175, 22, {}, -1,
                                      "Select the USB port for the PR-xxx");
    TxtConnect = MakeLabel(GrpConnection, "TxtConnect", inConnection, 115, 61, 180, 20, "No PR instrument connected",
                           Qt::AlignLeft, true);
    SetLabelColor(TxtConnect, kRed);

    GrpConnection1 = Make<QGroupBox>(c, "GrpConnection1", window, 10, 106, 300, 240);
    GrpConnection1->setTitle(QStringLiteral("PR  File Directory"));
    GrpConnection1->setFont(FormControls::SmallSystem(11, true));
    // The group's own corner. The places of its children are counted in the window, not in the
    // group: the list at 131 lies 25 below the group's top at 106.
    const QPoint inDirectory(10, 106);
    LstDirectory = Make<QTableWidget>(GrpConnection1, "LstDirectory", inDirectory, 20, 131, 280, 100);
    LstDirectory->setToolTip(QStringLiteral("Select the files to retrieve"));
    LstDirectory->setColumnCount(2);
    LstDirectory->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("#")});
    FormControls::SetListDesign(LstDirectory);
    LstDirectory->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LstDirectory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LstDirectory->horizontalHeader()->setSectionsClickable(false);
    LstDirectory->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    LstDirectory->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    LstDirectory->horizontalHeader()->resizeSection(1, 30);
    BtnImport = Make<QPushButton>(GrpConnection1, "BtnImport", inDirectory, 220, 241, 80, 20);
    BtnImport->setText(QStringLiteral("Import"));
    BtnImport->setEnabled(false);
    PrgImportSpectrum = Make<QProgressBar>(GrpConnection1, "PrgImportSpectrum", inDirectory, 20, 324, 280, 15);
    PrgImportFile = Make<QProgressBar>(GrpConnection1, "PrgImportFile", inDirectory, 20, 290, 280, 15);
    // Both bars stay hidden outside an import; BtnImport_Action and ImportFile give them their
    // ranges and show them.
    for (QProgressBar* bar : {PrgImportSpectrum, PrgImportFile}) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        bar->hide();
    }
    TxtImportFile = MakeLabel(GrpConnection1, "TxtImportFile", inDirectory, 20, 272, 180, 20, "");
    TxtImportSpectrum = MakeLabel(GrpConnection1, "TxtImportSpectrum", inDirectory, 20, 306, 180, 20, "");

    connect(BtnConnect, &QPushButton::clicked, this, [this] { BtnConnect_Action(); });
    connect(PopPort, &QComboBox::currentIndexChanged, this, [this] { PopPort_Change(); });
    connect(LstDirectory, &QTableWidget::itemSelectionChanged, this, [this] { LstDirectory_Change(); });
    connect(BtnImport, &QPushButton::clicked, this, [this] { BtnImport_Action(); });
}

void WinImportPRxxx::Event_Open()
{
    {
        // Filling the list is no choice of a port.
        const QSignalBlocker quiet(PopPort);
        PopPort->clear();
        for (const std::string& name : platform().SerialPortNames())
            PopPort->addItem(QString::fromStdString(name));
        // Leaves no port chosen, so that picking even the first entry is a change and enables
        // Connect.
        PopPort->setCurrentIndex(-1);
    }
    // Forgets the specimen type chosen in an earlier use of the window.
    PRxxx::prtype = 0;
}

void WinImportPRxxx::PopPort_Change()
{
    // Disconnect sets the index to -1, which arrives here too and must not turn the button on
    // again.
    if (PopPort->currentIndex() >= 0)
        BtnConnect->setEnabled(true);
}

void WinImportPRxxx::SetStatus(const QString& text)
{
    TxtConnect->setText(text);
    ShowProgress(TxtConnect);
}

void WinImportPRxxx::BtnConnect_Action()
{
    if (busy_)
        return;
    // The button's text is the record of the connection: any text but "Connect" means a port is
    // open, and the click closes it.
    if (BtnConnect->text() != QStringLiteral("Connect")) {
        Disconnect();
        return;
    }
    std::string failure;
    {
        ScopedFlag running(busy_);
        // The index counts in the order SerialPortNames gave when the window opened, as the list
        // is filled only then.
        const int port = PopPort->currentIndex();
        bool connected = false;
        // An error thrown while connecting counts the same as no answer: the user gets one message
        // and the window stays unconnected.
        try {
            connected = PRxxx::PRxxx_Connect(port);
        } catch (const SerialReplyError&) {
        }
        if (!connected) {
            platform().MsgBox("** Error ** No Photo Research instrument answered on " +
                              PopPort->currentText().toStdString() + ".");
            return;
        }
        // Set before the queries below, so that from here on the window counts as connected and a
        // failing query has to be undone by Disconnect.
        BtnConnect->setText(QStringLiteral("Disconnect"));
        SetLabelColor(TxtConnect, kGreen);
        try {
            SetStatus(QStringLiteral("Getting serial number..."));
            PRxxx::PRxxx_GetSerial();
            SetStatus(QStringLiteral("Getting instrument name..."));
            PRxxx::PRxxx_GetInstrName();
            SetStatus(QStringLiteral("Getting accessory list..."));
            PRxxx::PRxxx_GetAccessories();
            SetStatus(QStringLiteral("Getting directory..."));
            std::vector<std::pair<std::string, std::string>> rows;
            PRxxx::PRxxx_GetDirectory(rows);
            for (const auto& [name, count] : rows) {
                // Rows are added at the end, in the order the instrument gave; the list is empty
                // here because Disconnect clears it.
                const int row = LstDirectory->rowCount();
                LstDirectory->insertRow(row);
                LstDirectory->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(name)));
                LstDirectory->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(count)));
            }
            SetStatus(QStringLiteral("Connected to ") + QString::fromStdString(PRxxx::prserial));
        } catch (const SerialReplyError& e) {
            failure = e.what();
        }
    }
    // Handled only after the scope above has ended: Disconnect does nothing while busy_ is set, so
    // called from the catch it would leave the port open.
    if (!failure.empty()) {
        // An instrument that stopped answering is disconnected again.
        platform().MsgBox(failure);
        Disconnect();
    }
    // Carries out a close that closeEvent turned away during the exchange; with busy_ cleared it
    // is now accepted.
    if (closePending_)
        close();
}

void WinImportPRxxx::Disconnect()
{
    if (busy_)
        return;
    // A failure to close is dropped, since the window returns to its unconnected state either way.
    try {
        PRxxx::PRxxx_Close();
    } catch (const SerialReplyError&) {
    }
    SetLabelColor(TxtConnect, kRed);
    TxtConnect->setText(QStringLiteral("No PR-xxx connected"));
    BtnConnect->setText(QStringLiteral("Connect"));
    // Connecting again needs a new choice of port, as the index is cleared next.
    BtnConnect->setEnabled(false);
    PopPort->setCurrentIndex(-1);
    LstDirectory->setRowCount(0);
    BtnImport->setEnabled(false);
}

void WinImportPRxxx::LstDirectory_Change()
{
    // A running import keeps the button off whatever is selected.
    BtnImport->setEnabled(!busy_ && !LstDirectory->selectionModel()->selectedRows().isEmpty());
    BtnImport->repaint();
}

void WinImportPRxxx::closeEvent(QCloseEvent* event)
{
    // An exchange with the instrument finishes first; the window closes after it.
    if (busy_) {
        // Only noted here; the handler that holds busy_ reads it once its exchange is over.
        closePending_ = true;
        event->ignore();
        return;
    }
    Disconnect();
    AppWindow::closeEvent(event);
}

void WinImportPRxxx::BtnImport_Action()
{
    if (busy_)
        return;
    {
        ScopedFlag running(busy_);
        BtnImport->setEnabled(false);
        // The type is asked for again in each import, at the first lens measurement.
        typeunknown = true;
        std::vector<int> rows;
        for (const QModelIndex& index : LstDirectory->selectionModel()->selectedRows())
            rows.push_back(index.row());
        // Files are imported from the top of the list down, in whatever order the rows were
        // selected.
        std::sort(rows.begin(), rows.end());
        PrgImportFile->setRange(0, static_cast<int>(rows.size()));
        PrgImportFile->setValue(0);
        PrgImportFile->show();
        // Counts from 1, so the bar shows the file in work as reached: with 4 files it stands at 1
        // of 4 during the first. Skipped files count too.
        int position = 1;
        for (int row : rows) {
            const std::string name = LstDirectory->item(row, 0)->text().toStdString();
            const int64_t count = TruncateToInt64(Val(LstDirectory->item(row, 1)->text().toStdString()));
            const QString title = QString::fromStdString(PRxxxImport::StoredTitle(name));
            bool open = false;
            // The windows are looked through anew for each row, so one opened earlier in this same
            // run is seen as well. Case is ignored, so "TILE" matches an open "Tile".
            for (QWidget* w : AllApplicationWindows())
                open = open || WindowName(w).compare(title, Qt::CaseInsensitive) == 0;
            if (open) {
                platform().MsgBox("This file has already been opened.");
            } else {
                PrgImportFile->setValue(position);
                TxtImportFile->setText(QStringLiteral("Importing file ") + QString::fromStdString(name));
                ShowProgress(TxtImportFile);
                if (!ImportFile(name, count))
                    break;
            }
            ++position;
        }
        TxtImportSpectrum->clear();
        TxtImportFile->clear();
        PrgImportSpectrum->hide();
        PrgImportFile->hide();
        repaint();
    }
    // Must come after busy_ is cleared, since it keeps the button off while an import runs; the
    // selection then decides whether another import can start.
    LstDirectory_Change();
    if (closePending_)
        close();
}

// Imports one stored file into a new collection window. False means the instrument stopped
// answering, which ends the whole run. A refused file or a failed measurement gives true, and the
// next file is tried.
bool WinImportPRxxx::ImportFile(const std::string& name, int64_t count)
{
    std::string reply;
    try {
        reply = PRxxx::PRxxx_Exchange("D412," + name, PRxxx::kStoredLimit);
    } catch (const SerialReplyError& e) {
        platform().MsgBox(e.what());
        return false;
    }
    std::vector<std::string> lines;
    if (!PRxxxImport::StoredFileLines(reply, lines))
        return true; // the instrument refused the file
    // Only measurements the instrument listed can be asked for.
    count = std::clamp<int64_t>(count, 0, static_cast<int64_t>(lines.size()));

    FileRun run;
    run.Name = name;
    // The window can be closed while its import is going on. The QPointer turns null when the
    // window is deleted, so the checks below never touch one that is gone.
    QPointer<WinCollection> collection = NewCollectionWindow(QString::fromStdString(PRxxxImport::StoredTitle(name)));
    run.Collection = collection;
    PrgImportSpectrum->setRange(0, static_cast<int>(count + 1));
    PrgImportSpectrum->setValue(0);
    PrgImportSpectrum->show();
    ShowProgress(this);

    std::string failure;
    bool answering = true;
    // The first failure ends the file. Measurements count from 1 as the instrument is asked for
    // them, while `lines` counts from 0, hence i - 1. What was added before the failure stays in
    // the collection.
    for (int64_t i = 1; i <= count && failure.empty(); ++i) {
        try {
            if (!ImportMeasurement(run, i, lines[static_cast<std::size_t>(i - 1)], failure) && failure.empty())
                failure = "The import was stopped.";
        } catch (const SerialReplyError& e) {
            failure = e.what();
            answering = false;
        }
    }
    // The next file asks for its own type, as the answer holds for one file only.
    typeunknown = true;

    const std::string title = PRxxxImport::StoredTitle(name);
    if (!failure.empty())
        platform().MsgBox(failure + "\n" + std::to_string(run.Added) +
                          (run.Added == 1 ? " specimen of " + title + " was" : " specimens of " + title + " were") +
                          " imported before it.");
    else if (run.Added == 0)
        platform().MsgBox("The stored file " + title + " holds no specimen to import.");
    // A collection that received nothing is closed again. This covers a relative file with a
    // single measurement: that one is the reference, so nothing is added.
    if (collection && run.Added == 0)
        CloseCollectionWindow(collection);
    return answering;
}

// Reads measurement `i` and either keeps it as the file's reference or adds it to the collection;
// both give true. False comes with the reason in `message` and ends the file. A SerialReplyError
// passes through to ImportFile, which then ends the run.
bool WinImportPRxxx::ImportMeasurement(FileRun& run, int64_t i, const std::string& line, std::string& message)
{
    PrgImportSpectrum->setValue(static_cast<int>(i));
    TxtImportSpectrum->setText(QStringLiteral("Importing specimen %1").arg(i));
    TxtImportSpectrum->repaint();
    ShowProgress(this);

    const PRxxxImport::MeasurementLine measurement = PRxxxImport::SplitMeasurementLine(line);
    const std::string reply = PRxxx::PRxxx_Exchange("R5," + measurement.Id + "," + run.Name, PRxxx::kStoredLimit);
    PRxxx::Reading reading;
    if (!PRxxx::ParseReading(reply, reading, message))
        return false;
    // The reply could be parsed, yet the instrument reports an error of its own in it; the user
    // gets its text.
    if (reading.Status != 0) {
        message = "Error: " + PRxxx::ErrorText(reading.Status);
        return false;
    }
    // Taken from the first parse, before a relative reading is parsed a second time below.
    PRxxx::prnminc = reading.Increment;
    PRxxx::prnpts = reading.Points;

    const std::string accessory = PRxxx::AccessoryName(reading.Accessory);
    const bool lens = PRxxxImport::IsLens(accessory);
    // Stays 0 for anything measured without a lens; only a lens leaves the type to the user.
    int64_t type = 0;
    if (lens) {
        if (typeunknown) {
            // Closing the chooser without an answer ends this file's import.
            if (!WinPRxxxType::Ask()) {
                message = "No specimen type was chosen for " + PRxxxImport::StoredTitle(run.Name) + ".";
                return false;
            }
            typeunknown = false;
        }
        // The chooser's answer is kept in prtype, so the file's later lens measurements use it
        // without asking.
        type = PRxxx::prtype;
    }
    // Only lens measurements are relative: a light file after a reflective one is read as it is.
    const bool relative = lens && (type == SpectrumType::Reflective || type == SpectrumType::Transmissive);
    // A relative reading is divided on the 1 nm grid, which ends at 780 nm.
    if (relative && !PRxxx::ParseReading(reply, reading, message, true))
        return false;

    std::shared_ptr<Specimen> s = PRxxxImport::StoredSpecimen(reading, measurement, type, lens, PRxxx::prname,
                                                               PRxxx::prserial);
    // The first measurement of a relative file is not added to the collection and not counted.
    // With 5 measurements, 4 specimens arrive.
    if (relative && i == 1) {
        // The file's own reference: the white tile (through the white
        // reference when one is loaded) or the light source. It divides only
        // this file's later measurements.
        const InstrumentSession& state = *appInstrumentSession();
        if (state.PR_RefSpecDefined && state.PR_RefSpecimen) {
            const Spectrum1nm::Values white = state.PR_RefSpecimen->Data1nm.Read();
            // Corrects the tile's reading for the white reference's own values. A reading of 90
            // over a white of 0.9 gives 100, and a later sample reading 50 then comes out as 0.5.
            PRxxxImport::DivideByReference(*s, white);
        }
        // Comes after the division, because later measurements are divided by this specimen's 1 nm
        // data.
        s->Init1nmData();
        run.Reference = s;
        return true;
    }
    if (relative) {
        // Happens when the first measurement was made without a lens and a later one with it: the
        // first was then added as light, and no reference was kept.
        if (!run.Reference) {
            message = "** Error ** Measurement " + measurement.Id + " of " + PRxxxImport::StoredTitle(run.Name) +
                      " has no reference measurement before it.";
            return false;
        }
        const Spectrum1nm::Values reference = run.Reference->Data1nm.Read();
        PRxxxImport::DivideByReference(*s, reference);
    }
    // Checked right before its use, since the chooser and the exchange above leave time for the
    // window to go away.
    if (!run.Collection) {
        message = "The collection window of " + PRxxxImport::StoredTitle(run.Name) + " was closed.";
        return false;
    }
    run.Collection->Session().AddSpecimen(s);
    // Counts only what reached the collection; ImportFile words its message by it and closes the
    // window when it is still 0.
    ++run.Added;
    return true;
}
