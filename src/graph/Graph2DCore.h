#pragma once
// The state and drawing of the Graph2D plotting control, without any widget:
// page model, transforms and clipping, scales, ticks and labels, axes,
// legend, notes, data and regions, magnification, scrolling and picking.
// Graph2D (Graph2D.h) puts it on a canvas with two scroll bars; tests drive
// it directly through a recording painter.
//
// Units: page units are inches (centimetres on A4) from the lower-left corner
// of the usable page; picture pixels grow downwards from the top-left pixel
// of the offscreen picture; sizes and widths are points, turned into pixels
// with OnePoint.
#include "common/Color.h"
#include "graph/G2DGroup.h"
#include "graph/GraphDataDrawing.h"
#include "graph/GraphPainter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The kinds of scale; an axis keeps its kind as the lower-case word.
enum class ScaleKind { Linear, Log, Dot, Bar, Unknown };
ScaleKind ScaleKindOf(const std::string& word);

class Graph2DCore {
public:
    Graph2DCore();
    virtual ~Graph2DCore() = default;
    Graph2DCore(const Graph2DCore&) = delete;
    Graph2DCore& operator=(const Graph2DCore&) = delete;

    // --- Page and resolution ---
    int64_t PageSize = 0;        // 0 US Letter, 1 A4
    int64_t PageOrientation = 0; // 1 landscape
    int64_t PageUnits = 0;       // 0 inches, 1 centimetres
    double PageMaxWidth = 11, PageMaxHeight = 11;
    double PageMarginLeft = 1, PageMarginRight = 0.5, PageMarginTop = 0.5, PageMarginBottom = 0.5;
    double PageWidth = 0, PageHeight = 0;
    double PageResolution = 360;
    double PointsToInches = 0;
    double PointsToCentimeters = 0;
    double OnePoint = 5;

    // --- Offscreen picture (its pixels are held by the widget) ---
    bool OffscreenPictureExists = false;
    int64_t OffscreenPictureWidth = 0, OffscreenPictureHeight = 0; // size of the picture in use
    int64_t OffscreenWidth = 0, OffscreenHeight = 0;
    double OffscreenAspectRatioH = 0, OffscreenAspectRatioV = 0;
    // The canvas size the page was last bound to.
    double BoundCanvasWidth = -1, BoundCanvasHeight = -1;

    // --- Data rectangle and frame ---
    double DataRectX = 0, DataRectY = 0, DataRectWidth = 5.6, DataRectHeight = 3.4;
    double DataRectSpacing = 0.01388889;
    double ScaleLineRectH = 0, ScaleLineRectV = 0, ScaleLineRectWidth = 5.7, ScaleLineRectHeight = 3.5;
    double ScaleLineRectMidH = 0, ScaleLineRectMidV = 0;
    Color ScaleLineRectColor{0, 0, 0};
    Color ScaleLineRectFillColor{255, 255, 255};
    double ScaleLineRectLineSize = 5;

    // --- Title ---
    std::string TitleText;
    std::string TitleFont = "System";
    double TitleFontSize = 0;
    bool TitleFontBold = false;
    Color TitleColor{0, 0, 0};
    double TitleSpacing = 0;

    // --- Scale labels ---
    std::string ScaleLabelH, ScaleLabelV;
    std::string ScaleLabelFont = "System";
    double ScaleLabelFontSize = 10;
    bool ScaleLabelBold = false;
    double ScaleLabelSpacingH = 0, ScaleLabelSpacingV = 0;
    bool ShowScaleLabelH = true, ShowScaleLabelV = true;

    // --- Ticks, tick labels, grid, axes ---
    double TickMarkSizeMajor = 0.1, TickMarkSizeMinor = 0.05;
    std::string TickMarkLabelFont = "System";
    double TickMarkLabelFontSize = 9;
    Color TickMarkLabelColor{0, 0, 0};
    std::string TickMarkLabelFormatH = "-0.0", TickMarkLabelFormatV = "-0.0";
    bool ShowTickMarkLabelsH = true, ShowTickMarkLabelsV = true;
    bool ShowGridH = false, ShowGridV = false;
    Color GridLineColor{192, 192, 192};
    bool ShowAxes = true;
    Color AxesColor{192, 192, 192};

    // --- Scales ---
    std::string ScaleTypeH = "linear", ScaleTypeV = "linear";
    std::string HScaleType, VScaleType;
    double ScaleMinH = 0, ScaleMaxH = 0, ScaleMinV = 0, ScaleMaxV = 0;
    double ScaleDivMajorH = 0, ScaleDivMajorV = 0;
    double ScaleDivMinorH = 1, ScaleDivMinorV = 0;
    double ScaleRangeH = 0, ScaleRangeV = 0, ScaleRangeH2 = 0, ScaleRangeV2 = 0;
    double ScaleLimitMinH = 0, ScaleLimitMaxH = 0, ScaleLimitMinV = 0, ScaleLimitMaxV = 0;
    std::string DefaultScaleTypeH, DefaultScaleTypeV;
    double DefaultScaleMinH = 0, DefaultScaleMaxH = 0, DefaultScaleRangeH = 0;
    double DefaultScaleDivMajorH = 0, DefaultScaleDivMinorH = 0;
    double DefaultScaleMinV = 0, DefaultScaleMaxV = 0, DefaultScaleRangeV = 0;
    double DefaultScaleDivMajorV = 0, DefaultScaleDivMinorV = 0;

    // --- Transforms: element 0 the page, element 1 the data window ---
    std::vector<double> WindowMinH, WindowMaxH, WindowMinV, WindowMaxV;
    std::vector<double> ViewportMinH, ViewportMaxH, ViewportMinV, ViewportMaxV;

    // --- Magnification, scrolling, picking ---
    std::vector<double> Magnifications;
    int64_t MagnificationIndex = 0, MagDefaultIndex = 0, MagIndexH = 0, MagIndexV = 0;
    double MagH = 1, MagV = 1;
    bool MagEnabledH = false;
    bool MagEnabLEDV = false; // spelled so by the windows that set it
    bool ShowMagnification = true;
    double ScrollPosH = 0, ScrollPosV = 0, ScrollMinH = 0, ScrollMaxH = 0, ScrollMinV = 0, ScrollMaxV = 0;
    double WorldRangeH = 0, WorldRangeV = 0;
    double PickToleranceH = 0, PickToleranceV = 0;
    bool DisplayLabel = false;
    std::string LabelText;
    double LabelX = 0, LabelY = 0;
    bool HasFocus = false;

    // The two scroll bars: range 0 to 10000, shown only while there is
    // something to scroll.
    static constexpr int ScrollBarMinimum = 0;
    static constexpr int ScrollBarMaximum = 10000;
    int ScrHValue = 5000, ScrVValue = 5000;
    bool ScrHVisible = false, ScrVVisible = false;

    // --- Drawing state and switches ---
    bool NeedsRedrawing = false;
    bool GraphNotEmpty = false;
    bool printing = false;
    bool ShowLegend = false;
    bool ShowBackgroundImage = false;
    // Size of BackgroundImage in pixels; 0 when there is none (the widget holds the pixels).
    int BackgroundImageWidth = 0, BackgroundImageHeight = 0;

    // --- Data lists ---
    // Shared with the pictures drawn from it (copied before a write).
    G2DGroupList DataGroups;
    std::vector<G2DGroup> Regions;
    std::vector<G2DGroup> Notes;

    // --- Set-up ---
    virtual void Initialize();
    virtual void BindPageAttributes();
    virtual void MakeOffscreen();
    virtual void SetPageMargins(double left, double right, double top, double bottom);
    virtual void SelectPageSize(int64_t size, int64_t orientation);
    virtual void SetPageResolution(double resolution);
    virtual void SetDataRectangle(double x, double y, double width, double height);
    virtual void SetTitleFontSize(double v);
    virtual void SetTitleSpacing(double v);
    virtual void SetDataRectSpacing(double v);
    virtual void SetScaleLabelFontSize(double v);
    virtual void SetScaleLabelSpacingH(double v);
    virtual void SetScaleLabelSpacingV(double v);
    virtual void SetTickMarkSizeMajor(double v);
    virtual void SetTickMarkSizeMinor(double v);
    virtual void SetTickMarkLabelFontSize(double v);

    // --- Mapping and clipping ---
    virtual void DefineWindow(int64_t n, double minH, double maxH, double minV, double maxV);
    virtual void DefineViewport(int64_t n, double minH, double maxH, double minV, double maxV);
    virtual void TransformCoordinates(int64_t n, double x, double y, double& px, double& py);
    virtual void WindowToViewport2D(double x, double y, double wMinH, double wMaxH, double wMinV, double wMaxV,
                                    double vMinH, double vMaxH, double vMinV, double vMaxV, double& vx, double& vy);
    virtual void ViewportToWindow2D(double x, double y, double wMinH, double wMaxH, double wMinV, double wMaxV,
                                    double vMinH, double vMaxH, double vMinV, double vMaxV, double& wx, double& wy);
    virtual void MapWnToVp1D(double x, double wMin, double wMax, double vMin, double vMax, double& v);
    virtual bool ClipPoint2D(double x, double y, double minH, double maxH, double minV, double maxV);
    virtual bool ClipLine2D(double x1, double y1, double x2, double y2, double minH, double maxH, double minV,
                            double maxV, double& cx1, double& cy1, double& cx2, double& cy2);

    // --- Scales ---
    virtual void SetScaleH(const std::string& type, double minimum, double maximum, double major, double minor);
    virtual void SetScaleV(const std::string& type, double minimum, double maximum, double major, double minor);
    virtual void SetScaleLimitsH(double lower, double upper);
    virtual void SetScaleLimitsV(double lower, double upper);

    // --- Data lists ---
    // False when memory runs out part-way; the window then says so.
    virtual bool AddGroup(const G2DGroup& group);
    // The same, taking the group's points instead of copying them.
    virtual bool AddGroup(G2DGroup&& group);
    virtual bool AddRegion(const G2DGroup& group);
    virtual bool AddNote(const G2DGroup& group);
    virtual void DeleteAllGroups();
    virtual void DeleteAllRegions();
    virtual void DeleteAllNotes();
    virtual void DeleteGroup(int64_t index);
    virtual void DeleteRegion(int64_t index);

    // --- Drawing ---
    // Draws the whole graph into the offscreen picture through `picture` when
    // there is a picture and NeedsRedrawing is set; true when it drew. The
    // widget then copies the picture onto its surface and clears the flag.
    bool ComposeGraph(GraphPainter& picture);
    // What the data drawing needs, copied out of the control. The groups are
    // DataGroups as they stood, shared and never changed, so that several
    // pictures drawn from the same groups keep one array.
    struct GraphData {
        GraphDataFrame Frame;
        std::shared_ptr<const std::vector<G2DGroup>> Groups;
    };
    // As ComposeGraph, for a picture whose data are drawn elsewhere: every
    // step under the data into `below`, the notes into `above` (when given
    // and there are notes), and transform 1 into `data`; the caller takes the
    // groups. It leaves NeedsRedrawing and GraphNotEmpty to the caller.
    bool ComposeAroundData(GraphPainter& below, GraphPainter* above, GraphData& data);
    // Transform 1 as the last draw bound it.
    GraphDataFrame DataFrame() const;
    virtual void BindGraphAttributes();
    virtual void EraseGraph();
    virtual void DrawScaleLineRect();
    virtual void DrawTitle();
    virtual void DrawBackgroundImage();
    virtual void DrawTicksH();
    virtual void DrawTicksV();
    virtual void DrawTicksHLinear();
    virtual void DrawTicksVLinear();
    virtual void DrawTicksHLog();
    virtual void DrawTicksVLog();
    virtual void DrawGridH();
    virtual void DrawGridV();
    virtual void DrawAxes();
    virtual void DrawTickLabelsH();
    virtual void DrawTickLabelsV();
    virtual void DrawTickLabelsHLinear();
    virtual void DrawTickLabelsVLinear();
    virtual void DrawTickLabelsHLog();
    virtual void DrawTickLabelsVLog();
    virtual void DrawTickLabelsHDot();
    virtual void DrawTickLabelsVDot();
    virtual void DrawTickLabelsHBar();
    virtual void DrawTickLabelsVBar();
    virtual void DrawScaleLabelH();
    virtual void DrawScaleLabelV();
    virtual void DrawLegend();
    virtual void DrawRegions();
    virtual void DrawData();
    virtual void DrawNotes();
    virtual void DrawArrow(double x1, double y1, double x2, double y2, double setBack, double headLength,
                           double headWidth, Color fillColor, Color outlineColor);
    // Width in pixels of text at `size` points. Without a font metric (the
    // core alone) an estimate; the widget measures with the real font.
    virtual double CalculateStringLength(const std::string& text, double size, const std::string& font, bool bold,
                                         bool italic);

    // --- Magnification, scrolling and picking ---
    virtual void SetMagnifications(std::vector<double>& steps, int64_t defaultIndex);
    virtual void SetPickTolerance(double horizontal, double vertical);
    virtual void ResetMagnification();
    // The zoom keys: key is the character typed, command whether the
    // menu-shortcut modifier was held. True when the key was taken.
    bool ZoomKey(const std::string& key, bool command);
    // A press at (x, y) in canvas pixels on a canvas of that size; true when
    // the press is taken (a release will follow).
    bool PickAt(double x, double y, double canvasWidth, double canvasHeight);
    void ReleasePick();
    // A scroll bar moved to `value`.
    void ScrollH(int value);
    void ScrollV(int value);
    // The text of the magnification indicator ("x" and the vertical factor).
    std::string MagnificationText() const;

protected:
    // The widget's part: the canvas size, repaint requests and the scroll bars.
    virtual double CanvasWidth() const { return canvasWidth_; }
    virtual double CanvasHeight() const { return canvasHeight_; }
    virtual void InvalidateCanvas() {}
    virtual void ScrollBarsChanged() {}
    // Called when MakeOffscreen (re)creates the picture.
    virtual void OffscreenCreated() {}

    // The painter on the offscreen picture while a draw runs.
    GraphPainter* Surface() const { return surface_; }

public:
    // The canvas size the core works with when there is no widget (tests).
    double canvasWidth_ = 84, canvasHeight_ = 84;

private:
    // One axis of the graph: the scale fields of H or of V and the drawing
    // entries of that axis, so that one body sets and draws either.
    struct Axis {
        bool Horizontal;
        std::string& Type;
        std::string& Word; // HScaleType / VScaleType
        double &Min, &Max, &DivMajor, &DivMinor, &Range;
        const double &LimitMin, &LimitMax, &Mag;
        std::string& DefaultType;
        double &DefaultMin, &DefaultMax, &DefaultRange, &DefaultDivMajor, &DefaultDivMinor;
        const bool &ShowTickLabels, &ShowGrid;
        const std::string& TickLabelFormat;
        // The other axis's range, which grid lines run across.
        const double &OtherMin, &OtherMax;
        // The axis's own drawing entries, which a dispatcher calls.
        using Step = void (Graph2DCore::*)();
        Step TicksLinear, TicksLog, LabelsLinear, LabelsLog, LabelsDot, LabelsBar;
    };
    Axis AxisH();
    Axis AxisV();
    void SetScale(const Axis& a, const std::string& type, double minimum, double maximum, double major,
                  double minor);
    void DrawTicks(const Axis& a);
    void DrawTicksLinear(const Axis& a);
    void DrawTicksLog(const Axis& a);
    void DrawTick(const Axis& a, double value, double length);
    void DrawGrid(const Axis& a);
    void DrawTickLabels(const Axis& a);
    void DrawTickLabelsLinear(const Axis& a);
    void DrawTickLabelsLog(const Axis& a);
    // Point names under "dot" and "bar" scales: counted from the first
    // division, or the point at each division's whole part.
    void DrawTickLabelsNames(const Axis& a, bool counted);
    // Pixels along the axis and across it of a data point (transform 1) and
    // of a page point (transform 0), and a line given in those terms.
    std::pair<double, double> AxisPoint1(const Axis& a, double along, double across);
    double AlongAxis(const Axis& a, double value);
    double AcrossAxis(const Axis& a, double page);
    void AxisLine(const Axis& a, double along1, double across1, double along2, double across2, Color color);
    // The frame's edges across the axis: the one the tick labels stand by, and the other.
    double FrameNear(const Axis& a) const;
    double FrameFar(const Axis& a) const;
    // Where the tick labels stand across the axis (page units), and their shape.
    double TickLabelAcross(const Axis& a);
    GraphText TickLabelShape(const Axis& a, bool names) const;
    void DrawTickLabel(const Axis& a, GraphText& t, double along, double across, std::string text);
    GraphText ScaleLabelShape(const std::string& text) const;

    void ZoomRecompute();
    void SyncScrollBars();
    void CopyGroup(const G2DGroup& from, G2DGroup& to);
    // Adds `group` with `taken` as its points, or a copy of its own.
    bool AddGroupPoints(const G2DGroup& group, std::vector<G2DPoint>* taken);
    double GapPoints(double points) const;
    // Pixel of a page point (transform 0) and of a data point (transform 1).
    std::pair<double, double> T0(double x, double y);
    std::pair<double, double> T1(double x, double y);
    void DrawGroups(const std::vector<G2DGroup>& list, bool barsAllowed);
    void ComposeSteps(GraphPainter& picture, GraphPainter* above, GraphData* data);
    void DrawSegment(double x1, double y1, double x2, double y2, Color color, double width, double opacity,
                     double* outEnds = nullptr);

    GraphPainter* surface_ = nullptr;
};
