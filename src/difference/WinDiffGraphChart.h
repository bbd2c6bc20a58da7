#pragma once
// "Chart Differences": a reflective chart's patches, each filled with the
// colour of the zone its reference/test pair's difference falls in. One
// window; the Difference window's "Show Chart" opens it.
#include "common/Color.h"
#include "difference/DiffChartMap.h"
#include "ui/AppWindow.h"

#include <QImage>

#include <array>
#include <functional>
#include <string>
#include <vector>

class ColorRectangle;
struct MenuItemData;
class QFrame;
class QLabel;
class QLineEdit;
class QPaintDevice;
class QPainter;
class QPushButton;
class QWidget;

class WinDiffGraphChart : public AppWindow {
    Q_OBJECT
public:
    // The one window, created, opened and shown on first use.
    static WinDiffGraphChart* Instance();
    static WinDiffGraphChart* Existing();

    // --- Controls, in creation order ---
    QWidget* CanGraph = nullptr;
    QPushButton* BtnOpenChart = nullptr;
    ColorRectangle* RctGridBack11 = nullptr;
    ColorRectangle* RctSurround = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* Separator1 = nullptr;
    QLabel* StaticText1811 = nullptr;
    std::array<QLineEdit*, 4> FldZone{};
    QFrame* Separator2 = nullptr;
    QLabel* Label2 = nullptr;
    std::array<ColorRectangle*, 5> Rectangle{};
    QLabel *Label3 = nullptr, *Label4 = nullptr;
    QLabel* LblChartFileName = nullptr;

    // --- State ---
    std::string PrintSettings;
    QImage Pic;
    double OnePoint = 0;
    bool GraphInitialized = false;
    std::vector<DiffChartMap::Patch> Patches;  // the current chart's patches
    std::vector<double> Delta;                 // one per patch; -1 for no value
    int64_t NPatches = 0;
    double Aspect_Ratio_W = 0, Aspect_Ratio_H = 0;
    int64_t Pic_Viewport_Xmax = 0, Pic_Viewport_Ymax = 0;
    DiffChartMap::Transforms Transforms;
    Color BackGndColor{0, 0, 0};
    bool Printing = false;
    std::array<double, 4> DiffZoneValues{};
    double ChartSizeH = 0, ChartSizeV = 0;

    // Where a print goes; the platform's printer when unset (tests set it).
    std::function<QPaintDevice*()> PrintTarget;

    // --- Handlers ---
    void BtnOpenChart_Action();
    bool RctSurround_MouseDown(int x, int y);
    void FldZone_LostFocus(int k);

    // --- Operations ---
    void Initialize_Graphics();
    void DrawPatches();
    void EraseGraph();
    void DrawGraph(QPainter& g, int targetWidth, int targetHeight);
    void AddPatches(const std::vector<DiffChartMap::Patch>& source);
    void Set_Chart(double width, double height);
    void Report_Error(int64_t code);
    void ChartOpen();
    // Reads a chart file into the map, as ChartOpen does after its dialog.
    void ReadChartFile(const std::string& path);

    // --- Window and menus ---
    void Event_Open();
    void Event_Close();
    QSize Event_Resizing(int width, int height) const;
    Q_INVOKABLE void Event_EnableMenuItems();
    Q_INVOKABLE bool _FilePrint_Action();
    Q_INVOKABLE bool _FilePageSetup_Action();
    Q_INVOKABLE bool _FileSaveGraph_Action();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    WinDiffGraphChart();
    void Layout();
    void CreateControls();
    void ShowZone(int k);
};
