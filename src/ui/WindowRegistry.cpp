#include "ui/WindowRegistry.h"

#include "ui/WindowStacking.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

#include <algorithm>

namespace {

constexpr const char* kDismissed = "dismissedWindow";
constexpr const char* kPassedOver = "passedOverAfterClose";
constexpr const char* kDocument = "holdsADocument";
constexpr const char* kOverFrontDocument = "messagesOverFrontDocument";

// Told to the registries by a window whose close it refused.
QEvent::Type CloseRefusedEvent()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QPointer<QWidget>& messagesOver()
{
    static QPointer<QWidget> window;
    return window;
}

} // namespace

bool isApplicationWindow(const QWidget* w)
{
    if (!w || !w->isWindow() || w->property(kDismissed).toBool())
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

bool IsDocumentKind(const QWidget* w)
{
    return w && w->windowType() == Qt::Window && w->windowModality() == Qt::NonModal;
}

std::vector<QWidget*> AllApplicationWindows()
{
    std::vector<QWidget*> all = windowRegistry().windows(true);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isApplicationWindow(w) && std::find(all.begin(), all.end(), w) == all.end())
            all.push_back(w);
    return all;
}

QWidget* FrontCopyWindow()
{
    return windowRegistry().frontWindow([](QWidget* w) { return IsDocumentKind(w); });
}

void ShowInFront(QWidget* w)
{
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}

MessagesOver::MessagesOver(QWidget* window) : previous_(messagesOver()) { messagesOver() = window; }

MessagesOver::~MessagesOver() { messagesOver() = previous_; }

QWidget* MessagesOpenedFrom()
{
    // The active window, or the one in front while the window manager has
    // not made any active yet (a dialog just answered).
    QWidget* from = QApplication::activeWindow();
    if (isApplicationWindow(from) && from->isVisible())
        return from;
    return windowRegistry().frontWindow([](QWidget* w) { return isApplicationWindow(w) && !w->isMinimized(); });
}

namespace {

// MessageParent, and whether it is the front document window only because the
// window the message is opened from asks for it.
QWidget* MessageParent(bool& forTheOpener)
{
    forTheOpener = false;
    QWidget* over = messagesOver().data();
    if (over && over->isVisible())
        return over;
    QWidget* from = MessagesOpenedFrom();
    if (from && WindowRegistry::isMessagesOverFrontDocument(from)) {
        forTheOpener = true;
        return windowRegistry().frontWindow(
            [](QWidget* w) { return WindowRegistry::isDocumentWindow(w) && !w->isMinimized(); });
    }
    return from;
}

} // namespace

QWidget* MessageParent()
{
    bool forTheOpener = false;
    return MessageParent(forTheOpener);
}

bool StandsOverWithoutRaising(const QWidget* dialog)
{
    bool forTheOpener = false;
    QWidget* parent = MessageParent(forTheOpener);
    return forTheOpener && parent && dialog && dialog->parentWidget() == parent;
}

KeysBackToOpener::KeysBackToOpener(const QWidget* dialog) : dialog_(dialog), from_(MessagesOpenedFrom()) {}

KeysBackToOpener::~KeysBackToOpener()
{
    const QWidget* over = dialog_ ? dialog_->parentWidget() : nullptr;
    if (from_ && from_->isVisible() && (!over || over->window() != from_) && !QApplication::activeModalWidget())
        from_->activateWindow();
}

namespace {

std::function<void(QWidget*)>& floatingShown()
{
    static std::function<void(QWidget*)> shown = KeepAboveApplicationWindows;
    return shown;
}

} // namespace

WindowRegistry& windowRegistry()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::install()
{
    if (qApp)
        qApp->installEventFilter(this);
}

void WindowRegistry::notifyActivated(QWidget* window)
{
    if (!isApplicationWindow(window))
        return;
    prune();
    auto it = std::find(order_.begin(), order_.end(), window);
    if (it != order_.end())
        order_.erase(it);
    order_.insert(order_.begin(), QPointer<QWidget>(window));
}

void WindowRegistry::remove(QWidget* window)
{
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [window](const QPointer<QWidget>& p) { return p.isNull() || p == window; }),
                 order_.end());
}

void WindowRegistry::dismiss(QWidget* window)
{
    window->setProperty(kDismissed, true);
    remove(window);
}

void WindowRegistry::prune()
{
    remove(nullptr);
}

QWidget* WindowRegistry::frontWindow() const
{
    return frontWindow([](QWidget*) { return true; });
}

QWidget* WindowRegistry::frontWindow(const std::function<bool(QWidget*)>& accept) const
{
    for (const QPointer<QWidget>& p : order_) {
        QWidget* w = p.data();
        if (w && w->isVisible() && accept(w))
            return w;
    }
    return nullptr;
}

std::vector<QWidget*> WindowRegistry::windows(bool includeHidden) const
{
    std::vector<QWidget*> out;
    for (const QPointer<QWidget>& p : order_) {
        QWidget* w = p.data();
        if (w && (includeHidden || w->isVisible()))
            out.push_back(w);
    }
    return out;
}

bool WindowRegistry::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    const bool activated = type == QEvent::WindowActivate || (type == QEvent::Show && !event->spontaneous());
    if (activated)
        notifyActivated(widget);
    // Only the user's close of the active window hands the keys on, once the
    // window hides; a refused close hides nothing.
    if (type == QEvent::Close && handsTheKeysOnWhenClosed(widget) && QApplication::activeWindow() == widget)
        closing_ = widget;
    else if (type == CloseRefusedEvent() && widget == closing_)
        closing_ = nullptr;
    else if (type == QEvent::Hide && !event->spontaneous() && widget == closing_) {
        closing_ = nullptr;
        activateNextAfter(widget);
    }
    // The window manager keeps a floating window above the others only when
    // told so, and a title-bar click on the active window reaches no one else.
    // Told after the toolkit's own show, which writes a hint of its own.
    if (type == QEvent::Show && widget->isWindow() && isFloating(widget))
        QTimer::singleShot(0, widget, [widget] {
            if (widget->isVisible() && floatingShown())
                floatingShown()(widget);
        });
    // A document window come to the front (activated, clicked, restored) must
    // not cover the floating ones; dialogs and message boxes stay above them.
    const bool toFront = activated || type == QEvent::MouseButtonPress ||
                         (type == QEvent::WindowStateChange && !widget->isMinimized());
    if (toFront) {
        QWidget* window = widget->window();
        if (window->windowType() == Qt::Window && !isFloating(window) && (!activated || window == widget))
            raiseFloating();
    }
    return QObject::eventFilter(watched, event);
}

void WindowRegistry::setFloating(QWidget* window)
{
    window->setProperty("floatsAboveDocuments", true);
}

void WindowRegistry::setFloatingShown(std::function<void(QWidget*)> shown)
{
    floatingShown() = shown ? std::move(shown) : KeepAboveApplicationWindows;
}

void WindowRegistry::closeRefused(QWidget* window)
{
    QEvent notice(CloseRefusedEvent());
    QCoreApplication::sendEvent(window, &notice);
}

bool WindowRegistry::handsTheKeysOnWhenClosed(const QWidget* window)
{
    // A dialog or a message gives the keys back to the window it belongs to
    // by itself, as does a window of ours shown modally.
    return isApplicationWindow(window) && !qobject_cast<const QDialog*>(window) &&
           window->windowModality() == Qt::NonModal;
}

void WindowRegistry::setDocumentWindow(QWidget* window) { window->setProperty(kDocument, true); }

bool WindowRegistry::isDocumentWindow(const QWidget* window) { return window->property(kDocument).toBool(); }

void WindowRegistry::setMessagesOverFrontDocument(QWidget* window) { window->setProperty(kOverFrontDocument, true); }

bool WindowRegistry::isMessagesOverFrontDocument(const QWidget* window)
{
    return window->property(kOverFrontDocument).toBool();
}

void WindowRegistry::setPassedOverAfterClose(QWidget* window) { window->setProperty(kPassedOver, true); }

bool WindowRegistry::isPassedOverAfterClose(const QWidget* window) { return window->property(kPassedOver).toBool(); }

void WindowRegistry::activateNextAfter(QWidget* closed)
{
    QPointer<QWidget> next = frontWindow([closed](QWidget* w) {
        return w != closed && isApplicationWindow(w) && !w->isMinimized() && !isPassedOverAfterClose(w);
    });
    if (!next)
        return;
    // After the toolkit has finished the hide, which moves its own focus.
    QTimer::singleShot(0, next, [next] {
        if (next && next->isVisible() && !QApplication::activeModalWidget() && QApplication::activeWindow() != next) {
            next->raise();
            next->activateWindow();
        }
    });
}

bool WindowRegistry::isFloating(const QWidget* window)
{
    return window->property("floatsAboveDocuments").toBool();
}

void WindowRegistry::raiseFloating()
{
    prune();
    // Back-most first, so that they keep their order among themselves.
    const std::vector<QPointer<QWidget>> order = order_;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        QWidget* w = it->data();
        if (w && isFloating(w) && w->isVisible() && !w->isMinimized())
            w->raise();
    }
}
