#include "collection/CollectionWidgets.h"

#include "specimen/Specimen.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include <algorithm>

namespace CollectionWidgets {

namespace {
QColor ToQColor(Color c) { return QColor(c.r, c.g, c.b); }
double NotNegative(double v) { return v < 0 ? 0 : v; }
} // namespace

// --- Graph2D ---

Graph2D::Graph2D(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void Graph2D::Initialize()
{
    PointsToInches = 1.0 / 72.0;
    PointsToCentimeters = 2.54 / 72.0;
    OnePoint = PageResolution * PointsToInches;
    OffscreenWidth = static_cast<int>(width() * OnePoint);
    OffscreenHeight = static_cast<int>(height() * OnePoint);
    NeedsRedrawing = true;
}

void Graph2D::SetMagnifications(const std::vector<double>& mags, int defaultIndex)
{
    Magnifications = mags;
    if (Magnifications.empty())
        return;
    MagnificationIndex = std::clamp(defaultIndex, 0, static_cast<int>(Magnifications.size()) - 1);
    MagH = MagV = Magnifications[static_cast<std::size_t>(MagnificationIndex)];
}

void Graph2D::ResetMagnification()
{
    MagH = MagV = 1.0;
    NeedsRedrawing = true;
}

void Graph2D::SetDataRectangle(double left, double top, double w, double h)
{
    DataLeft = left;
    DataTop = top;
    DataWidth = w;
    DataHeight = h;
}

void Graph2D::SetDataRectSpacing(double v) { DataRectSpacing = NotNegative(v); }
void Graph2D::SetTitleSpacing(double v) { TitleSpacing = NotNegative(v); }
void Graph2D::SetScaleLabelSpacingH(double v) { ScaleLabelSpacingH = NotNegative(v); }
void Graph2D::SetScaleLabelSpacingV(double v)
{
    const double fontInPage = ScaleLabelFontSize / 72.0;
    ScaleLabelSpacingV = std::max(v, fontInPage);
}
void Graph2D::SetTitleFontSize(double v) { TitleFontSize = NotNegative(v); }
void Graph2D::SetScaleLabelFontSize(double v) { ScaleLabelFontSize = NotNegative(v); }
void Graph2D::SetTickMarkLabelFontSize(double v) { TickMarkLabelFontSize = NotNegative(v); }

void Graph2D::SetScaleLimitsH(double min, double max)
{
    ScaleLimitHMin = min;
    ScaleLimitHMax = max;
}

void Graph2D::SetScaleLimitsV(double min, double max)
{
    ScaleLimitVMin = min;
    ScaleLimitVMax = max;
}

void Graph2D::SetScaleH(const std::string& type, double min, double max, double major, double minor)
{
    HScaleType = type;
    HMin = std::max(min, ScaleLimitHMin);
    HMax = ScaleLimitHMax > ScaleLimitHMin ? std::min(max, ScaleLimitHMax) : max;
    HMajor = major;
    HMinor = minor == 0 ? major : minor;
}

void Graph2D::SetScaleV(const std::string& type, double min, double max, double major, double minor)
{
    VScaleType = type;
    VMin = ScaleLimitVMax > ScaleLimitVMin ? std::max(min, ScaleLimitVMin) : min;
    VMax = ScaleLimitVMax > ScaleLimitVMin ? std::min(max, ScaleLimitVMax) : max;
    VMajor = major;
    VMinor = minor == 0 ? major : minor;
}

void Graph2D::SetPickTolerance(double h, double v)
{
    PickToleranceH = h;
    PickToleranceV = v;
}

void Graph2D::SaveGraph() {}
void Graph2D::PrintGraph() {}

void Graph2D::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (ShowBackgroundImage && BackgroundImage && !BackgroundImage->isNull())
        p.drawPixmap(rect(), *BackgroundImage);
    NeedsRedrawing = false;
}

void Graph2D::focusInEvent(QFocusEvent* event)
{
    HasFocus = true;
    QWidget::focusInEvent(event);
}

void Graph2D::focusOutEvent(QFocusEvent* event)
{
    HasFocus = false;
    QWidget::focusOutEvent(event);
}

// --- ColorPatch ---

ColorPatch::ColorPatch(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void ColorPatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    std::vector<const Specimen*> shown;
    if (NumColorsToShow == 1 && RefSpecimen)
        shown = {RefSpecimen.get()};
    else if (NumColorsToShow == 2 && RefSpecimen && TestSpecimen)
        shown = {RefSpecimen.get(), TestSpecimen.get()};
    if (shown.empty())
        return;
    const int w = width() / static_cast<int>(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        QRect r(static_cast<int>(i) * w, 0, w, height());
        p.fillRect(r, ToQColor(shown[i]->SpecColor));
        if (ShowIdentifiers) {
            p.setPen(Qt::black);
            p.drawText(r.adjusted(2, 0, -2, -2), Qt::AlignHCenter | Qt::AlignBottom,
                       QString::fromStdString(shown[i]->Id1));
        }
    }
    NeedsRedrawing = false;
}

// --- ColorSelector ---

void ColorRect::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(FillColor));
    p.setPen(ToQColor(BorderColor));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

ColorSelector::ColorSelector(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    rect1_ = new ColorRect(this);
    rect1_->setObjectName(QStringLiteral("Rectangle1"));
    rect1_->FillColor = Color(204, 204, 204);
    rct_ = new ColorRect(rect1_);
    rct_->setObjectName(QStringLiteral("RctColor"));
    // Presses on the inner rectangles belong to the selector.
    rect1_->setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(40, 20);
}

void ColorSelector::resizeEvent(QResizeEvent*)
{
    rect1_->setGeometry(0, 0, width(), height());
    rct_->setGeometry(3, 3, std::max(0, width() - 6), std::max(0, height() - 6));
}

void ColorSelector::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    emit MouseDown(pos.x(), pos.y());
}

// --- UpDownArrows ---

UpDownArrows::UpDownArrows(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void UpDownArrows::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = width(), h = height(), mid = h / 2;
    p.setPen(QColor(128, 128, 128));
    p.setBrush(QColor(240, 240, 240));
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3, 3);
    p.drawLine(1, mid, w - 2, mid);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    const int cx = w / 2;
    p.drawPolygon(QPolygon({QPoint(cx - 3, mid - 3), QPoint(cx + 3, mid - 3), QPoint(cx, mid - 7)}));
    p.drawPolygon(QPolygon({QPoint(cx - 3, mid + 3), QPoint(cx + 3, mid + 3), QPoint(cx, mid + 7)}));
}

void UpDownArrows::mousePressEvent(QMouseEvent* event)
{
    if (event->position().y() < height() / 2.0)
        emit Up();
    else
        emit Down();
}

} // namespace CollectionWidgets
