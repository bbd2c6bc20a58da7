#pragma once
// The "Lighting" window: light sources dropped from a collection, pasted or
// sent by the light measuring window are listed; the selected one is shown
// with its chromaticity, CIE 13.3 indices and six TM-30 graphs. File Export
// writes the CRI export file, File Create Report the TM-30 report as PDF.
// What is shown and written is made by the core (LightingDisplay, CriExport,
// LightSourcePaste, Tm30Report); the window places it.
#include "ui/AppWindow.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class Graph2D;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;
class CustomListBoxLighting;
class Specimen;

class WinLighting : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created (and opened) on first use.
    static WinLighting* Instance();
    // The instance when one exists, without creating it.
    static WinLighting* Existing();
    ~WinLighting() override;

    // --- State ---
    // The sources: row i of LstTestSrc is src_spec[i], the window's own copy.
    std::vector<std::shared_ptr<Specimen>> src_spec;
    bool EnableExportCRI = false;
    bool Updating = false;
    int64_t SelectedList = 1;
    // The collections' default illuminant when the window opened: pasted
    // sources are computed under it.
    std::vector<double> CurrentIlluminant = std::vector<double>(401, 0.0);

    // --- Controls, in build order ---
    QGroupBox* GroupBox3 = nullptr;
    QPushButton* PushButton1 = nullptr;
    CustomListBoxLighting* LstTestSrc = nullptr;
    Graph2D* GraphSource = nullptr;
    Graph2D* GraphCSF = nullptr;
    Graph2D* GraphCV = nullptr;
    Graph2D* GraphLCS = nullptr;
    Graph2D* GraphLHS = nullptr;
    Graph2D* GraphLCF = nullptr;
    QTextEdit* TxtNote = nullptr;
    QLabel* Label34 = nullptr;
    QLabel* Lblvprime = nullptr;
    QLabel* Label33 = nullptr;
    QLabel* Lbluprime = nullptr;
    QLabel* Label31 = nullptr;
    QLabel* Lbly = nullptr;
    QLabel* Label32 = nullptr;
    QLabel* Lblx = nullptr;
    QLabel* Label30 = nullptr;
    QFrame* Rectangle1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* LblCRIRa = nullptr;
    QLabel* LblCRIR114 = nullptr;
    QLabel* LblCRIR9 = nullptr;
    QLabel* LblCRIR12 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* LbLOOR = nullptr;

    // --- Sources ---
    // Appends a copy of the specimen as the last row, selects and shows it.
    void Src_Add_Specimen(const Specimen& s);
    void LstTestSrc_Open();
    void LstTestSrc_GotFocus();
    void LstTestSrc_Change();
    // Light sources (types 0 and 5) of the front collection that the drag text names.
    void LstTestSrc_DropObject(const QString& text);
    void PushButton1_Action();
    // The selected row; -1 when none.
    int SelectedRow() const;

    // --- Display ---
    void SelectTest(int64_t index);

    // --- Clipboard ---
    QString ProcessCopyString();
    QString ProcessCopyListCRI();
    QString ProcessCopyListTest();
    // Adds the emissive-light records of specimen clipboard text; an unsound
    // text shows its message and adds nothing.
    void ProcessPasteString(std::string_view text);
    // A paste the memory cannot hold is refused with this window's message.
    void PasteTooLarge();

    // --- Window and menus ---
    void Event_Open();
    void Event_Activate();
    Q_INVOKABLE void Event_EnableMenuItems();
    Q_INVOKABLE bool _FileExport_Action();
    Q_INVOKABLE bool _FileCreateReport_Action();
    void ExportCRI(bool withSamples);
    void CreateTM30ReportPDF();

    // The six graphs in the report's order: Source, CV, LCS, LHS, LCF, CSF.
    std::vector<Graph2D*> ReportGraphs() const;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WinLighting();
    void Layout();
    void CreateControls();
};
