/*
 * Paints a reference specimen as a rounded patch over the whole widget and, when two colours are
 * asked for, a test specimen on top of its middle. A paint event runs through Event_Paint to
 * DrawPatches, which takes the monitor space from one source shared by all patches and lets
 * ColorPatchColors work out the colours.
 */
#include "graph/ColorPatch.h"

#include "colour/ColorModule.h"
#include "colour/MonitorProfile.h"
#include "graph/ColorPatchColors.h"
#include "graph/GraphPainterQt.h"
#include "specimen/Specimen.h"
#include "ui/ShownText.h"

#include <QPainter>
#include <QPainterPath>
#include "ui/QtText.h"

namespace {


// A local static is built on first use, so the source can be set from other start-up code without
// depending on the order of static construction.
std::function<const MonitorProfile*()>& CurrentMonitor()
{
    static std::function<const MonitorProfile*()> current;
    return current;
}

void FillRounded(QPainter& g, const QRectF& r, Color c)
{
    QPainterPath path;
    path.addRoundedRect(r, 8, 8); // corner arcs 16 across
    g.fillPath(path, ToQColor(c));
}

} // namespace

ColorPatch::ColorPatch(QWidget* parent) : QWidget(parent)
{
    resize(100, 100);
    canvas_ = new QWidget(this);
    canvas_->setGeometry(0, 0, 100, 100);
    // A transparent canvas: the control's own painting shows through it.
    canvas_->setAttribute(Qt::WA_NoSystemBackground, true);
    canvas_->setAutoFillBackground(false);
}

void ColorPatch::resizeEvent(QResizeEvent* event)
{
    canvas_->setGeometry(0, 0, width(), height());
    QWidget::resizeEvent(event);
}

void ColorPatch::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    Event_Paint(g);
}

void ColorPatch::Event_Paint(QPainter& g) { DrawPatches(g); }

// Only stores the source; patches already on screen pick it up at their next paint.
void ColorPatch::SetMonitorProfile(std::function<const MonitorProfile*()> current)
{
    CurrentMonitor() = std::move(current);
}

void ColorPatch::MonitorSpace(std::vector<double>& white, Array2D<double>& matrix, double& invGamma,
                              int64_t& compand) const
{
    // Asked anew at each paint. The first test matters because calling an empty std::function
    // throws.
    const MonitorProfile* a = CurrentMonitor() ? CurrentMonitor()() : nullptr;
    // A white with fewer than three values also falls back to sRGB, since DisplayColor would throw
    // on it.
    if (a && a->MonWhite.size() >= 3) {
        white = a->MonWhite;
        matrix = a->MonXYZtoRGB;
        invGamma = a->MonInvGamma;
        compand = a->MonCompand;
        return;
    }
    white = {95.047, 100, 108.883};
    ColorModule::CreateXYZtoRGBMatrix("sRGB", 0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.329, 2.2, matrix,
                                      invGamma);
    compand = 1;
}

void ColorPatch::DrawPatches(QPainter& g)
{
    if (NumColorsToShow != 1 && NumColorsToShow != 2)
        return;
    std::vector<double> white;
    Array2D<double> matrix(3, 3);
    double invGamma = 1;
    int64_t compand = 0;
    MonitorSpace(white, matrix, invGamma, compand);
    const double W = width();
    const double H = height();
    // The painter comes from the caller, so its font, pen and render hint are put back at the end.
    g.save();
    g.setRenderHint(QPainter::Antialiasing, true);

    // A specimen that was not handed over leaves its part unpainted.
    if (RefSpecimen) {
        const Color ref = ColorPatchColors::DisplayColor(*RefSpecimen, white, matrix, invGamma, compand);
        FillRounded(g, QRectF(0, 0, W, H), ref);
        // A reference shown alone gets no identifier, whatever ShowIdentifiers says.
        if (NumColorsToShow == 2 && ShowIdentifiers) {
            g.setFont(GraphFont("System", 10, false, false));
            g.setPen(ToQColor(ColorPatchColors::TextColorOn(ref)));
            g.drawText(QPointF(5, H - 5), ShownText(RefSpecimen->Id1));
        }
    }
    // Has to follow the reference, which would otherwise cover it.
    if (NumColorsToShow == 2 && TestSpecimen) {
        const Color test = ColorPatchColors::DisplayColor(*TestSpecimen, white, matrix, invGamma, compand);
        // On a 100 by 100 widget this spans 20 to 80 both ways. The reference's text has its
        // baseline at y = 95, in the rim left visible, and the test's starts at (25, 75).
        FillRounded(g, QRectF(0.2 * W, 0.2 * H, 0.6 * W, 0.6 * H), test);
        if (ShowIdentifiers) {
            g.setFont(GraphFont("System", 10, false, false));
            g.setPen(ToQColor(ColorPatchColors::TextColorOn(test)));
            g.drawText(QPointF(0.2 * W + 5, 0.8 * H - 5), ShownText(TestSpecimen->Id1));
        }
    }
    g.restore();
}
