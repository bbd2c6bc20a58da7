#pragma once
// The "Calculate" window: four operand lists of specimens, the operation
// menus between them, a value field and the Calculate and clear buttons. The
// operations themselves are the core's (CalculatorOperations.h); the window
// gathers the operands, checks the choice and adds the results to the
// current collection.
#include "ui/AppWindow.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CustomListBoxCalculate;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Specimen;
struct MenuItemData;

namespace Calculator {
struct Plan;
}

class WinCalculate : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinCalculate* Instance();

    int64_t num_operands = 0;  // operand lists of the last Calculate
    std::vector<std::shared_ptr<Specimen>> speclist1, speclist2, speclist3, speclist4;
    int64_t SelectedList = 0;  // the operand list that last had the focus (1 to 4)

    // --- Controls, in creation order ---
    QComboBox* PopOp1 = nullptr;
    QComboBox* PopNorm = nullptr;
    QLineEdit* FldVal1 = nullptr;
    QLineEdit* FldVal2 = nullptr;
    QComboBox* PopOp2 = nullptr;
    QComboBox* PopOp3 = nullptr;
    QPushButton* BtnCalculate = nullptr;
    QLabel* LblVal1 = nullptr;
    QLabel* LblVal2 = nullptr;
    QGroupBox* Grp1 = nullptr;
    CustomListBoxCalculate* Lst1 = nullptr;
    QGroupBox* Grp2 = nullptr;
    CustomListBoxCalculate* Lst2 = nullptr;
    QGroupBox* Grp3 = nullptr;
    CustomListBoxCalculate* Lst3 = nullptr;
    QGroupBox* Grp4 = nullptr;
    CustomListBoxCalculate* Lst4 = nullptr;
    QPushButton* BtnClearAll = nullptr;
    QLabel* LblOp1 = nullptr;
    QLabel* LblOp2 = nullptr;
    QLabel* LblOp3 = nullptr;
    QPushButton* BtnClearList1 = nullptr;
    QPushButton* BtnClearList2 = nullptr;
    QPushButton* BtnClearList3 = nullptr;
    QPushButton* BtnClearList4 = nullptr;

    // --- Menu items of the shared menu bar used here ---
    MenuItemData* EditCopy() const;
    MenuItemData* EditPaste() const;
    Q_INVOKABLE void Event_EnableMenuItems();
    // Copy and Paste act on the list that last had the focus. Copy with no
    // row selected leaves the clipboard as it was.
    Q_INVOKABLE bool _EditCopy_Action();
    Q_INVOKABLE bool _EditPaste_Action();

    // --- Control handlers ---
    void PopOp1_Change();
    void PopNorm_Change();
    void PopOp2_Change();
    void PopOp3_Change();
    void BtnCalculate_Action();
    void Lst1_Open();
    void Lst2_Open();
    void Lst3_Open();
    void Lst4_Open();
    void Lst1_GotFocus() { SelectedList = 1; }
    void Lst2_GotFocus() { SelectedList = 2; }
    void Lst3_GotFocus() { SelectedList = 3; }
    void Lst4_GotFocus() { SelectedList = 4; }
    void Lst1_DropObject(const QString& text) { DropOn(1, text); }
    void Lst2_DropObject(const QString& text) { DropOn(2, text); }
    void Lst3_DropObject(const QString& text) { DropOn(3, text); }
    void Lst4_DropObject(const QString& text) { DropOn(4, text); }
    void BtnClearAll_Action();
    void BtnClearList1_Action();
    void BtnClearList2_Action();
    void BtnClearList3_Action();
    void BtnClearList4_Action();

    // --- The operations: each true when its results were all added ---
    bool Calculate1Spectra();
    bool Calculate2Spectra() { return CalculateArithmetic(2); }
    bool Calculate3Spectra() { return CalculateArithmetic(3); }
    bool Calculate4Spectra() { return CalculateArithmetic(4); }

    // --- Clipboard ---
    // Specimen clipboard text of the selected row of the list that last had the focus.
    QString ProcessCopyString();
    QString ProcessCopyList1() { return CopyList(1); }
    QString ProcessCopyList2() { return CopyList(2); }
    QString ProcessCopyList3() { return CopyList(3); }
    QString ProcessCopyList4() { return CopyList(4); }
    // Appends the specimens of specimen clipboard text to that list.
    void ProcessPasteString(std::string_view text);
    // A paste the memory cannot hold is refused with this window's message.
    void PasteTooLarge();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WinCalculate();
    void CreateControls();

    // List n's array and list box (n 1 to 4).
    std::vector<std::shared_ptr<Specimen>>& Operands(int n);
    CustomListBoxCalculate* List(int n) const;
    // The number (1 to 4) of an operand list box, 0 for any other object.
    int ListNumber(const QObject* o) const;

    void DropOn(int n, const QString& text);
    // Appends specimens to list n with their rows (a drop shows its
    // progress), then shows the operation controls that follow it and
    // enables the buttons.
    void AppendOperands(int n, const std::vector<std::shared_ptr<Specimen>>& specimens, bool pasted);
    QString CopyList(int n);
    // Empties lists `from` to 4.
    void EmptyLists(int from);

    bool CalculateArithmetic(int lists);
    // Adds a plan's results to the current collection, or to a new one when
    // none is open; true when every result was added.
    bool RunPlan(const Calculator::Plan& plan);
};
