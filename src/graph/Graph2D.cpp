#include "graph/Graph2D.h"

#include "ui/MenuBar1.h"
#include "common/FreedMemory.h"
#include "common/NumberFormat.h"
#include "common/ParallelFor.h"
#include "common/ThreadPool.h"
#include "common/Platform.h"
#include "graph/GraphPainterQt.h"
#include "graph/PackedImage.h"
#include "specimen/SpecModule.h"
#include "ui/FileTypes.h"
#include "ui/ImageSave.h"
#include "ui/QtPlatform.h"
#include "ui/ShownText.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <stop_token>
#include <utility>
#include <vector>

namespace {

constexpr int BarSize = 16;
// Fewer groups than this per thread are not worth a layer of their own.
constexpr std::size_t GroupsPerLayer = 64;
// A picture of this many samples or more drawn on the window's thread is
// kept when a repaint asks for the same picture again.
constexpr std::size_t KeptFromSamples = 5000;

// The key as the zoom keys know it; with Ctrl held Qt gives no text.
QString KeyText(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Equal: return QStringLiteral("=");
    case Qt::Key_Plus: return QStringLiteral("+");
    case Qt::Key_Minus: return QStringLiteral("-");
    case Qt::Key_0: return QStringLiteral("0");
    default: return e->text();
    }
}

// A picture for the page drawn at `size`. The page may cover its last row
// or column only in part: the rest shows white, not what the memory held.
QImage NewBacking(const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

} // namespace

// What a picture drawn away from the window's thread, or kept from one drawn
// on it, is made of; equal inputs give equal pixels. What lies under the data and the notes are
// compared as drawn, so every setting they show counts; the data drawing
// reads only its groups, frame and scale.
struct Graph2D::PictureInputs {
    QImage below;  // everything under the data
    QImage notes;  // drawn over the data; null without notes
    // Those of a picture shown, packed in their place (Pack): then only
    // compared with what a repaint asks for, they need not take a picture's
    // memory each.
    bool packed = false;
    PackedImage packedBelow, packedNotes;
    double scale = 1;
    GraphData data;
    bool away = true;  // drawn away from the window's thread, or in one pass on it

    void Pack()
    {
        if (packed)
            return;
        packedBelow = PackedImage(below);
        packedNotes = PackedImage(notes);
        below = QImage();
        notes = QImage();
        packed = true;
    }
    bool SameLayers(const PictureInputs& o) const
    {
        if (packed && o.packed)
            return packedBelow == o.packedBelow && packedNotes == o.packedNotes;
        if (packed)
            return packedBelow.Same(o.below) && packedNotes.Same(o.notes);
        if (o.packed)
            return o.packedBelow.Same(below) && o.packedNotes.Same(notes);
        return below == o.below && notes == o.notes;
    }
    bool operator==(const PictureInputs& o) const
    {
        return away == o.away && scale == o.scale && data.Frame == o.data.Frame && SameLayers(o) &&
               (data.Groups == o.data.Groups ||
                (data.Groups && o.data.Groups && SameDrawing(*data.Groups, *o.data.Groups)));
    }
};

// ------------------------------------------------------------------ canvas

Graph2DCanvas::Graph2DCanvas(Graph2D* graph) : QWidget(graph), graph_(graph)
{
    setFocusPolicy(Qt::StrongFocus);
    // The picture covers what matters; a repaint draws nothing unless asked.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void Graph2DCanvas::Event_EnableMenuItems()
{
    if (graph_)
        graph_->Event_EnableMenuItems();
}

void Graph2DCanvas::paintEvent(QPaintEvent*)
{
    if (!graph_)
        return;
    QPainter g(this);
    graph_->CanGraph_Paint(g);
}

void Graph2DCanvas::mousePressEvent(QMouseEvent* event)
{
    if (!graph_)
        return;
    const QPointF pos = event->position();
    pressTaken_ = graph_->CanGraph_MouseDown(static_cast<int>(pos.x()), static_cast<int>(pos.y()));
    if (!pressTaken_)
        event->ignore();
}

void Graph2DCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (pressTaken_ && graph_) {
        pressTaken_ = false;
        const QPointF pos = event->position();
        graph_->CanGraph_MouseUp(static_cast<int>(pos.x()), static_cast<int>(pos.y()));
    }
}

void Graph2DCanvas::keyPressEvent(QKeyEvent* event)
{
    const bool command = event->modifiers() & Qt::ControlModifier;
    if (!graph_ || !graph_->CanGraph_KeyDown(KeyText(event), command))
        QWidget::keyPressEvent(event);
}

void Graph2DCanvas::keyReleaseEvent(QKeyEvent* event)
{
    if (graph_)
        graph_->CanGraph_KeyUp(KeyText(event));
    QWidget::keyReleaseEvent(event);
}

void Graph2DCanvas::focusInEvent(QFocusEvent* event)
{
    if (graph_)
        graph_->CanGraph_GotFocus();
    QWidget::focusInEvent(event);
}

void Graph2DCanvas::focusOutEvent(QFocusEvent* event)
{
    if (graph_)
        graph_->CanGraph_LostFocus();
    QWidget::focusOutEvent(event);
}

// ------------------------------------------------------------------ control

Graph2D::Graph2D(QWidget* parent) : QWidget(parent)
{
    canvas_ = new Graph2DCanvas(this);
    scrV_ = new QScrollBar(Qt::Vertical, this);
    scrH_ = new QScrollBar(Qt::Horizontal, this);
    for (QScrollBar* bar : {scrV_, scrH_}) {
        bar->setRange(ScrollBarMinimum, ScrollBarMaximum);
        bar->setValue(5000);
        bar->setSingleStep(10);
        bar->setPageStep(2000);
        bar->setTracking(true);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
    }
    connect(scrV_, &QScrollBar::valueChanged, this, [this] {
        if (!syncingBars_)
            ScrV_ValueChanged();
    });
    connect(scrH_, &QScrollBar::valueChanged, this, [this] {
        if (!syncingBars_)
            ScrH_ValueChanged();
    });
    setFocusPolicy(Qt::NoFocus);
    setTabOrder(scrH_, canvas_);
    setTabOrder(canvas_, scrV_);
    resize(100, 100);
}

Graph2D::~Graph2D()
{
    StopPicture();
    // The canvas outlives this part of the object while QWidget tears the
    // children down, and may still get focus events then.
    canvas_->graph_ = nullptr;
}

QWidget* Graph2D::CanGraph() const { return canvas_; }

double Graph2D::CanvasWidth() const { return std::max(0, width() - BarSize); }
double Graph2D::CanvasHeight() const { return std::max(0, height() - BarSize); }

void Graph2D::InvalidateCanvas() { canvas_->update(); }

bool Graph2D::AddGroup(const G2DGroup& group)
{
    if (Graph2DCore::AddGroup(group))
        return true;
    platform().MsgBox("Unable to allocate storage for group " + group.Name);
    return false;
}

bool Graph2D::AddGroup(G2DGroup&& group)
{
    if (Graph2DCore::AddGroup(std::move(group)))
        return true;
    platform().MsgBox("Unable to allocate storage for group " + group.Name);
    return false;
}

bool Graph2D::AddRegion(const G2DGroup& group)
{
    if (Graph2DCore::AddRegion(group))
        return true;
    platform().MsgBox("Unable to allocate storage for region " + group.Name);
    return false;
}

bool Graph2D::AddNote(const G2DGroup& group)
{
    if (Graph2DCore::AddNote(group))
        return true;
    platform().MsgBox("Unable to allocate storage for region " + group.Name);
    return false;
}

void Graph2D::Refresh()
{
    // The repaint decides whether the picture being drawn still serves.
    canvas_->update();
}

void Graph2D::SetBackgroundImage(const QImage& image)
{
    backgroundImage_ = image;
    BackgroundImageWidth = image.isNull() ? 0 : image.width();
    BackgroundImageHeight = image.isNull() ? 0 : image.height();
}

void Graph2D::ScrollBarsChanged()
{
    syncingBars_ = true;
    scrH_->setValue(ScrHValue);
    scrV_->setValue(ScrVValue);
    scrH_->setVisible(ScrHVisible);
    scrV_->setVisible(ScrVVisible);
    syncingBars_ = false;
}

void Graph2D::OffscreenCreated()
{
    // The pixels are made at the next draw, at the resolution the canvas needs.
    offscreen_ = QImage();
    shown_.reset();
}

bool Graph2D::FollowCanvas()
{
    // Until Initialize has run there is no page to follow the canvas with.
    if (!(PointsToInches > 0))
        return false;
    if (CanvasWidth() == BoundCanvasWidth && CanvasHeight() == BoundCanvasHeight)
        return false;
    BindPageAttributes();
    MakeOffscreen();
    NeedsRedrawing = true;
    return true;
}

void Graph2D::resizeEvent(QResizeEvent* event)
{
    const int w = width();
    const int h = height();
    canvas_->setGeometry(0, 0, std::max(0, w - BarSize), std::max(0, h - BarSize));
    scrV_->setGeometry(w - BarSize, 0, BarSize, std::max(0, h - BarSize));
    scrH_->setGeometry(0, h - BarSize, std::max(0, w - BarSize), BarSize);
    // Once set up, the page and its picture follow the canvas's proportions.
    if (FollowCanvas())
        canvas_->update();
    QWidget::resizeEvent(event);
}

void Graph2D::focusInEvent(QFocusEvent* event)
{
    Event_GotFocus();
    QWidget::focusInEvent(event);
}

void Graph2D::focusOutEvent(QFocusEvent* event)
{
    Event_LostFocus();
    QWidget::focusOutEvent(event);
}

// ------------------------------------------------------------ event handlers

bool Graph2D::CanGraph_MouseDown(int x, int y)
{
    canvas_->setFocus(Qt::MouseFocusReason);
    if (FollowCanvas())
        canvas_->update();
    return PickAt(x, y, CanvasWidth(), CanvasHeight());
}

void Graph2D::CanGraph_GotFocus() { HasFocus = true; }
void Graph2D::CanGraph_LostFocus() { HasFocus = false; }
void Graph2D::Event_GotFocus() { HasFocus = true; }
void Graph2D::Event_LostFocus() { HasFocus = false; }

void Graph2D::CanGraph_Paint(QPainter& g)
{
    // The strips the picture leaves uncovered show the control's background.
    const int w = canvas_->width();
    const int h = canvas_->height();
    const QColor background = palette().color(QPalette::Window);
    g.fillRect(QRect(std::max(0, w - BarSize), 0, BarSize, h), background);
    g.fillRect(QRect(0, std::max(0, h - BarSize), w, BarSize), background);
    const bool requested = NeedsRedrawing;
    bool drawn = false;
    PictureInputs drawnFrom;
    if (requested && !printing) {
        FollowCanvas();
        const std::size_t samples = OffscreenPictureExists ? DataSampleCount(DataGroups) : 0;
        if (OffscreenPictureExists && samples >= DrawAwayFromSamples) {
            // The canvas shows the picture before until the new one is done.
            double scale = 1;
            const QSize backing = Backing(g, w, h, scale);
            StartPicture(backing, scale);
            drawn = true;
        } else if (OffscreenPictureExists && samples >= KeptFromSamples) {
            drawn = KeepPicture(g, w, h, drawnFrom);
        }
    }
    if (!drawn) {
        // A picture still being drawn would replace this one when done.
        if (requested)
            StopPicture();
        DrawGraph(g, w, h);
        if (!drawnFrom.below.isNull() && !NeedsRedrawing) {
            shown_ = std::make_unique<PictureInputs>(std::move(drawnFrom));
            shown_->Pack();
        }
    }
    // Qt may ask for a repaint the graph did not request (an expose): show
    // the picture as last drawn, as the canvas would have kept it.
    if ((!requested || drawn) && !offscreen_.isNull())
        CopyToScreen(g, offscreen_, w, h);
}

void Graph2D::CanGraph_MouseUp(int, int) { ReleasePick(); }

bool Graph2D::CanGraph_KeyDown(const QString& key, bool command)
{
    return ZoomKey(key.toStdString(), command);
}

void Graph2D::CanGraph_KeyUp(const QString&) {}

void Graph2D::ScrV_ValueChanged() { ScrollV(scrV_->value()); }
void Graph2D::ScrH_ValueChanged() { ScrollH(scrH_->value()); }

void Graph2D::Event_EnableMenuItems()
{
    if (!HasFocus)
        return;
    MenuModel& menus = MenuBar1::Instance().Model();
    menus.SetText("FileSaveGraph", "Save Graph...");
    menus.SetText("FilePrint", "Print Graph...");
    menus.SetEnabled("FileSaveGraph", true);
    menus.SetEnabled("FilePageSetup", true);
    menus.SetEnabled("FilePrint", true);
}

// ----------------------------------------------------------------- drawing

double Graph2D::CalculateStringLength(const std::string& text, double size, const std::string& font, bool bold,
                                      bool italic)
{
    if (text.empty())
        return 0;
    return QFontMetricsF(GraphFont(font, size, bold, italic)).horizontalAdvance(ShownText(text));
}

bool Graph2D::RenderInto(QImage& image, double scale)
{
    QPainter p(&image);
    GraphPainterQt painter(p, scale, &backgroundImage_);
    return ComposeGraph(painter);
}

bool Graph2D::RenderPicture(QImage& image)
{
    FollowCanvas();
    if (!OffscreenPictureExists || OffscreenPictureWidth <= 0 || image.isNull())
        return false;
    // A picture asked for holds the graph whether or not the canvas was
    // drawn already; the canvas then draws anew at its next paint.
    NeedsRedrawing = true;
    return RenderInto(image, image.width() / static_cast<double>(OffscreenPictureWidth));
}

void Graph2D::DrawGraph(QPainter& surface, int surfaceWidth, int surfaceHeight)
{
    // A canvas resized while hidden gets no resize event until it is shown.
    FollowCanvas();
    if (!OffscreenPictureExists || !NeedsRedrawing)
        return;
    const double W = static_cast<double>(OffscreenPictureWidth);
    const double H = static_cast<double>(OffscreenPictureHeight);

    if (printing) {
        // Full resolution for paper; the copy keeps the picture's proportions
        // across the printable width.
        QImage page(static_cast<int>(W), static_cast<int>(H), QImage::Format_RGB32);
        if (page.isNull() || !RenderInto(page, 1.0))
            return;
        const int S = surfaceWidth;
        const int h = W == H ? S : static_cast<int>(std::trunc(S * H / W));
        surface.drawImage(QRect(0, 0, S, h), page);
        NeedsRedrawing = false;
        return;
    }

    double scale = 1;
    const QSize backing = Backing(surface, surfaceWidth, surfaceHeight, scale);
    shown_.reset();
    if (offscreen_.size() != backing)
        offscreen_ = NewBacking(backing);
    if (offscreen_.isNull() || !RenderInto(offscreen_, scale))
        return;
    CopyToScreen(surface, offscreen_, surfaceWidth, surfaceHeight);
    NeedsRedrawing = false;
}

QSize Graph2D::Backing(const QPainter& surface, int surfaceWidth, int surfaceHeight, double& scale) const
{
    const double W = static_cast<double>(OffscreenPictureWidth);
    const double H = static_cast<double>(OffscreenPictureHeight);
    const int coveredW = std::max(1, surfaceWidth - BarSize);
    const int coveredH = std::max(1, surfaceHeight - BarSize);
    // The picture is kept at the resolution the surface shows it at, never
    // above the page resolution: a graph costs what its canvas costs.
    const double dpr = surface.device() ? surface.device()->devicePixelRatioF() : 1.0;
    scale = std::max(coveredW * dpr / W, coveredH * dpr / H);
    scale = std::clamp(scale, 1e-3, 1.0);
    return QSize(std::max(1, static_cast<int>(std::ceil(W * scale))),
                 std::max(1, static_cast<int>(std::ceil(H * scale))));
}

// ------------------------------------------------ drawing away from the window

struct Graph2D::PictureJob {
    // The drawing threads' layers go back to the system as they are freed;
    // first, so it ends once the rest has gone.
    GivingBackFreedHeapEnds givingBack;
    std::uint64_t generation = 0;
    PictureInputs inputs;  // read by the worker, kept as they were drawn
    // Groups asked for since that draw as the job's do, kept in their place
    // once it is done.
    std::shared_ptr<const std::vector<G2DGroup>> sameGroups;
    QImage picture;        // what lies under the data, then the whole graph
    std::function<void(const std::stop_token&)> beforeData;
    // Last, so it is stopped and joined before the rest goes.
    ThreadPool::Task worker;
};

bool Graph2D::ComposeInputs(const QSize& backing, double scale, PictureInputs& inputs)
{
    inputs.scale = scale;
    inputs.below = NewBacking(backing);
    if (!Notes.empty()) {
        inputs.notes = QImage(backing, QImage::Format_ARGB32_Premultiplied);
        inputs.notes.fill(Qt::transparent);
    }
    if (inputs.below.isNull())
        return false;
    {
        // What lies under and over the data (text among it) is drawn here,
        // on the window's thread; the threads draw only data.
        QPainter below(&inputs.below);
        GraphPainterQt belowPainter(below, scale, &backgroundImage_);
        std::unique_ptr<QPainter> above;
        std::unique_ptr<GraphPainterQt> abovePainter;
        if (!inputs.notes.isNull()) {
            above = std::make_unique<QPainter>(&inputs.notes);
            abovePainter = std::make_unique<GraphPainterQt>(*above, scale, nullptr);
        }
        if (!ComposeAroundData(belowPainter, abovePainter.get(), inputs.data))
            return false;
    }
    inputs.data.Groups = DataGroups.Share();
    return true;
}

bool Graph2D::KeepPicture(const QPainter& surface, int surfaceWidth, int surfaceHeight, PictureInputs& inputs)
{
    double scale = 1;
    const QSize backing = Backing(surface, surfaceWidth, surfaceHeight, scale);
    const bool wasNotEmpty = GraphNotEmpty;
    inputs.away = false;
    const bool composed = ComposeInputs(backing, scale, inputs);
    GraphNotEmpty = wasNotEmpty;
    if (!composed) {
        inputs = PictureInputs();
        return false;
    }
    if (!job_ && shown_ && offscreen_.size() == backing && *shown_ == inputs) {
        NeedsRedrawing = false;
        // Groups held apart that draw alike: the graph's serve, and the
        // shown ones are let go.
        shown_->data.Groups = std::move(inputs.data.Groups);
        return true;
    }
    return false;
}

void Graph2D::StartPicture(const QSize& backing, double scale)
{
    PictureInputs inputs;
    const bool wasNotEmpty = GraphNotEmpty;
    if (!ComposeInputs(backing, scale, inputs)) {
        StopPicture();
        return;
    }
    NeedsRedrawing = false;

    // Asked again for the same picture (a repaint of the window, its
    // deactivation): the one being drawn or shown serves. Groups held apart
    // that draw alike take the place of those it was drawn from, so that one
    // array of them is kept (the drawing threads read the job's until done).
    if (job_ && job_->inputs == inputs) {
        GraphNotEmpty = wasNotEmpty;
        if (job_->inputs.data.Groups != inputs.data.Groups)
            job_->sameGroups = std::move(inputs.data.Groups);
        return;
    }
    StopPicture();
    if (shown_ && *shown_ == inputs) {
        GraphNotEmpty = true;
        shown_->data.Groups = std::move(inputs.data.Groups);
        return;
    }

    auto job = std::make_unique<PictureJob>();
    job->generation = ++jobGeneration_;
    job->picture = inputs.below.copy();
    if (job->picture.isNull()) {
        NeedsRedrawing = true;
        return;
    }
    job->inputs = std::move(inputs);
    job->beforeData = BeforeDataDrawn;
    PictureJob* j = job.get();
    job->worker = ThreadPool::Shared().Start([this, j](std::stop_token stop) {
        if (j->beforeData)
            j->beforeData(stop);
        const std::vector<G2DGroup>& groups = *j->inputs.data.Groups;
        const std::size_t n = groups.size();
        const std::size_t cores = UsableCores();
        const std::size_t threads = std::clamp<std::size_t>(n / GroupsPerLayer, 1, cores);
        // Contiguous ranges of groups, each into a layer of its own; the first
        // straight onto the picture. Layered in order they give the picture
        // drawn in one pass, but for the rounding of edge pixels.
        std::vector<QImage> layers(threads - 1);
        for (QImage& layer : layers) {
            layer = QImage(j->picture.size(), QImage::Format_ARGB32_Premultiplied);
            if (layer.isNull()) {
                layers.clear();
                break;
            }
            layer.fill(Qt::transparent);
        }
        const std::size_t ranges = layers.size() + 1;
        ParallelFor(ranges, 1, [&](std::size_t begin, std::size_t end) {
            for (std::size_t k = begin; k < end; ++k) {
                QImage& target = k == 0 ? j->picture : layers[k - 1];
                QPainter p(&target);
                GraphPainterQt painter(p, j->inputs.scale, nullptr);
                DrawDataGroups(painter, j->inputs.data.Frame, groups, k * n / ranges, (k + 1) * n / ranges, true,
                               stop);
            }
        });
        if (stop.stop_requested())
            return;
        {
            QPainter p(&j->picture);
            for (const QImage& layer : layers) {
                if (stop.stop_requested())
                    return;
                p.drawImage(0, 0, layer);
            }
            if (!j->inputs.notes.isNull())
                p.drawImage(0, 0, j->inputs.notes);
        }
        if (stop.stop_requested())
            return;
        const std::uint64_t generation = j->generation;
        QMetaObject::invokeMethod(this, [this, generation] { FinishPicture(generation); }, Qt::QueuedConnection);
    });
    job_ = std::move(job);
}

void Graph2D::StopPicture()
{
    // Its task is asked to stop and joined as it goes.
    job_.reset();
}

void Graph2D::FinishPicture(std::uint64_t generation)
{
    if (!job_ || job_->generation != generation)
        return;
    job_->worker.Join();
    offscreen_ = std::move(job_->picture);
    if (job_->sameGroups)
        job_->inputs.data.Groups = std::move(job_->sameGroups);
    shown_ = std::make_unique<PictureInputs>(std::move(job_->inputs));
    shown_->Pack();
    job_.reset();
    // The drawing threads' layers and marker stamps and the picture before
    // (with its groups) went back to the C library, which would keep their
    // pages, tens of megabytes after a large picture, until reused.
    ReturnFreedMemory();
    GraphNotEmpty = true;
    // Shown as the picture as last drawn.
    canvas_->update();
    emit PictureReady();
}

void Graph2D::WaitForPicture()
{
    if (!job_)
        return;
    // A picture no pool thread has taken yet is drawn here. (Only
    // StopPicture asks a picture to stop, and it drops the job.)
    job_->worker.Join();
    FinishPicture(job_->generation);
}

void Graph2D::ForgetPictures()
{
    StopPicture();
    shown_.reset();
}

void Graph2D::CopyToScreen(QPainter& surface, const QImage& picture, int surfaceWidth, int surfaceHeight)
{
    surface.save();
    surface.setRenderHint(QPainter::SmoothPixmapTransform, true);
    surface.drawImage(QRect(0, 0, surfaceWidth - BarSize, surfaceHeight - BarSize), picture);
    const int controlHeight = height();
    if (ShowMagnification) {
        surface.setFont(GraphFont("System", 9, false, false));
        surface.setPen(QColor(160, 160, 160));
        surface.drawText(QPointF(3, controlHeight - 17), QString::fromStdString(MagnificationText()));
    }
    if (DisplayLabel) {
        const double w = CalculateStringLength(LabelText, 10, "System", false, false);
        surface.fillRect(QRectF(LabelX - w / 2 - 2, controlHeight - LabelY - 34, w + 4, 14), Qt::white);
        surface.setFont(GraphFont("System", 10, false, false));
        surface.setPen(Qt::black);
        surface.drawText(QPointF(LabelX - w / 2, controlHeight - LabelY - 23), ShownText(LabelText));
    }
    surface.restore();
}

// ------------------------------------------------------ printing and saving

Graph2D::FocusReturn::FocusReturn(Graph2D& graph) : graph_(graph), held_(QApplication::focusWidget()) {}

Graph2D::FocusReturn::~FocusReturn()
{
    if (held_ && held_->isVisible() && QApplication::focusWidget() != held_) {
        held_->activateWindow();
        held_->setFocus(Qt::ActiveWindowFocusReason);
    }
    // The focus events may have come and gone while the dialog was up.
    graph_.HasFocus = graph_.canvas_->hasFocus();
}

namespace {

std::function<std::string*()>& PrintSettingsSource()
{
    static std::function<std::string*()> source;
    return source;
}

} // namespace

void Graph2D::SetPrintSettingsSource(std::function<std::string*()> source) { PrintSettingsSource() = std::move(source); }

std::string* Graph2D::FrontPrintSettings() { return PrintSettingsSource() ? PrintSettingsSource()() : nullptr; }

void Graph2D::PrintGraph()
{
    // Without a collection window there is no page setup to keep: the
    // printer's defaults serve.
    const FocusReturn focus(*this);
    std::string* kept = FrontPrintSettings();
    std::string setup = kept ? *kept : std::string();
    if (kept && setup.empty()) {
        if (!platform().PageSetupDialog(setup))
            return;
        *kept = setup;
    }
    auto* qtPlatform = dynamic_cast<QtPlatform*>(&platform());
    if (!platform().PrintDialog(setup))
        return;
    QPaintDevice* target = nullptr;
    if (PrintTarget) {
        target = PrintTarget();
    } else if (qtPlatform) {
        QPrinter& printer = qtPlatform->printer();
        printer.setResolution(std::min(printer.resolution(), 360));
        target = &printer;
    }
    if (!target)
        return;
    QPainter page(target);
    if (!page.isActive())
        return;
    struct Printing {
        bool& flag;
        ~Printing() { flag = false; }
    } guard{printing};
    printing = true;
    NeedsRedrawing = true;
    DrawGraph(page, target->width(), target->height());
}

void Graph2D::SaveGraph()
{
    const FocusReturn focus(*this);
    const std::vector<G2DGroup>& groups = DataGroups;
    const std::string proposed = groups.size() == 1 ? groups.front().Name : std::string("Untitled Graph");
    const std::string path =
        platform().SaveFileDialog("Save Graph", proposed, PictureSaveTypes());
    if (path.empty())
        return;

    const ImageFormat* format = ImageFormatForFile(path);
    if (!format) {
        platform().MsgBox("The graph was not saved. Give the file name one of the extensions .jpg, .jpeg, .jfif, "
                          ".jpe, .png, .tif, .tiff, .jfx or .gif.");
        return;
    }
    if (!OffscreenPictureExists) {
        platform().MsgBox("** Error ** Unable to save the graph.");
        return;
    }

    QImage picture(static_cast<int>(OffscreenPictureWidth), static_cast<int>(OffscreenPictureHeight),
                   QImage::Format_RGB32);
    if (picture.isNull()) {
        platform().MsgBox("** Error ** Not enough memory to save the graph.");
        return;
    }
    const double perMetre = PageResolution / (PageUnits == 0 ? 0.0254 : 0.01);
    picture.setDotsPerMeterX(static_cast<int>(std::lround(perMetre)));
    picture.setDotsPerMeterY(static_cast<int>(std::lround(perMetre)));
    picture.fill(Qt::white);
    {
        // Drawn through a backing of its own, so the canvas keeps its picture.
        QImage screenPicture;
        std::swap(screenPicture, offscreen_);
        QPainter p(&picture);
        NeedsRedrawing = true;
        DrawGraph(p, picture.width(), picture.height());
        std::swap(screenPicture, offscreen_);
    }

    if (WriteImageFile(picture, path, *format, "** Error ** Unable to save the graph."))
        platform().FileUsed(path);
}
