#pragma once
// The "Import PR-xxx" window: connects to a Photo Research instrument, lists
// the measurement files stored in it and imports each selected file into a
// new collection window.
#include "ui/AppWindow.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class Specimen;
class WinCollection;

class WinImportPRxxx : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created (and opened) on first use.
    static WinImportPRxxx* Instance();
    static WinImportPRxxx* Existing();

    QGroupBox* GrpConnection = nullptr;
    QLabel* TxtPort = nullptr;
    QPushButton* BtnConnect = nullptr;
    QComboBox* PopPort = nullptr;
    QLabel* TxtConnect = nullptr;
    QGroupBox* GrpConnection1 = nullptr;
    QTableWidget* LstDirectory = nullptr;
    QPushButton* BtnImport = nullptr;
    QProgressBar* PrgImportSpectrum = nullptr;
    QProgressBar* PrgImportFile = nullptr;
    QLabel* TxtImportFile = nullptr;
    QLabel* TxtImportSpectrum = nullptr;

    // True while the specimen type of the file being imported is still to be asked.
    bool typeunknown = false;

    virtual void Event_Open();
    virtual void BtnConnect_Action();
    virtual void PopPort_Change();
    virtual void LstDirectory_Change();
    virtual void BtnImport_Action();

    // True while a connection sequence or an import talks to the instrument.
    bool Busy() const { return busy_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    WinImportPRxxx();
    void CreateControls();
    void SetStatus(const QString& text);
    void Disconnect();

    // One stored file into a new collection window; false when the
    // instrument stopped answering and the import has to end.
    bool ImportFile(const std::string& name, int64_t count);
    // What one file's measurements made so far.
    struct FileRun {
        std::string Name;
        QPointer<WinCollection> Collection;
        std::shared_ptr<Specimen> Reference; // the first measurement of a relative file
        int64_t Added = 0;
    };
    // One stored measurement; false with `message` set when the file's import ends here.
    bool ImportMeasurement(FileRun& run, int64_t i, const std::string& line, std::string& message);

    bool busy_ = false;
    bool closePending_ = false;
};
