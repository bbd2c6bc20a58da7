/*
 * Connects four control kinds to the forms: each maker turns a form row into a widget through Make
 * and then sets what the row does not carry. RegisterGraphKinds hands the makers to the forms,
 * which can build these kinds only after it has run. A graph also passes through SetGraphDesign,
 * which other code can call for the same starting state.
 */
#include "graph/GraphForms.h"

#include "graph/ColorPatch.h"
#include "graph/ColorSelector.h"
#include "graph/Graph2D.h"
#include "ui/FormControls.h"

namespace FormControls {

namespace {

QWidget* MakeRectangle(const FormRow& r, QWidget* parent, QPoint origin)
{
    auto* c = Make<ColorRectangle>(parent, r.Name, origin, r.Left, r.Top, r.Width, r.Height);
    // The row's value packs red, green and blue from the high byte down: 0xFF8000 gives 255, 128,
    // 0.
    c->SetFillColor(Color{static_cast<uint8_t>((r.Value >> 16) & 0xFF), static_cast<uint8_t>((r.Value >> 8) & 0xFF),
                          static_cast<uint8_t>(r.Value & 0xFF)});
    c->BorderColor = Color{127, 127, 127};
    return c;
}

QWidget* MakeColorSelector(const FormRow& r, QWidget* parent, QPoint origin)
{
    auto* c = Make<ColorSelector>(parent, r.Name, origin, r.Left, r.Top, r.Width, r.Height);
    // Without a focus policy of its own, a click here leaves the keyboard focus where it was, for
    // instance on a graph.
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

QWidget* MakeColorPatch(const FormRow& r, QWidget* parent, QPoint origin)
{
    auto* p = Make<ColorPatch>(parent, r.Name, origin, r.Left, r.Top, r.Width, r.Height);
    p->NumColorsToShow = 0;
    p->ShowIdentifiers = true;
    p->NeedsRedrawing = false;
    p->setFocusPolicy(Qt::NoFocus);
    return p;
}

QWidget* MakeGraph2D(const FormRow& r, QWidget* parent, QPoint origin)
{
    auto* g = Make<Graph2D>(parent, r.Name, origin, r.Left, r.Top, r.Width, r.Height);
    SetGraphDesign(g);
    return g;
}

} // namespace

// Writes the fields directly and asks for no repaint. It overwrites titles, formats and scale
// types, so a form's own settings must come after it.
void SetGraphDesign(Graph2D* g)
{
    g->setFocusPolicy(Qt::StrongFocus);  // takes the focus, drawn without a focus ring
    g->AxesColor = Color(192, 192, 192);
    g->GridLineColor = Color(224, 224, 224);
    g->ScaleLineRectColor = Color(0, 0, 0);
    g->ScaleLineRectFillColor = Color(255, 255, 255);
    g->TickMarkLabelColor = Color(0, 0, 0);
    g->TitleColor = Color(0, 0, 0);
    g->ShowAxes = true;
    g->ShowMagnification = true;
    g->ShowScaleLabelH = true;
    g->ShowScaleLabelV = true;
    g->ShowTickMarkLabelsH = true;
    g->ShowTickMarkLabelsV = true;
    g->ShowGridH = false;
    g->ShowGridV = false;
    g->ShowLegend = false;
    g->ShowBackgroundImage = false;
    g->DisplayLabel = false;
    g->MagEnabledH = true;
    g->MagEnabLEDV = true;
    // Matches a magnification step of 1, but the scale ranges and window 1 are not recomputed
    // here.
    g->MagH = 1.0;
    g->MagV = 1.0;
    g->MagnificationIndex = 0;
    g->OnePoint = 5.0;
    g->PageResolution = 360.0;
    g->PageSize = 0;
    g->PageOrientation = 0;
    g->PageUnits = 0;
    g->PointsToInches = 0;
    g->PointsToCentimeters = 0;
    g->TitleFont = "SmallSystem";
    g->ScaleLabelFont = "SmallSystem";
    g->TickMarkLabelFont = "SmallSystem";
    g->TitleFontBold = false;
    g->ScaleLabelBold = false;
    g->TickMarkLabelFormatH = "-0.0";
    g->TickMarkLabelFormatV = "-0.0";
    g->TitleText.clear();
    g->ScaleLabelH.clear();
    g->ScaleLabelV.clear();
    g->HScaleType.clear();
    g->VScaleType.clear();
    g->NeedsRedrawing = false;
    // ZoomKey refuses every key while this is false.
    g->HasFocus = false;
    g->printing = false;
    g->OffscreenWidth = 0;
    g->OffscreenHeight = 0;
}

void RegisterGraphKinds()
{
    RegisterKind(FormKind::Rectangle, MakeRectangle);
    RegisterKind(FormKind::ColorSelector, MakeColorSelector);
    RegisterKind(FormKind::ColorPatch, MakeColorPatch);
    RegisterKind(FormKind::Graph2D, MakeGraph2D);
}

} // namespace FormControls
