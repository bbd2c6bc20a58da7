#include "ui/WinProgress.h"
#include "ui/SingleWindow.h"
#include "ui/WindowRegistry.h"

#include <algorithm>
#include <cstdlib>

#include <QBackingStore>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QShowEvent>
#include <QThread>

namespace {
SingleWindow<WinProgress> gWinProgress;

// Qt works out the bar's text (the percentage through the locale) at every
// new value to decide whether to draw; a bar that shows no text needs none.
//
// The bar is drawn flat, a frame and the part done filled: the style's
// rounded, shaded bar cost some 600,000 instructions a drawing, more than a
// few hundred records' reading, and it is drawn once a frame.
class ProgressBar : public QProgressBar {
public:
    explicit ProgressBar(QWidget* parent) : QProgressBar(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    QString text() const override { return isTextVisible() ? QProgressBar::text() : QString(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Filled rectangles only: a pen's outline costs many times a fill.
        QPainter p(this);
        const QRect inside = rect().adjusted(1, 1, -1, -1);
        p.fillRect(rect(), palette().dark());
        p.fillRect(inside, palette().base());
        const qint64 span = qint64(maximum()) - minimum();
        const qint64 done = std::clamp<qint64>(qint64(value()) - minimum(), 0, std::max<qint64>(span, 0));
        if (span > 0 && done > 0)
            p.fillRect(QRect(inside.left(), inside.top(), int(inside.width() * done / span), inside.height()),
                       palette().highlight());
    }
};
} // namespace

WinProgress* WinProgress::Instance()
{
    return gWinProgress.Instance([] { return new WinProgress; }, [](WinProgress& w) { w.show(); });
}

WinProgress::WinProgress()
    : AppWindow(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::WindowMinimizeButtonHint,
                false)
{
    setObjectName(QStringLiteral("WinProgress"));
    setWindowTitle(QStringLiteral("Progress"));
    // It takes no keys: a window closing during an open hands them on past it.
    WindowRegistry::setPassedOverAfterClose(this);
    SetBackgroundColor(Qt::white);
    SetContentSize(290, 76, false);

    TxtMessage = new QLabel(QStringLiteral("Message"), Content());
    TxtMessage->setObjectName(QStringLiteral("TxtMessage"));
    TxtMessage->setGeometry(20, 14, 250, 20);
    QFont font = TxtMessage->font();
    font.setPixelSize(11);
    TxtMessage->setFont(font);

    ProgressBar1 = new ProgressBar(Content());
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(20, 44, 250, 12);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
}

qint64 WinProgress::SteadyMs()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

bool WinProgress::ValueDue(int value, int shown, int maximum) const
{
    if (value >= maximum)
        return true;
    // A value within a hundredth of the one shown, or of the one the clock
    // last kept waiting, waits without asking it: a read reports every record.
    const int step = std::max(1, maximum / 100);
    if (std::abs(value - shown) < step || (clockRefused_ && std::abs(value - *clockRefused_) < step))
        return false;
    if (FrameDue()) {
        clockRefused_.reset();
        return true;
    }
    clockRefused_ = value;
    return false;
}

void WinProgress::SetValueDrawn(int value)
{
    // The bar repaints itself at each new value it shows, so it is given one
    // only when the window is drawn.
    const int maximum = ProgressBar1->maximum();
    if (!ValueDue(value, ProgressBar1->value(), maximum))
        return;
    // The last value is drawn once, however often the end is reported.
    if (value == maximum && value == ProgressBar1->value())
        return;
    // Qt's bar repaints itself at once when a value moves it; kept from that,
    // it is drawn once, by the drawing below.
    ProgressBar1->setUpdatesEnabled(false);
    ProgressBar1->setValue(value);
    ProgressBar1->setUpdatesEnabled(true);
    DrawNow(ProgressBar1);
}

void WinProgress::showEvent(QShowEvent* event)
{
    AppWindow::showEvent(event);
    if (event->spontaneous())
        return;
    awaitingExposure_ = true;
    drawnAt_.reset();
    clockRefused_.reset();
    busy_.emplace();
}

void WinProgress::hideEvent(QHideEvent* event)
{
    AppWindow::hideEvent(event);
    if (event->spontaneous())
        return; // minimised: the step goes on
    awaitingExposure_ = false;
    busy_.reset();
}

void WinProgress::WaitUntilExposed()
{
    // Qt paints a window once it has handled the window system's word that
    // it is shown (the widget is then mapped), which may come after the
    // platform window already counts as exposed. Timers stay out (the
    // measuring ticks among them) as in every wait, and so do sockets and
    // input: only the window system's own events and the posted ones
    // (layouts, repaints) run, none of them the user's.
    constexpr QEventLoop::ProcessEventsFlags flags =
        QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() && !testAttribute(Qt::WA_Mapped) && waited.elapsed() < kShownWithinMs) {
        QCoreApplication::processEvents(flags);
        if (!testAttribute(Qt::WA_Mapped))
            QThread::msleep(1);
    }
}

void WinProgress::DrawNow(QWidget* part)
{
    if (!isVisible())
        return;
    if (awaitingExposure_) {
        awaitingExposure_ = false;
        WaitUntilExposed();
    }
    drawnAt_ = FrameClockMs();
    if (testAttribute(Qt::WA_Mapped)) {
        part->repaint();
        return;
    }
    // Not shown yet: Qt keeps every drawing back until the window system's
    // word comes, so the window is laid in its backing store here.
    QBackingStore* store = backingStore();
    if (!windowHandle() || !store)
        return;
    const QRegion area(rect());
    if (store->size() != size())
        store->resize(size());
    store->beginPaint(area);
    if (QPaintDevice* device = store->paintDevice())
        render(device, QPoint(), area, QWidget::DrawWindowBackground | QWidget::DrawChildren);
    store->endPaint();
    store->flush(area, windowHandle());
}

ProgressShown::ProgressShown(const QString& message, int maximum) : p_(WinProgress::Instance()), maximum_(maximum)
{
    p_->ProgressBar1->setMaximum(maximum);
    p_->ProgressBar1->setValue(0);
    p_->TxtMessage->setText(message);
    p_->show();
}

ProgressShown::~ProgressShown()
{
    if (!p_)
        return;
    p_->hide();
    p_->TxtMessage->clear();
}

void ProgressShown::Step(int value)
{
    if (!p_->ValueDue(value, painted_, maximum_))
        return;
    painted_ = value;
    p_->ProgressBar1->setValue(value);
    // The whole window: some users name each step in the message.
    p_->DrawNow(p_);
}
