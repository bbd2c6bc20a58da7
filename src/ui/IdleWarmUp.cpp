/*
 * Works through a queue of small jobs from the event loop, where a zero-delay timer set after each
 * step brings the next. A queue is a child of its owner and dies with it. A process-wide list of
 * guarded pointers lets other code empty the queues or count what they hold.
 */
#include "ui/IdleWarmUp.h"

#include <QFontMetricsF>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <utility>

namespace {

class WarmUp : public QObject {
public:
    WarmUp(std::vector<WarmUpStep> steps, QObject* owner) : QObject(owner), steps_(steps.begin(), steps.end()) {}

    void Next()
    {
        if (steps_.empty()) {
            deleteLater();
            return;
        }
        // Taken off the queue before it runs, so a step that drops the warm-ups clears only those
        // behind it, not itself.
        WarmUpStep step = std::move(steps_.front());
        steps_.pop_front();
        step();
        QTimer::singleShot(0, this, [this] { Next(); });
    }

    int Left() const { return static_cast<int>(steps_.size()); }
    void Drop() { steps_.clear(); }

private:
    std::deque<WarmUpStep> steps_;
};

std::vector<QPointer<WarmUp>>& Running()
{
    static std::vector<QPointer<WarmUp>> running;
    return running;
}

} // namespace

void StartIdleWarmUp(std::vector<WarmUpStep> steps, int delayMs, QObject* owner)
{
    if (steps.empty())
        return;
    auto* w = new WarmUp(std::move(steps), owner);
    // Finished warm-ups leave null pointers behind, swept out only when another starts.
    std::erase_if(Running(), [](const QPointer<WarmUp>& p) { return p.isNull(); });
    Running().emplace_back(w);
    QTimer::singleShot(delayMs, w, [w] { w->Next(); });
}

void DropIdleWarmUp(const QObject* owner)
{
    for (const QPointer<WarmUp>& w : Running())
        if (w && w->parent() == owner)
            w->Drop();
}

int IdleWarmUpStepsLeft()
{
    int left = 0;
    for (const QPointer<WarmUp>& w : Running())
        if (w)
            left += w->Left();
    return left;
}

void WarmUpFont(const QFont& font)
{
    // Glyphs are left to the first drawing: rasterising every one a window
    // might show took several times what it saved there.
    QFontMetricsF(font).horizontalAdvance(QStringLiteral("Ag0"));
}
