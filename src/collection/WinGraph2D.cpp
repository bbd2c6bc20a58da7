/*
 * Runs the window that plots sets of specimens as a two-dimensional graph. Choices made in the
 * controls are written into ClrGraph, or into the data group at the selected row of LstGraphSets,
 * and Redraw then shows them. A change of axis goes through AxisUpdate, which sets the scale,
 * recomputes the plotted coordinates from setlist and rebuilds the locus. setlist,
 * ClrGraph->DataGroups and the list rows are matched by index, so the three must stay in the same
 * order. The controls have to exist before Event_Open runs, since it sets up the graph and paints
 * the colour swatches.
 */
#include "collection/WinGraph2D.h"

#include "ui/MenuBar1.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "common/ScopedFlag.h"
#include "collection/CustomListBoxGraph2D.h"
#include "ui/TextDrop.h"
#include "ui/SingleWindow.h"

#include <QPointer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QResizeEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Holds the one graph window: Instance passes it a way to build the window, while Existing only
// asks for what is there.
SingleWindow<WinGraph2D> gWinGraph2DInstance;

// A field's text as a number in the user's locale; 0 for none.
double FieldNumber(const QLineEdit* f) { return ValLocal(f->text().toStdString()); }


} // namespace

WinGraph2D* WinGraph2D::Instance() { return gWinGraph2DInstance.Instance([] { return new WinGraph2D; }); }

WinGraph2D* WinGraph2D::Existing() { return gWinGraph2DInstance.Existing(); }

WinGraph2D::WinGraph2D() : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinGraph2D"));
    // Closing destroys the window rather than hiding it, so a pointer obtained from Instance must
    // not be kept past a close.
    setAttribute(Qt::WA_DeleteOnClose);
    // The order matters: the list's open handler and Event_Open work on controls such as ClrGraph
    // and the swatches, which must have been created by then.
    Layout();
    CreateControls();
    LstGraphSets_Open();
    Event_Open();
}

// --- Window events ---

void WinGraph2D::Event_Open()
{
    // Column 0 of the sets and column 1 of the specimens hold check boxes:
    // each row's items are made checkable as the rows are added.
    LocusColor = Color(0, 0, 0);
    LocusLineWidth = 1;
    LocusType = 0;
    // Height over width of the content as first laid out; Event_Resizing holds the window to it.
    // The cast avoids integer division, and the floor of 1 avoids dividing by zero.
    aspect_ratio = static_cast<double>(ContentHeight()) / std::max(1, ContentWidth());
    InitializeGraph();
    // The swatches show the window's colours from the start, not only after an activation.
    Event_Activate();
}

void WinGraph2D::Event_Activate()
{
    // The swatches are refreshed from the window's own GridColor and LocusColor, so those members
    // must be kept up to date whenever a colour is picked.
    CSelGrid->RctColor()->SetFillColor(GridColor);
    CSelLocus->RctColor()->SetFillColor(LocusColor);
}

// Gives the content size nearest the request that keeps aspect_ratio, trusting the longer side.
// With a ratio of 0.75, 800 by 700 becomes 800 by 600, while 600 by 700 becomes 933 by 700.
QSize WinGraph2D::Event_Resizing(int width, int height) const
{
    // Without a positive ratio there is no proportion to keep, and the division below could not be
    // done, so the size passes unchanged.
    if (aspect_ratio <= 0)
        return {width, height};
    if (width >= height)
        return {width, static_cast<int>(std::lround(width * aspect_ratio))};
    return {static_cast<int>(std::lround(height / aspect_ratio)), height};
}

void WinGraph2D::resizeEvent(QResizeEvent* event)
{
    AppWindow::resizeEvent(event);
    // Only a size the user dragged keeps the proportion; ours come back here.
    static bool adjusting = false;
    // Qt marks an event as spontaneous when it comes from the window system, so resizes made by
    // the program are left alone. The flag stops the resize below from correcting itself again.
    if (adjusting || !event->spontaneous())
        return;
    const QSize want = Event_Resizing(ContentWidth(), ContentHeight());
    if (want == QSize(ContentWidth(), ContentHeight()))
        return;
    const ScopedFlag busy(adjusting);
    // The wanted size is for the content, but resize takes the whole window. Adding only the
    // difference keeps whatever the window has around its content: a window 40 higher than its
    // content stays 40 higher.
    resize(width() + want.width() - ContentWidth(), height() + want.height() - ContentHeight());
}

// Paints a rounded white panel with a black border, reaching 8 pixels beyond the graph on each
// side. Fill and outline are separate passes over the same frame, the first without a pen and the
// second without a brush.
void WinGraph2D::Event_Paint(QPainter& g)
{
    const QRect r = ClrGraph->geometry();
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(255, 255, 255));
    const QRectF frame(r.left() - 8, r.top() - 8, r.width() + 16, r.height() + 16);
    g.drawRoundedRect(frame, 8, 8);
    QPen pen(QColor(0, 0, 0));
    pen.setWidth(3);
    g.setPen(pen);
    g.setBrush(Qt::NoBrush);
    g.drawRoundedRect(frame, 8, 8);
    // The panel has just been painted over the graph's area, so the graph is marked to be drawn
    // afresh.
    ClrGraph->NeedsRedrawing = true;
}

void WinGraph2D::Event_Close()
{
    // Undoes the "Print Graph.." wording that Event_EnableMenuItems gives the shared menu item,
    // which outlives this window. Nothing is done if the item is not found.
    if (MenuItemData* item = FilePrint())
        MenuBar1::Instance().Model().SetText(item->Name, "Print..");
}

void WinGraph2D::closeEvent(QCloseEvent* event)
{
    Event_Close();
    AppWindow::closeEvent(event);
}

void WinGraph2D::changeEvent(QEvent* event)
{
    // Qt sends ActivationChange on losing activation as well as on gaining it; only the gain
    // refreshes the swatches.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
    AppWindow::changeEvent(event);
}

bool WinGraph2D::eventFilter(QObject* watched, QEvent* event)
{
    // The frame is painted before the content widget handles its own paint event. Returning false
    // lets that event carry on.
    if (watched == Content() && event->type() == QEvent::Paint) {
        QPainter g(Content());
        Event_Paint(g);
        return false;
    }
    // Drops on a scrolling Qt widget arrive at its viewport, while key presses arrive at the list
    // itself, hence the two separate tests. The null check covers events that come in before the
    // list has been created.
    if (LstGraphSets && watched == LstGraphSets->viewport())
        return TakeListDrop(event, LstGraphSets,
                            {[this](const QString& text) { LstGraphSets_DropObject(text); },
                             [this](std::string_view text) { ProcessPasteString(text); },
                             [self = QPointer<WinGraph2D>(this)] {
                                 // The guarded pointer turns null once the window is destroyed, so
                                 // this callback does nothing if it runs after that.
                                 if (self)
                                     self->PasteTooLarge();
                             }});
    if (watched == LstGraphSets && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        return LstGraphSets_KeyDown(k->text(), k->key(), k->modifiers());
    }
    return AppWindow::eventFilter(watched, event);
}

// --- Graph ---

void WinGraph2D::Redraw()
{
    ClrGraph->NeedsRedrawing = true;
    ClrGraph->Refresh();
}

void WinGraph2D::InitializeGraph()
{
    // The quantity table is copied into the window's own arrays, which the axis code then reads by
    // quantity index. The arrays must have room for every row of the table.
    const auto& table = GraphQuantities::Table();
    for (std::size_t i = 0; i < table.size(); ++i) {
        AxisLabel[i] = table[i].AxisLabel;
        ScaleFormat[i] = table[i].ScaleFormat;
        WorldMin[i] = table[i].WorldMin;
        WorldMax[i] = table[i].WorldMax;
        WorldInc[i] = table[i].WorldInc;
        WorldLimitMin[i] = table[i].WorldLimitMin;
        WorldLimitMax[i] = table[i].WorldLimitMax;
    }
    Graph2D& g = *ClrGraph;
    g.SetDataRectangle(1, 1, 5.5, 5.5);
    g.SetDataRectSpacing(0.04);
    g.SetTitleSpacing(0.25);
    g.SetTitleFontSize(12);
    g.TitleFontBold = true;
    // Quantities 7 and 8 are the starting horizontal and vertical axes. The axis pop-ups should
    // start on the same entries, because AxisUpdate and DrawLocus take the quantity from the
    // pop-up's index.
    g.SetScaleLimitsH(WorldLimitMin[7], WorldLimitMax[7]);
    g.SetScaleLimitsV(WorldLimitMin[8], WorldLimitMax[8]);
    g.SetScaleH("linear", WorldMin[7], WorldMax[7], WorldInc[7], WorldInc[7]);
    g.ScaleLabelH = AxisLabel[7];
    g.SetScaleLabelSpacingH(0.9);
    g.TickMarkLabelFormatH = ScaleFormat[7];
    g.SetScaleV("linear", WorldMin[8], WorldMax[8], WorldInc[8], WorldInc[8]);
    g.ScaleLabelV = AxisLabel[8];
    g.SetScaleLabelSpacingV(0.9);
    g.TickMarkLabelFormatV = ScaleFormat[8];
    g.SetScaleLabelFontSize(9);
    g.SetTickMarkLabelFontSize(9);
    g.ShowAxes = true;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // On a primary screen 2000 or more units wide the pick tolerance is doubled from 3 to 6; with
    // no screen it stays at 3.
    const double pick = screen && screen->geometry().width() >= 2000 ? 6 : 3;
    g.SetPickTolerance(pick, pick);
    std::vector<double> steps = {0.25, 0.3333, 0.5, 0.6667, 1, 1.25, 1.5, 2, 2.5, 3, 4, 5, 7.5, 10};
    // Counted from zero, entry 4 of the steps is the factor 1. Inserting a step before it would
    // shift that position, so the second argument has to move with it.
    g.SetMagnifications(steps, 4);
    g.MagEnabledH = true;
    g.MagEnabLEDV = true;
    g.Initialize();
    Redraw();
}

// Replaces the graph's regions with one locus built for the current axes, type, colour and width.
// It marks the graph but does not refresh it, so callers follow with Redraw. With the locus
// switched off it returns without removing anything; code that hides the locus must call
// DeleteAllRegions itself.
void WinGraph2D::DrawLocus()
{
    if (!ShowLocus)
        return;
    ClrGraph->DeleteAllRegions();
    G2DGroup locus = LocusRegion(PopHAxis->currentIndex(), PopVAxis->currentIndex(), LocusType, LocusColor,
                                 LocusLineWidth);
    locus.Visible = ShowLocus;
    ClrGraph->AddRegion(locus);
    ClrGraph->NeedsRedrawing = true;
}

// Puts quantity q on one axis: sets the scale, then rewrites that coordinate of each plotted point
// and leaves the other coordinate as it was. An index at or above kSpecimen plots specimens by
// their position in the set instead of by a colour value.
void WinGraph2D::AxisUpdate(bool horizontal, int q)
{
    Graph2D& g = *ClrGraph;
    // The axis follows the pop-up whether or not a set is selected, so the
    // plotted values, the axis and the pop-up always agree.
    // The reset centres each axis on what it shows now, as a paint would
    // have recorded; the axis being changed is then set anew.
    g.ScrollPosH = (g.ScaleMinH + g.ScaleMaxH) / 2;
    g.ScrollPosV = (g.ScaleMinV + g.ScaleMaxV) / 2;
    g.ResetMagnification();
    const bool specimenAxis = q >= GraphQuantities::kSpecimen;
    if (specimenAxis) {
        std::vector<std::size_t> sizes;
        for (const SpecimenGroup& set : setlist)
            sizes.push_back(set.Specimens.size());
        // The specimen scale depends on how many specimens each set holds, so the sizes of all
        // sets are gathered first, whichever set is selected.
        const SpecimenScale s = SpecimenAxisScale(sizes, horizontal ? 23 : 47);
        if (horizontal) {
            g.SetScaleLimitsH(s.LimitMin, s.LimitMax);
            g.SetScaleH("dot", s.Min, s.Max, 1, 1);
            g.ShowScaleLabelH = false;
        } else {
            g.SetScaleLimitsV(s.LimitMin, s.LimitMax);
            g.SetScaleV("dot", s.Min, s.Max, 1, 1);
            g.ShowScaleLabelV = false;
        }
    } else if (q >= 0) {
        // The cast is made only once q is known not to be negative. A pop-up with no choice gives
        // -1, which would turn into a huge array index; here it leaves the scale settings alone.
        const auto k = static_cast<std::size_t>(q);
        if (horizontal) {
            g.SetScaleLimitsH(WorldLimitMin[k], WorldLimitMax[k]);
            g.SetScaleH("linear", WorldMin[k], WorldMax[k], WorldInc[k], WorldInc[k]);
            g.ScaleLabelH = AxisLabel[k];
            g.ShowScaleLabelH = true;
            g.TickMarkLabelFormatH = ScaleFormat[k];
        } else {
            g.SetScaleLimitsV(WorldLimitMin[k], WorldLimitMax[k]);
            g.SetScaleV("linear", WorldMin[k], WorldMax[k], WorldInc[k], WorldInc[k]);
            g.ScaleLabelV = AxisLabel[k];
            g.ShowScaleLabelV = true;
            g.TickMarkLabelFormatV = ScaleFormat[k];
        }
    }
    double v = 0;
    // Set i belongs to data group i, and specimen j to point j. Both loops stop at the shorter
    // side, so with three sets and two groups only the first two are updated.
    for (std::size_t i = 0; i < setlist.size() && i < g.DataGroups.size(); ++i) {
        std::vector<G2DPoint>& points = g.DataGroups[i].Group;
        const auto& specimens = setlist[i].Specimens;
        for (std::size_t j = 0; j < specimens.size() && j < points.size(); ++j) {
            if (specimenAxis)
                v = static_cast<double>(j);
            else
                SelectColorValues(*specimens[j], q, v);
            (horizontal ? points[j].X : points[j].Y) = v;
        }
    }
    g.Initialize();
    // The locus is drawn in the units of the axes, so a new colour quantity needs a new region.
    // This comes before Redraw so that both appear together.
    if (!specimenAxis)
        DrawLocus();
    Redraw();
}

void WinGraph2D::PopHAxis_Change() { AxisUpdate(true, PopHAxis->currentIndex()); }
void WinGraph2D::PopVAxis_Change() { AxisUpdate(false, PopVAxis->currentIndex()); }
void WinGraph2D::PopGraphType_Change() { AxisUpdate(true, PopHAxis->currentIndex()); }
void WinGraph2D::PopPolarType_Change() { AxisUpdate(true, PopHAxis->currentIndex()); }

// --- Pages ---

void WinGraph2D::BvlGraph2D_Action()
{
    // The index follows the order of pages in the stack: 0 graph, 1 group, 2 locus. The three
    // buttons are set by hand so that just the one for the open page stays checked; a new page
    // needs the same care in each of these handlers.
    Pnl2DProperties->setCurrentIndex(0);
    BvlGroup2D->setChecked(false);
    BvlLocus2D->setChecked(false);
    BvlGraph2D->setChecked(true);
}

void WinGraph2D::BvlGroup2D_Action()
{
    Pnl2DProperties->setCurrentIndex(1);
    BvlGraph2D->setChecked(false);
    BvlLocus2D->setChecked(false);
    BvlGroup2D->setChecked(true);
}

void WinGraph2D::BvlLocus2D_Action()
{
    Pnl2DProperties->setCurrentIndex(2);
    BvlGraph2D->setChecked(false);
    BvlGroup2D->setChecked(false);
    BvlLocus2D->setChecked(true);
}

// --- Numeric options ---

int WinGraph2D::SelectedSet() const
{
    const QList<QTableWidgetItem*> chosen = LstGraphSets->selectedItems();
    // Gives the row of the first selected item, or -1 with no selection; with several rows
    // selected, only that one counts.
    return chosen.isEmpty() ? -1 : chosen.front()->row();
}

// Finds the data group for the selected list row, or null when there is no selection or no group
// for that row yet. The pointer leads into DataGroups, so it must not be kept across changes to
// that container.
G2DGroup* WinGraph2D::SelectedGroup()
{
    const int r = SelectedSet();
    if (r < 0 || static_cast<std::size_t>(r) >= ClrGraph->DataGroups.size())
        return nullptr;
    return &ClrGraph->DataGroups[static_cast<std::size_t>(r)];
}

// Moves the field's number one step and returns the result; only the sign of delta counts.
// Fractions are dropped first, so 2.7 steps up to 3. Stepping up stops at upper and stepping down
// stops at 1: with upper at 99, 99 stays 99, and an empty field, read as 0, goes to 1 either way.
int WinGraph2D::StepField(QLineEdit* field, int delta, int upper)
{
    const int64_t n = TruncateToInt64(FieldNumber(field));
    const int64_t v = delta < 0 ? std::max<int64_t>(n - 1, 1) : std::min<int64_t>(n + 1, upper);
    field->setText(QString::number(v));
    return static_cast<int>(v);
}

void WinGraph2D::StepGroupOption(QLineEdit* field, int delta, double G2DGroup::*member, bool points)
{
    // The field is stepped even when no set is selected; only the write to the group depends on a
    // selection.
    const int v = StepField(field, delta, 99);
    G2DGroup* g = SelectedGroup();
    if (!g)
        return;
    g->*member = v;
    // The marker size is held by the group and by each of its points, so both are set. The other
    // options live on the group alone.
    if (points)
        for (G2DPoint& p : g->Group)
            p.Size = v;
    Redraw();
}

// Applies a typed value to the selected group through the given member. Unlike the arrow buttons
// it neither rounds nor limits: 2.5 is stored as 2.5, and an empty field as 0. While Updating is
// set the group is left untouched.
void WinGraph2D::GroupFieldLeft(QLineEdit* field, double G2DGroup::*member, bool points)
{
    G2DGroup* g = SelectedGroup();
    if (!g || Updating)
        return;
    const double v = FieldNumber(field);
    g->*member = v;
    if (points)
        for (G2DPoint& p : g->Group)
            p.Size = v;
    Redraw();
}

void WinGraph2D::ArwMarkerSize_Down() { StepGroupOption(FldMarkerSize, -1, &G2DGroup::Size, true); }
void WinGraph2D::ArwMarkerSize_Up() { StepGroupOption(FldMarkerSize, 1, &G2DGroup::Size, true); }
void WinGraph2D::FldMarkerSize_LostFocus() { GroupFieldLeft(FldMarkerSize, &G2DGroup::Size, true); }
void WinGraph2D::ArwConnectLineWidth_Down() { StepGroupOption(FldConnectLineWidth, -1, &G2DGroup::LineWidth, false); }
void WinGraph2D::ArwConnectLineWidth_Up() { StepGroupOption(FldConnectLineWidth, 1, &G2DGroup::LineWidth, false); }
void WinGraph2D::FldConnectLineWidth_LostFocus() { GroupFieldLeft(FldConnectLineWidth, &G2DGroup::LineWidth, false); }
void WinGraph2D::ArwPairLineWidth_Down() { StepGroupOption(FldPairLineWidth, -1, &G2DGroup::PairLineWidth, false); }
void WinGraph2D::ArwPairLineWidth_Up() { StepGroupOption(FldPairLineWidth, 1, &G2DGroup::PairLineWidth, false); }
void WinGraph2D::FldPairLineWidth_LostFocus() { GroupFieldLeft(FldPairLineWidth, &G2DGroup::PairLineWidth, false); }
void WinGraph2D::ArwArrowLength_Down() { StepGroupOption(FldArrowLength, -1, &G2DGroup::ArrowLength, false); }
void WinGraph2D::ArwArrowLength_Up() { StepGroupOption(FldArrowLength, 1, &G2DGroup::ArrowLength, false); }
void WinGraph2D::FldArrowLength_LostFocus() { GroupFieldLeft(FldArrowLength, &G2DGroup::ArrowLength, false); }
void WinGraph2D::ArwArrowWidth_Down() { StepGroupOption(FldArrowWidth, -1, &G2DGroup::ArrowWidth, false); }
void WinGraph2D::ArwArrowWidth_Up() { StepGroupOption(FldArrowWidth, 1, &G2DGroup::ArrowWidth, false); }
void WinGraph2D::FldArrowWidth_LostFocus() { GroupFieldLeft(FldArrowWidth, &G2DGroup::ArrowWidth, false); }

void WinGraph2D::LocusWidthChanged()
{
    // The width is built into the locus region, so a new width shows only after the region is
    // rebuilt.
    if (ShowLocus)
        DrawLocus();
    else
        ClrGraph->DeleteAllRegions();
    Redraw();
}

void WinGraph2D::ArwLocusLineWidth_Down()
{
    LocusLineWidth = StepField(FldLocusLineWidth, -1, 9);
    LocusWidthChanged();
}

void WinGraph2D::ArwLocusLineWidth_Up()
{
    LocusLineWidth = StepField(FldLocusLineWidth, 1, 9);
    LocusWidthChanged();
}

void WinGraph2D::FldLocusLineWidth_LostFocus()
{
    // Only the whole part of the typed width is used: 2.9 gives 2 and an empty field gives 0.
    LocusLineWidth = TruncateToInt64(FieldNumber(FldLocusLineWidth));
    LocusWidthChanged();
}

// --- Switches, pairing, title, locus ---

void WinGraph2D::SetGroupFlag(bool G2DGroup::*member, bool value)
{
    G2DGroup* g = SelectedGroup();
    // Updating keeps changes to the controls from being written back to the group while it is set.
    if (!g || Updating)
        return;
    g->*member = value;
    Redraw();
}

void WinGraph2D::RdoSpecimen_Action()
{
    // The two radio buttons share one flag with opposite sense. When RdoMarker is chosen, this
    // handler and RdoMarker_Action both store true, so the order in which they run makes no
    // difference.
    SetGroupFlag(&G2DGroup::DrawWithGroupAttributes, !RdoSpecimen->isChecked());
}

void WinGraph2D::RdoMarker_Action() { SetGroupFlag(&G2DGroup::DrawWithGroupAttributes, RdoMarker->isChecked()); }
void WinGraph2D::ChkConnect_Action() { SetGroupFlag(&G2DGroup::Connect, ChkConnect->isChecked()); }
void WinGraph2D::ChkJoin_Action() { SetGroupFlag(&G2DGroup::JoinEnds, ChkJoin->isChecked()); }
void WinGraph2D::ChkPair_Action() { SetGroupFlag(&G2DGroup::Pair, ChkPair->isChecked()); }
void WinGraph2D::ChkArrowHeads_Action() { SetGroupFlag(&G2DGroup::Arrows, ChkArrowHeads->isChecked()); }

void WinGraph2D::PopPairGroup_Change()
{
    G2DGroup* g = SelectedGroup();
    if (!g || Updating)
        return;
    g->PairGroup = PopPairGroup->currentIndex();
    Redraw();
}

void WinGraph2D::ChkShowGrid_Action()
{
    ClrGraph->ShowGridH = ChkShowGrid->isChecked();
    ClrGraph->ShowGridV = ChkShowGrid->isChecked();
    Redraw();
}

void WinGraph2D::FldTitle_LostFocus()
{
    // The title belongs to the graph, not to a set, so it is applied without a selection.
    ClrGraph->TitleText = FldTitle->text().toStdString();
    Redraw();
}

void WinGraph2D::ChkShowLocus_Action()
{
    ShowLocus = ChkShowLocus->isChecked();
    if (ShowLocus)
        DrawLocus();
    else
        ClrGraph->DeleteAllRegions();
    Redraw();
}

void WinGraph2D::PopLocus_Change()
{
    // The type is remembered even while the locus is hidden, so switching it on later draws the
    // type last chosen.
    LocusType = PopLocus->currentIndex();
    if (!ShowLocus)
        return;
    DrawLocus();
    Redraw();
}

// --- Colours ---

Color WinGraph2D::PickColor(ColorSelector* selector, const char* prompt)
{
    // A cancelled picker leaves the starting colour, which is applied all the same.
    Color c = selector->RctColor()->FillColor;
    platform().SelectColor(c, prompt);
    selector->RctColor()->SetFillColor(c);
    return c;
}

bool WinGraph2D::CSelLocus_MouseDown(int, int)
{
    // The colour is stored before the visibility test, so a hidden locus appears in it later and
    // Event_Activate paints the swatch to match.
    LocusColor = PickColor(CSelLocus, "Select the spectral locus line color");
    if (ShowLocus) {
        DrawLocus();
        Redraw();
    }
    return true;
}

bool WinGraph2D::CSelGrid_MouseDown(int, int)
{
    if (Updating)
        return true;
    // One colour serves both grid lines and axes. It is also kept in GridColor, from which
    // Event_Activate restores the swatch.
    GridColor = PickColor(CSelGrid, "Select the grid color");
    ClrGraph->GridLineColor = GridColor;
    ClrGraph->AxesColor = GridColor;
    Redraw();
    return true;
}

bool WinGraph2D::CSelBackground_MouseDown(int, int)
{
    if (Updating)
        return true;
    ClrGraph->ScaleLineRectFillColor = PickColor(CSelBackground, "Select the background color");
    Redraw();
    return true;
}

bool WinGraph2D::GroupColorPicked(ColorSelector* selector, const char* prompt, Color G2DGroup::*member, bool points)
{
    const Color c = PickColor(selector, prompt);
    // The group is looked up after the picker has finished, so no pointer into DataGroups is held
    // while the dialog is open. With no set selected the swatch still takes the colour, but no
    // group changes.
    G2DGroup* g = SelectedGroup();
    if (!g)
        return true;
    g->*member = c;
    // As with the marker size, the points carry their own outline colour and must be given the new
    // one too.
    if (points)
        for (G2DPoint& p : g->Group)
            p.OutlineColor = c;
    Redraw();
    return true;
}

bool WinGraph2D::CSelMarker_MouseDown(int, int)
{
    return GroupColorPicked(CSelMarker, "Select the marker color", &G2DGroup::FillColor, false);
}

bool WinGraph2D::CSelMarkerOutline_MouseDown(int, int)
{
    return GroupColorPicked(CSelMarkerOutline, "Select the marker outline color", &G2DGroup::OutlineColor, true);
}

bool WinGraph2D::CSelConnect_MouseDown(int, int)
{
    return GroupColorPicked(CSelConnect, "Select the connection line color", &G2DGroup::LineColor, false);
}

bool WinGraph2D::CSelPair_MouseDown(int, int)
{
    return GroupColorPicked(CSelPair, "Select the pair line color", &G2DGroup::PairLineColor, false);
}

// --- Menus ---

MenuItemData* WinGraph2D::FilePrint() const { return MenuItem("FilePrint"); }
MenuItemData* WinGraph2D::FilePageSetup() const { return MenuItem("FilePageSetup"); }
MenuItemData* WinGraph2D::FileSaveGraph() const { return MenuItem("FileSaveGraph"); }

void WinGraph2D::Event_EnableMenuItems()
{
    MenuModel& m = MenuBar1::Instance().Model();
    m.SetEnabled("EditCopy", true);
    m.SetEnabled("EditPaste", true);
    m.SetEnabled("FileSaveGraph", true);
    // The new wording stays on the shared menu until Event_Close puts "Print.." back.
    m.SetText("FilePrint", "Print Graph..");
    m.SetEnabled("FilePageSetup", true);
    m.SetEnabled("FilePrint", true);
}

bool WinGraph2D::_FilePrint_Action()
{
    ClrGraph->PrintGraph();
    return true;
}

bool WinGraph2D::_FilePageSetup_Action()
{
    // Starts from the platform's defaults, not from the stored settings.
    std::string setup;
    // PrintSettings is replaced only when the dialog reports success; otherwise the earlier
    // settings stay in force.
    if (platform().PageSetupDialog(setup))
        PrintSettings = setup;
    return true;
}

bool WinGraph2D::_FileSaveGraph_Action()
{
    ClrGraph->SaveGraph();
    return false;
}

// Copy and paste act on the list of sets, not on the picture of the graph.
bool WinGraph2D::_EditCopy_Action() { return LstGraphSets->_EditCopy_Action(); }
bool WinGraph2D::_EditPaste_Action() { return LstGraphSets->_EditPaste_Action(); }
