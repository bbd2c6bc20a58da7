#pragma once
// The plotting, colour-patch, colour-swatch and arrow controls that the
// collection window places. They carry the settings the window gives them;
// the drawing of data belongs to the graph control proper.
#include "common/Color.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QPixmap;
class Specimen;

namespace CollectionWidgets {

class Graph2D : public QWidget {
    Q_OBJECT
public:
    explicit Graph2D(QWidget* parent = nullptr);

    Color BackgroundColor{255, 255, 255};
    bool HasBackgroundColor = false;
    bool EraseBackground = true;
    bool Transparent = true;
    bool AllowFocus = true;
    bool AllowFocusRing = false;
    bool AllowTabs = true;
    Color AxesColor{192, 192, 192};
    Color GridLineColor{224, 224, 224};
    Color ScaleLineRectColor{0, 0, 0};
    Color ScaleLineRectFillColor{255, 255, 255};
    Color TickMarkLabelColor{0, 0, 0};
    Color TitleColor{0, 0, 0};
    bool ShowAxes = true;
    bool ShowGridH = false;
    bool ShowGridV = false;
    bool ShowLegend = false;
    bool ShowBackgroundImage = false;
    bool ShowMagnification = true;
    bool ShowScaleLabelH = true;
    bool ShowScaleLabelV = true;
    bool ShowTickMarkLabelsH = true;
    bool ShowTickMarkLabelsV = true;
    bool DisplayLabel = false;
    bool MagEnabledH = true;
    bool MagEnabLEDV = true;
    double MagH = 1.0;
    double MagV = 1.0;
    int MagnificationIndex = 0;
    double OnePoint = 5.0;
    double PageResolution = 360.0;
    int PageSize = 0;
    int PageOrientation = 0;
    int PageUnits = 0;
    double PointsToInches = 0;
    double PointsToCentimeters = 0;
    std::string TitleFont = "SmallSystem";
    std::string ScaleLabelFont = "SmallSystem";
    std::string TickMarkLabelFont = "SmallSystem";
    bool TitleFontBold = false;
    bool ScaleLabelBold = false;
    std::string TickMarkLabelFormatH = "-0.0";
    std::string TickMarkLabelFormatV = "-0.0";
    std::string TitleText;
    std::string ScaleLabelH;
    std::string ScaleLabelV;
    std::string HScaleType;
    std::string VScaleType;
    bool NeedsRedrawing = false;
    bool HasFocus = false;
    bool printing = false;
    int OffscreenWidth = 0;
    int OffscreenHeight = 0;
    const QPixmap* BackgroundImage = nullptr;

    // Settings kept for the graph's page geometry.
    std::vector<double> Magnifications;
    double DataLeft = 0, DataTop = 0, DataWidth = 0, DataHeight = 0;
    double DataRectSpacing = 0, TitleSpacing = 0, ScaleLabelSpacingH = 0, ScaleLabelSpacingV = 0;
    double TitleFontSize = 0, ScaleLabelFontSize = 0, TickMarkLabelFontSize = 0;
    double ScaleLimitHMin = 0, ScaleLimitHMax = 0, ScaleLimitVMin = 0, ScaleLimitVMax = 0;
    double HMin = 0, HMax = 0, HMajor = 0, HMinor = 0;
    double VMin = 0, VMax = 0, VMajor = 0, VMinor = 0;
    double PickToleranceH = 0, PickToleranceV = 0;

    void Initialize();
    void SetMagnifications(const std::vector<double>& mags, int defaultIndex);
    void ResetMagnification();
    void SetDataRectangle(double left, double top, double width, double height);
    void SetDataRectSpacing(double v);
    void SetTitleSpacing(double v);
    void SetScaleLabelSpacingH(double v);
    void SetScaleLabelSpacingV(double v);
    void SetTitleFontSize(double v);
    void SetScaleLabelFontSize(double v);
    void SetTickMarkLabelFontSize(double v);
    void SetScaleLimitsH(double min, double max);
    void SetScaleLimitsV(double min, double max);
    void SetScaleH(const std::string& type, double min, double max, double major, double minor);
    void SetScaleV(const std::string& type, double min, double max, double major, double minor);
    void SetPickTolerance(double h, double v);
    virtual void SaveGraph();
    virtual void PrintGraph();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class ColorPatch : public QWidget {
    Q_OBJECT
public:
    explicit ColorPatch(QWidget* parent = nullptr);

    std::shared_ptr<Specimen> RefSpecimen;
    std::shared_ptr<Specimen> TestSpecimen;
    int NumColorsToShow = 0;
    bool ShowIdentifiers = true;
    bool NeedsRedrawing = false;
    Color BackgroundColor{255, 255, 255};
    bool HasBackgroundColor = false;
    bool EraseBackground = true;
    bool Transparent = true;
    bool AllowFocus = false;
    bool AllowFocusRing = false;
    bool AllowTabs = false;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A filled rectangle with a 1-point border.
class ColorRect : public QWidget {
    Q_OBJECT
public:
    explicit ColorRect(QWidget* parent = nullptr) : QWidget(parent) {}
    Color FillColor{255, 255, 255};
    Color BorderColor{0, 0, 0};
    void SetFillColor(Color c)
    {
        FillColor = c;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A 40 by 20 colour swatch: a grey frame around the inner rectangle that
// holds the colour shown.
class ColorSelector : public QWidget {
    Q_OBJECT
public:
    explicit ColorSelector(QWidget* parent = nullptr);
    ColorRect* Rectangle1() const { return rect1_; }
    ColorRect* RctColor() const { return rct_; }

signals:
    // A press at (x, y) in the selector's coordinates.
    void MouseDown(int x, int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ColorRect* rect1_ = nullptr;
    ColorRect* rct_ = nullptr;
};

// Two small arrow buttons, up above down; takes no keyboard focus.
class UpDownArrows : public QWidget {
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget* parent = nullptr);

signals:
    void Up();
    void Down();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace CollectionWidgets
