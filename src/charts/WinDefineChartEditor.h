#pragma once
// What the reflective and transmissive chart editors share: the form, the
// patch list, patch generation, the preview, saving, reading and the close
// prompts. The two differ only in the Surface column and a few places of the
// form.
#include "charts/ChartFile.h"
#include "ui/AppWindow.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

// A chart canvas: paints, and takes clicks, through its window's handlers.
class ChartCanvas : public QWidget {
    Q_OBJECT
public:
    using Paint = std::function<void(QPainter& g)>;
    // Returns true when the click was handled.
    using Click = std::function<bool(int x, int y)>;
    ChartCanvas(QWidget* parent, Paint paint, Click click = {});

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Paint paint_;
    Click click_;
};

// The steps every chart editor shares, whatever its form.
namespace ChartEditing {
// Asks for a file named after the chart and writes it atomically; true when
// written. An empty list asks nothing; a failed write shows the message.
bool SaveWithDialog(ChartFile::ChartType type, const ChartFile::ChartInfo& info,
                    const std::vector<ChartFile::Row>& rows);
// Asks for a chart file and reads it; false when cancelled, missing or
// refused (with the reader's message).
bool OpenWithDialog(ChartFile::ChartType type, ChartFile::ChartData& chart);
// Removes the selected rows from the bottom up, calling `removed` per row.
void RemoveSelectedRows(QTableWidget* list, const std::function<void()>& removed);

// What Done and the close check need of an editor.
struct Document {
    QWidget* Window = nullptr;
    std::function<bool()> Modified;
    std::function<bool()> Save;  // true when a file was written
    std::function<void()> Discard;
    std::function<int()> Rows;
};
void Done(const Document& d, const std::string& chartName);
// True keeps the window open.
bool CancelClose(const Document& d);
}  // namespace ChartEditing

class WinDefineChartEditor : public AppWindow {
    Q_OBJECT
public:
    // Editor state.
    bool ChartWidthDefined = false;
    bool ChartHeightDefined = false;
    std::string SeparatorString;
    bool ByRows = true;

    // Controls (the form's names).
    QGroupBox* GroupBox1 = nullptr;
    QTableWidget* LstPatches = nullptr;
    QPushButton* BtnAddPatches = nullptr;
    QPushButton* BtnDone = nullptr;
    QPushButton* BtnClearAll = nullptr;
    ChartCanvas* CanChart = nullptr;
    QTabWidget* TabLayout = nullptr;
    QLineEdit* FldRectNumH = nullptr;
    QLineEdit* FldRectNumV = nullptr;
    QLineEdit* FldRectSpaceH = nullptr;
    QLineEdit* FldRectSpaceV = nullptr;
    QLineEdit* FldRectP1ULX = nullptr;
    QLineEdit* FldRectP1ULY = nullptr;
    QLineEdit* FldRectSizeW = nullptr;
    QLineEdit* FldRectSizeH = nullptr;
    QLineEdit* FldArbLocY = nullptr;
    QLineEdit* FldArbSizeV = nullptr;
    QLineEdit* FldArbSizeH = nullptr;
    QLineEdit* FldArbLocX = nullptr;
    QLineEdit* FldId = nullptr;
    QLineEdit* FldIdRoot = nullptr;
    QComboBox* CmbSeparatorRG = nullptr;
    QLineEdit* FldIdNum = nullptr;
    QComboBox* PopNumDigits = nullptr;
    QLabel* TxtExampleId = nullptr;
    QToolButton* BvlByColumns = nullptr;
    QToolButton* BvlByRows = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLineEdit* FldChartName = nullptr;
    QPushButton* BtnOpen = nullptr;
    QLineEdit* FldManufacturer = nullptr;
    QLineEdit* FldMaterial = nullptr;
    QPlainTextEdit* FldDescribeUL = nullptr;
    QPlainTextEdit* FldDescribeUR = nullptr;
    QPlainTextEdit* FldDescribeLL = nullptr;
    QPlainTextEdit* FldDescribeLR = nullptr;
    QLineEdit* FldChartSizeH = nullptr;
    QLineEdit* FldChartSizeV = nullptr;
    QComboBox* PopUnits = nullptr;
    QComboBox* CmbSurface = nullptr;  // reflective editor only

    // Handlers.
    bool LstPatches_CellClick(int row, int column, int x, int y);
    bool LstPatches_CellKeyDown(int row, int column, const QString& key);
    bool LstPatches_KeyDown(const QString& key);
    void BtnAddPatches_Action();
    void BtnDone_Action();
    void BtnClearAll_Action();
    void CanChart_Paint(QPainter& g);
    void FldArbLocY_Open();
    void FldArbSizeV_Open();
    void FldArbSizeH_Open();
    void FldArbLocX_Open();
    void FldIdRoot_TextChange();
    void CmbSeparatorRG_Change();
    void FldIdNum_Open();
    void FldIdNum_TextChange();
    void PopNumDigits_Change();
    void BvlByColumns_Action();
    void BvlByRows_Action();
    void BtnOpen_Action();
    void FldChartSizeH_Open();
    void FldChartSizeH_LostFocus();
    void FldChartSizeV_Open();
    void FldChartSizeV_LostFocus();
    void Event_Open();
    // True keeps the window open.
    bool Event_CancelClose(bool appQuitting);

    // Own methods.
    void NamingChanged();
    // True when a file was written.
    bool ChartSave();
    void ChartOpen();
    void EraseChart();
    bool Modified() const { return modified_; }

    // Close Window closes this editor through its close check.
    Q_INVOKABLE bool _FileClose_Action();

protected:
    WinDefineChartEditor(ChartFile::ChartType type, const char* objectName, const char* title);
    void SetModified();
    void ResetModified();
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void MoveCellEditor(int row, int column);
    void AppendRow(const ChartFile::Row& cells);
    bool Reflective() const { return type_ == ChartFile::ChartType::Reflective; }
    // List columns of Left, Top, Width and Height.
    int FirstGeometryColumn() const { return Reflective() ? 2 : 1; }
    // The last column that a click or a key may open for editing.
    int LastEditableColumn() const { return Reflective() ? 1 : 0; }
    void SetDecimalMask(QLineEdit* field, int integerDigits, int decimals);
    void MarkChartInformationEdits();
    ChartEditing::Document AsDocument();

    ChartFile::ChartType type_;
    bool modified_ = false;
};
