/*
 * Fills one window with a single colour. SetSwatch stores the three components and asks for a
 * repaint; Qt later sends the canvas a paint event, which calls back into CanSwatch_Paint to read
 * the fields as they are then.
 */
#include "measure/WinMonitorSpec.h"

#include "measure/MonitorPatch.h"
#include "ui/SingleWindow.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

SingleWindow<WinMonitorSpec> gWinMonitorSpecInstance;

class SwatchCanvas : public QWidget {
public:
    SwatchCanvas(WinMonitorSpec* owner, QWidget* parent) : QWidget(parent), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        owner_->CanSwatch_Paint(g);
    }

private:
    WinMonitorSpec* owner_;
};

} // namespace

WinMonitorSpec* WinMonitorSpec::Instance()
{
    return gWinMonitorSpecInstance.Instance([] { return new WinMonitorSpec; }, [](WinMonitorSpec& w) { w.show(); });
}

WinMonitorSpec* WinMonitorSpec::Existing() { return gWinMonitorSpecInstance.Existing(); }

void WinMonitorSpec::HideIfBuilt()
{
    // Asks the holder itself, since going through Instance() would build and show a window just to
    // hide it.
    if (gWinMonitorSpecInstance)
        gWinMonitorSpecInstance->hide();
}

// CustomizeWindowHint drops the default title bar buttons, so only the hints named here appear and
// no close button does.
WinMonitorSpec::WinMonitorSpec()
    : AppWindow(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::WindowMinMaxButtonsHint,
                false)
{
    setObjectName(QStringLiteral("WinMonitorSpec"));
    setWindowTitle(QStringLiteral("Measure Monitor"));
    SetBackgroundColor(Qt::white);
    SetContentSize(400, 400, true);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    auto* layout = new QVBoxLayout(Content());
    // Without zero margins the white background would show as a border around the colour.
    layout->setContentsMargins(0, 0, 0, 0);
    CanSwatch = new SwatchCanvas(this, Content());
    CanSwatch->setObjectName(QStringLiteral("CanSwatch"));
    CanSwatch->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(CanSwatch);
}

void WinMonitorSpec::CanSwatch_Paint(QPainter& g)
{
    const QColor colour(MonitorPatch::SwatchComponent(SwatchRed), MonitorPatch::SwatchComponent(SwatchGreen),
                        MonitorPatch::SwatchComponent(SwatchBlue));
    g.fillRect(QRect(0, 0, CanSwatch->width(), CanSwatch->height()), colour);
}

void WinMonitorSpec::SetSwatch(int64_t red, int64_t green, int64_t blue)
{
    SwatchRed = red;
    SwatchGreen = green;
    SwatchBlue = blue;
    // update() only schedules the paint: the new colour appears once the event loop runs, and
    // several calls before that show just the last colour.
    CanSwatch->update();
}

void WinMonitorSpec::closeEvent(QCloseEvent* event) { event->ignore(); }
