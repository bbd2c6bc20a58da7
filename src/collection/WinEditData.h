#pragma once
// The "Data Editor" window: types in a new spectrum, or edits a copy of a
// collection's specimen, and adds the result to the current collection as a
// further specimen. There is at most one; it is not modal.
#include "ui/AppWindow.h"
#include "ui/LongTextFields.h"

#include <Qt>

#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class Specimen;
class WinCollection;

class WinEditData : public AppWindow {
    Q_OBJECT
public:
    // The one window, created (and set up by Event_Open) on first use; the
    // caller shows it.
    static WinEditData* Instance();
    // The window when it exists, else null.
    static WinEditData* Existing();

    // The collection window's "+" button: shows the editor set up for a new
    // specimen.
    static void OpenForNewSpecimen();
    // A double-click in a collection list: shows the editor with a copy of the
    // specimen of the first selected row. With no row selected (a click on the
    // empty part of the list) nothing happens and the result is false.
    static bool OpenForSelectedRow(WinCollection& collection);

    // The working specimen. Done hands a copy of it to the collection.
    std::shared_ptr<Specimen> SpecimenToEdit;
    // The scale of the listed values: 0 for "0-1", 1 for "0-100".
    int64_t DataRange = 0;

    // --- Controls ---
    QTableWidget* LstData = nullptr;  // column 0 the wavelength, column 1 the value
    QLabel* LblStart = nullptr;
    QLabel* LblEnd = nullptr;
    QLabel* LblInc = nullptr;
    QLineEdit* TxtNmStart = nullptr;
    QLineEdit* TxtNmEnd = nullptr;
    QLineEdit* TxtNmInc = nullptr;
    QComboBox* PopType = nullptr;
    QLabel* LblType = nullptr;
    QLabel* Label5 = nullptr;
    LineTextField* TxtId1 = nullptr;  // carries the mark of a long name
    QPushButton* BtnDone = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnEnter = nullptr;
    QLabel* LblDefaultValue = nullptr;
    QLineEdit* TxtDefaultValue = nullptr;
    QComboBox* PopDataRange = nullptr;
    QLabel* LblDataRange = nullptr;

    // --- Handlers ---
    // A key typed while a value is edited; `key` is a Qt key code. Tab,
    // Return and Down go to the next row (Shift: the previous one), Up to the
    // previous row, wrapping at both ends. True when the key was consumed.
    bool LstData_CellKeyDown(int row, int column, int key, bool shift);
    // A click on a cell: a value cell starts editing.
    void LstData_CellClick(int row, int column);
    void BtnDone_Action();
    void BtnCancel_Action();
    void BtnEnter_Action();
    void PopDataRange_Change();
    void Event_Open();

    // Set-up for a new specimen, and for the copy the caller has put into
    // SpecimenToEdit.
    void CreateNewSpecimen();
    void EditExistingSpecimen();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WinEditData();
    void Layout();
    void CreateControls();
    // Starts editing the value of a row; any value being edited is kept first.
    void EditValue(int row);
    // Keeps the text of a value being edited.
    void CommitEditing();
    void SetRangeControlsVisible(bool visible);
    void PlaceBottomControls();

    bool existing_ = false;  // set up for an existing specimen

    LongTextFields longTexts_;  // the name of a copy of a long-named specimen
};
