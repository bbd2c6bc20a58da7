#include "ui/ModalWindow.h"

#include "ui/WindowStacking.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>

namespace {

std::function<void(QWidget*)>& StandIn()
{
    static std::function<void(QWidget*)> standIn;
    return standIn;
}

// Ends the modal loop when the window is hidden or closed.
class EndOnHide : public QObject {
public:
    explicit EndOnHide(QEventLoop& loop) : loop_(loop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
            loop_.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& loop_;
};

} // namespace

void SetModalStandIn(std::function<void(QWidget*)> standIn)
{
    StandIn() = std::move(standIn);
}

void ShowModal(QWidget* window)
{
    if (!window)
        return;
    if (StandIn()) {
        StandIn()(window);
        return;
    }
    QPointer<QWidget> guard(window);
    // Declared before the filter, so the loop outlives the reference the filter holds.
    QEventLoop loop;
    EndOnHide filter(loop);
    window->installEventFilter(&filter);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Set before show(), because Qt does not apply a new modality to a window already visible.
    window->setWindowModality(Qt::ApplicationModal);
    const bool raised = OpenAboveWindowsKeptAbove(window);
    window->show();
    window->raise();
    window->activateWindow();
    loop.exec();
    // Null if the window was destroyed during the wait. Changing a window flag hides a visible
    // window, hence the visibility test below.
    if (guard) {
        guard->removeEventFilter(&filter);
        guard->setWindowModality(Qt::NonModal);
        // Kept above only while it waits for its answer.
        if (raised && !guard->isVisible())
            guard->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    }
}
