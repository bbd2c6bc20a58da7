#include "ui/AppWindow.h"

#include "ui/WindowRegistry.h"
#include "ui/WindowStacking.h"

#include <QApplication>
#include <QLayout>
#include <QMenuBar>
#include <QPixmapCache>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <limits>

namespace {
const QString kMark = QStringLiteral("[*]");

QRect gScreenArea;

// The available area of the screen that holds most of `frame` (the primary
// screen when none holds any of it).
QRect AreaFor(const QRect& frame)
{
    if (!gScreenArea.isEmpty())
        return gScreenArea;
    QScreen* best = nullptr;
    long long most = 0;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect common = s->availableGeometry().intersected(frame);
        const long long a = common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
        if (a > most) {
            most = a;
            best = s;
        }
    }
    if (!best)
        best = QGuiApplication::primaryScreen();
    return best ? best->availableGeometry() : QRect();
}

// How far the window manager's frame reaches out around `w`: its own once
// framed, before that another shown window's, one of its kind where there is
// one (a palette's frame may be narrower).
QMargins FrameMarginsOf(const QWidget* w)
{
    auto margins = [](const QWidget* x) {
        const QRect frame = x->frameGeometry(), inside = x->geometry();
        return QMargins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                        frame.bottom() - inside.bottom());
    };
    auto framed = [](const QWidget* x) { return x->frameGeometry() != x->geometry(); };
    if (framed(w))
        return margins(w);
    const QWidget* stand = nullptr;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == w || !other->isVisible() || !framed(other))
            continue;
        if (other->windowType() == w->windowType())
            return margins(other);
        if (!stand)
            stand = other;
    }
    return stand ? margins(stand) : QMargins();
}

// The window's frame as the window manager draws it. Before the window is
// first shown its own frame is not known yet; another shown window's
// stands in for it. A window whose native window exists already is placed
// by its content's corner, so its frame will reach that far up and left.
QRect FrameOf(const QWidget* w)
{
    const QMargins margins = FrameMarginsOf(w);
    const bool framed = w->frameGeometry() != w->geometry();
    const QPoint corner =
        !framed && w->testAttribute(Qt::WA_WState_Created) ? QPoint(margins.left(), margins.top()) : QPoint();
    return QRect(w->pos() - corner, w->size().grownBy(margins));
}

// Moves `w` so that its frame, now `frame`, begins at `to`.
void MoveFrame(QWidget* w, const QRect& frame, const QPoint& to)
{
    w->move(w->pos() + to - frame.topLeft());
}

// The top left corner that puts `frame` inside `area`; a frame larger than
// the area keeps its top or left edge on the area's.
QPoint Inside(const QRect& frame, const QRect& area)
{
    const int x = std::max(area.left(), std::min(frame.left(), area.left() + area.width() - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.top() + area.height() - frame.height()));
    return QPoint(x, y);
}

// How far `frame` moves to lie inside `area` (an empty one: the screens
// are not known), as far as its size allows.
QPoint IntoArea(const QRect& frame, const QRect& area)
{
    return area.isEmpty() || area.contains(frame) ? QPoint() : Inside(frame, area) - frame.topLeft();
}

} // namespace

QString WindowName(const QWidget* w)
{
    const QString title = w ? w->windowTitle() : QString();
    QString name;
    for (qsizetype i = 0; i < title.size();) {
        if (title.mid(i, 6) == kMark + kMark) {
            name += kMark;
            i += 6;
        } else if (title.mid(i, 3) == kMark) {
            i += 3;
        } else {
            name += title[i++];
        }
    }
    return name;
}

void SetMarkedTitle(QWidget* w, const QString& name)
{
    QString escaped = name;
    escaped.replace(kMark, kMark + kMark);
    w->setWindowTitle(escaped + kMark);
}

std::function<QMenuBar*(QWidget*)>& MenuBarMaker()
{
    static std::function<QMenuBar*(QWidget*)> make;
    return make;
}

void AppWindow::SetMenuBarMaker(std::function<QMenuBar*(QWidget* window)> make) { MenuBarMaker() = std::move(make); }

void AppWindow::SetScreenArea(const QRect& area) { gScreenArea = area; }
QRect AppWindow::ScreenArea() { return gScreenArea; }

AppWindow::AppWindow(Qt::WindowFlags flags, bool withMenuBar) : QMainWindow(nullptr, flags)
{
    content_ = new QWidget(this);
    setCentralWidget(content_);
    if (withMenuBar && MenuBarMaker())
        setMenuBar(MenuBarMaker()(this));
}

AppWindow::~AppWindow()
{
    // The style keys the pixmaps it draws by the palette, and each window's
    // palette is its own: a closed window's pixmaps are never drawn again,
    // yet the cache would keep them to its limit. Those of open windows are
    // made again at their next paint, the same.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
        QThread::currentThread() == QCoreApplication::instance()->thread())
        QPixmapCache::clear();
}

void AppWindow::SetContentSize(int width, int height, bool resizable)
{
    if (resizable) {
        content_->setMinimumSize(0, 0);
        content_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        int extra = menuWidget() ? menuWidget()->sizeHint().height() : 0;
        resize(width, height + extra);
    } else {
        content_->setFixedSize(width, height);
        layout()->setSizeConstraint(QLayout::SetFixedSize);
        adjustSize();
    }
}

int AppWindow::ContentWidth() const { return content_->width(); }
int AppWindow::ContentHeight() const { return content_->height(); }

void AppWindow::SetBackgroundColor(const QColor& color)
{
    content_->setAutoFillBackground(true);
    QPalette pal = content_->palette();
    pal.setColor(QPalette::Window, color);
    content_->setPalette(pal);
}

void AppWindow::MoveTo(int64_t left, int64_t top)
{
    auto toInt = [](int64_t v) {
        return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    move(toInt(left), toInt(top));
    // A remembered place may lie on a screen that is no longer there.
    KeepOnScreen();
}

void AppWindow::MoveToCascade(int left, int top, int dx, int dy, int64_t step)
{
    constexpr int64_t kEndless = std::numeric_limits<int64_t>::max();
    // The cascade places the window's own area, as it places a window shown
    // before it was framed; the frame reaches that far out around it.
    const QMargins margins = FrameMarginsOf(this);
    const QPoint corner(margins.left(), margins.top());
    const QSize frameSize = size().grownBy(margins);
    const QRect area = AreaFor(QRect(QPoint(left, top) - corner, frameSize));
    int64_t places = kEndless;
    if (!area.isEmpty()) {
        // The first place counts even when the window is too large for it.
        auto steps = [](int room, int d) -> int64_t { return d > 0 ? std::max(room, 0) / d : kEndless - 1; };
        places = 1 + std::min(steps(area.left() + area.width() - frameSize.width() - (left - corner.x()), dx),
                              steps(area.top() + area.height() - frameSize.height() - (top - corner.y()), dy));
    }
    const int64_t place = step < 0 ? 0 : step % places;
    auto toInt = [](int64_t v) {
        return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min() / 2,
                                                    std::numeric_limits<int>::max() / 2));
    };
    // Places far down an endless cascade stay within int before they are multiplied.
    const int64_t p = std::min<int64_t>(place, std::numeric_limits<int>::max());
    const QPoint at(toInt(left + dx * p), toInt(top + dy * p));
    // A window too large for the cascade's first place (a tall one on a
    // screen scaled up) goes up and left until all of it shows, in one move;
    // and again once shown, should its own frame differ from the one it was
    // given. Its own area is placed whether it is on the screen yet or not
    // (move() would place a window not yet made by its frame).
    setGeometry(QRect(at + IntoArea(QRect(at - corner, frameSize), area), size()));
    if (frameGeometry() == geometry()) {
        placedAt_ = geometry().topLeft();
        if (windowHandle())
            windowHandle()->installEventFilter(this);
    }
}

namespace {

long long Covered(const QRect& frame, const std::vector<QRect>& others)
{
    long long covered = 0;
    for (const QRect& o : others) {
        const QRect common = frame.intersected(o);
        if (!common.isEmpty())
            covered += static_cast<long long>(common.width()) * common.height();
    }
    return covered;
}

} // namespace

void AppWindow::MoveClearOfWindowsAbove()
{
    QRect frame = FrameOf(this);
    std::vector<QRect> above;
    for (const QWidget* w : WindowsKeptAbove(this))
        above.push_back(w->frameGeometry());
    if (Covered(frame, above) == 0)
        return;
    // The edges of the screen and of each window above are where a clear
    // place begins; the nearest of the least covered wins.
    const QRect area = AreaFor(frame);
    std::vector<int> xs = {frame.left()}, ys = {frame.top()};
    if (!area.isEmpty()) {
        xs.insert(xs.end(), {area.left(), area.left() + area.width() - frame.width()});
        ys.insert(ys.end(), {area.top(), area.top() + area.height() - frame.height()});
    }
    for (const QRect& o : above) {
        xs.insert(xs.end(), {o.left() + o.width(), o.left() - frame.width()});
        ys.insert(ys.end(), {o.top() + o.height(), o.top() - frame.height()});
    }
    const QPoint from = frame.topLeft();
    QPoint best = from;
    long long bestCovered = Covered(frame, above);
    long long bestDistance = 0;
    for (int x : xs)
        for (int y : ys) {
            QRect place(QPoint(x, y), frame.size());
            if (!area.isEmpty())
                place.moveTopLeft(Inside(place, area));
            const long long covered = Covered(place, above);
            const long long distance = std::llabs(static_cast<long long>(place.left()) - from.x()) +
                                       std::llabs(static_cast<long long>(place.top()) - from.y());
            if (covered < bestCovered || (covered == bestCovered && distance < bestDistance)) {
                best = place.topLeft();
                bestCovered = covered;
                bestDistance = distance;
            }
        }
    MoveFrame(this, frame, best);
}

void AppWindow::KeepOnScreen()
{
    const QRect frame = FrameOf(this);
    const QPoint by = IntoArea(frame, AreaFor(frame));
    if (!by.isNull())
        move(pos() + by);
}

bool AppWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Once the window manager has framed the window and put it where it was
    // placed: until then its frame and place may be those of its first show.
    // The native window's own geometry: the widget learns of a move only
    // after its filters.
    QWindow* handle = windowHandle();
    if (watched == handle && placedAt_ && handle->isExposed() && handle->frameGeometry() != handle->geometry() &&
        handle->geometry().topLeft() == *placedAt_) {
        handle->removeEventFilter(this);
        placedAt_.reset();
        const QRect frame = handle->frameGeometry();
        const QPoint by = IntoArea(frame, AreaFor(frame));
        // Framed, it is placed by its frame.
        if (!by.isNull())
            handle->setFramePosition(frame.topLeft() + by);
    }
    return QMainWindow::eventFilter(watched, event);
}

bool AppWindow::event(QEvent* event)
{
    if (event->type() != QEvent::Close)
        return QMainWindow::event(event);
    // What the window asks while it closes (its save prompt, a failed save)
    // is about it, wherever the close came from (Quit with the palette active).
    bool handled = false;
    {
        MessagesOver over(this);
        handled = QMainWindow::event(event);
    }
    if (!event->isAccepted())
        WindowRegistry::closeRefused(this);
    return handled;
}

void AppWindow::showEvent(QShowEvent* event)
{
    if (placedAt_ && windowHandle())
        windowHandle()->installEventFilter(this);
    if (!placed_) {
        placed_ = true;
        if (!testAttribute(Qt::WA_Moved)) {
            // The screen of the window the user works in.
            const QWidget* active = QApplication::activeWindow();
            const QRect frame = FrameOf(this);
            const QRect area = AreaFor(active ? active->frameGeometry() : QRect());
            if (!area.isEmpty()) {
                QRect centred = frame;
                centred.moveCenter(area.center());
                MoveFrame(this, frame, Inside(centred, area));
            }
        }
    }
    QMainWindow::showEvent(event);
}

void AppWindow::ShowAt(int64_t left, int64_t top)
{
    MoveTo(left, top);
    ShowInFront(this);
}
