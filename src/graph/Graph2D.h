#pragma once
// The plotting control placed in the collection, difference, graph, lighting
// and search windows. It lays the graph out on a virtual printed page, draws
// it from its data groups, regions and notes into an offscreen picture
// (Graph2DCore does the drawing) and shows that picture on its canvas, with
// picking, zooming, scrolling, printing and saving.
//
// A client sets the layout values, calls Initialize, sets limits and scales,
// adds groups, then sets NeedsRedrawing and calls Refresh().
#include "graph/Graph2DCore.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>

class QPaintDevice;
class QPainter;
class QScrollBar;
class Graph2D;

// The canvas the graph is shown on; it takes the keyboard focus.
class Graph2DCanvas : public QWidget {
    Q_OBJECT
public:
    explicit Graph2DCanvas(Graph2D* graph);
    // Reached by the menu enabling while the canvas holds the focus.
    Q_INVOKABLE void Event_EnableMenuItems();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class Graph2D;
    Graph2D* graph_;
    bool pressTaken_ = false;
};

class Graph2D : public QWidget, public Graph2DCore {
    Q_OBJECT
signals:
    // A picture drawn away from the window's thread is shown.
    void PictureReady();

public:
    explicit Graph2D(QWidget* parent = nullptr);
    ~Graph2D() override;

    QWidget* CanGraph() const;
    QScrollBar* ScrV() const { return scrV_; }
    QScrollBar* ScrH() const { return scrH_; }

    // The picture drawn under the data when ShowBackgroundImage is set.
    void SetBackgroundImage(const QImage& image);
    const QImage& BackgroundImage() const { return backgroundImage_; }

    // Asks the canvas to repaint without erasing (draws when NeedsRedrawing is set).
    void Refresh();

    // As the core's, saying so when memory runs out.
    bool AddGroup(const G2DGroup& group) override;
    bool AddGroup(G2DGroup&& group) override;
    bool AddRegion(const G2DGroup& group) override;
    bool AddNote(const G2DGroup& group) override;

    // Event handlers of the canvas, the scroll bars and the control.
    virtual bool CanGraph_MouseDown(int x, int y);
    virtual void CanGraph_GotFocus();
    virtual void CanGraph_LostFocus();
    virtual void CanGraph_Paint(QPainter& g);
    virtual void CanGraph_MouseUp(int x, int y);
    virtual bool CanGraph_KeyDown(const QString& key, bool command);
    virtual void CanGraph_KeyUp(const QString& key);
    virtual void ScrV_ValueChanged();
    virtual void ScrH_ValueChanged();
    Q_INVOKABLE virtual void Event_EnableMenuItems();
    virtual void Event_GotFocus();
    virtual void Event_LostFocus();

    // Draws the graph anew into the offscreen picture when there is one and
    // NeedsRedrawing is set, then copies it onto `surface` (surfaceWidth by
    // surfaceHeight pixels): across the page width when printing, otherwise
    // into the surface less 16 pixels right and below, with the
    // magnification indicator and the pick label.
    virtual void DrawGraph(QPainter& surface, int surfaceWidth, int surfaceHeight);

    virtual void PrintGraph();
    virtual void SaveGraph();

    double CalculateStringLength(const std::string& text, double size, const std::string& font, bool bold,
                                 bool italic) override;

    // The offscreen picture as last drawn (empty until the first draw).
    const QImage& OffscreenPicture() const { return offscreen_; }

    // Draws the whole graph into `image` as the offscreen picture shrunk to
    // the image's width, whatever the canvas shows, and leaves the graph
    // marked for drawing anew; false when there is nothing to draw it from.
    bool RenderPicture(QImage& image);

    // A canvas picture of at least this many data samples is drawn away from
    // the window's thread, on several threads, while the canvas keeps
    // showing the picture before it. A request for a picture that would be
    // the same as the one being drawn or shown draws nothing and keeps that
    // one; a request for another abandons the one being drawn.
    std::size_t DrawAwayFromSamples = 50000;
    // True while such a picture is being drawn.
    bool PictureInProgress() const { return job_ != nullptr; }
    // Waits for the picture being drawn, if any, and shows it.
    void WaitForPicture();
    // Called on the drawing thread before a picture's data are drawn, with
    // the token that abandons it: tests count drawings and hold one in
    // progress with it. Read when a drawing starts.
    std::function<void(const std::stop_token& abandoned)> BeforeDataDrawn;
    // The next picture is drawn anew even when it would be the same as the
    // one being drawn or shown (tests compare with such a picture).
    void ForgetPictures();

    // Where FrontPrintSettings finds the page setup to keep: the front
    // collection window's, set at start-up. Unset, there is none.
    static void SetPrintSettingsSource(std::function<std::string*()> source);

    // Where PrintGraph paints after the print dialog was confirmed: by
    // default the platform's printer; tests point it at a picture.
    std::function<QPaintDevice*()> PrintTarget;

protected:
    // The page setup kept by the front collection window (from the source
    // set above); null when none is open.
    virtual std::string* FrontPrintSettings();

    double CanvasWidth() const override;
    double CanvasHeight() const override;
    void InvalidateCanvas() override;
    void ScrollBarsChanged() override;
    void OffscreenCreated() override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class Graph2DCanvas;
    // Binds the page and the picture to the canvas again when its size changed
    // since they were bound; true when it did.
    bool FollowCanvas();
    // Draws the whole graph into `image`, whose pixels stand for the
    // offscreen picture's at `scale` (1 when printing).
    bool RenderInto(QImage& image, double scale);
    void CopyToScreen(QPainter& surface, const QImage& picture, int surfaceWidth, int surfaceHeight);
    // The size of the canvas picture for a surface, and its scale.
    QSize Backing(const QPainter& surface, int surfaceWidth, int surfaceHeight, double& scale) const;
    struct PictureInputs;
    // What a picture for `backing` at `scale` is drawn from: everything
    // under the data and the notes drawn, the data frame and the groups.
    bool ComposeInputs(const QSize& backing, double scale, PictureInputs& inputs);
    // Whether the picture shown, drawn on the window's thread, is the one a
    // repaint of the surface asks for again; `inputs` gets what it asks for.
    bool KeepPicture(const QPainter& surface, int surfaceWidth, int surfaceHeight, PictureInputs& inputs);
    void StartPicture(const QSize& backing, double scale);
    void StopPicture();
    void FinishPicture(std::uint64_t generation);

    // A dialog takes the keyboard focus, and not every window system hands it
    // back when the dialog closes: at the end of its scope this gives it back
    // to the widget that held it at the start, and HasFocus follows.
    class FocusReturn {
    public:
        explicit FocusReturn(Graph2D& graph);
        ~FocusReturn();
        FocusReturn(const FocusReturn&) = delete;
        FocusReturn& operator=(const FocusReturn&) = delete;

    private:
        Graph2D& graph_;
        QPointer<QWidget> held_;
    };

    struct PictureJob;
    std::unique_ptr<PictureJob> job_;
    // What the picture shown was drawn from, when it was drawn away from the
    // window's thread; null once anything else was drawn into it.
    std::unique_ptr<PictureInputs> shown_;
    std::uint64_t jobGeneration_ = 0;

    Graph2DCanvas* canvas_ = nullptr;
    QScrollBar* scrV_ = nullptr;
    QScrollBar* scrH_ = nullptr;
    QImage offscreen_;
    QImage backgroundImage_;
    bool syncingBars_ = false;
};
