#include "ui/WinProgress.h"
#include "ui/SingleWindow.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <QBackingStore>
#include <QLabel>
#include <QProgressBar>

namespace {
SingleWindow<WinProgress> gWinProgress;

// Qt works out the bar's text (the percentage through the locale) at every
// new value to decide whether to draw; a bar that shows no text needs none.
class ProgressBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;
    QString text() const override { return isTextVisible() ? QProgressBar::text() : QString(); }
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

void WinProgress::SetValueDrawn(int value)
{
    QProgressBar* bar = ProgressBar1;
    const int64_t steps = static_cast<int64_t>(bar->maximum()) - bar->minimum();
    const auto width = [&](int v) { return (static_cast<int64_t>(v) - bar->minimum()) * bar->width() / steps; };
    const bool drawnAlike =
        steps > 0 && value != bar->maximum() && bar->value() >= bar->minimum() && width(value) == width(bar->value());
    // Qt draws the bar of its own accord only once it has moved by a whole
    // chunk since it was last drawn, and it is drawn here at every pixel, so
    // a value that moves no pixel is only set.
    bar->setValue(value);
    if (!drawnAlike)
        DrawNow(bar);
}

void WinProgress::DrawNow(QWidget* part)
{
    if (testAttribute(Qt::WA_Mapped)) {
        part->repaint();
        return;
    }
    QBackingStore* store = backingStore();
    if (!isVisible() || !windowHandle() || !store)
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
    if (value < maximum_ && std::abs(value - painted_) < std::max(1, maximum_ / 100))
        return;
    painted_ = value;
    p_->ProgressBar1->setValue(value);
    p_->DrawNow(p_->ProgressBar1);
}
