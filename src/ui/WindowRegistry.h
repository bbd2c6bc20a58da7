#pragma once
// Every top-level window of the application in the order in which the
// windows were last activated, front-most first. Qt cannot tell which
// window is in front, so the "front window" queries of the application
// ask here. Hidden windows are skipped by the queries; destroyed windows
// drop out by themselves.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class WindowRegistry : public QObject {
    Q_OBJECT
public:
    // Watches qApp for window activation and showing once installed.
    void install();

    // Records `window` (a top-level widget) as the front-most window.
    void notifyActivated(QWidget* window);
    // Forgets a window (also happens by itself when it is destroyed).
    void remove(QWidget* window);
    // Forgets for good a hidden window that only waits to be destroyed (a file
    // dialog answered): no query lists it again, as if it were gone already.
    void dismiss(QWidget* window);

    // Marks a window as floating above the document windows (the measuring
    // windows): whenever a document window comes to the front, the floating
    // windows are raised over it again, whatever the window manager did.
    static void setFloating(QWidget* window);
    static bool isFloating(const QWidget* window);
    // What runs once a floating window has been shown, each time it is
    // (KeepAboveApplicationWindows unless replaced, as tests do).
    static void setFloatingShown(std::function<void(QWidget*)> shown);

    // Marks a window that holds a document (a collection window).
    static void setDocumentWindow(QWidget* window);
    static bool isDocumentWindow(const QWidget* window);
    // Marks a window whose messages and dialogs stand over the front document
    // window, centred on the screen where there is none (the Tools palette,
    // small and at the screen's edge).
    static void setMessagesOverFrontDocument(QWidget* window);
    static bool isMessagesOverFrontDocument(const QWidget* window);

    // Marks a window that is not activated when the window in front of it
    // closes (the Tools palette, whose menus hold no document's commands, and
    // the Progress window).
    static void setPassedOverAfterClose(QWidget* window);
    static bool isPassedOverAfterClose(const QWidget* window);

    // A window tells the registries that it refused to close (Cancel on its
    // save prompt), so that no later hide of it hands the keys on.
    static void closeRefused(QWidget* window);

    // Front-most visible window, or nullptr.
    QWidget* frontWindow() const;
    // Front-most visible window that satisfies `accept`, or nullptr.
    QWidget* frontWindow(const std::function<bool(QWidget*)>& accept) const;
    // Front-most visible window of class T, or nullptr.
    template <typename T>
    T* front() const
    {
        return qobject_cast<T*>(frontWindow([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; }));
    }
    // All live windows in activation order, front-most first; hidden ones
    // only when asked for.
    std::vector<QWidget*> windows(bool includeHidden = false) const;
    // Visible windows of class T, front-most first.
    template <typename T>
    std::vector<T*> windowsOf() const
    {
        std::vector<T*> out;
        for (QWidget* w : windows())
            if (T* t = qobject_cast<T*>(w))
                out.push_back(t);
        return out;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prune();
    void raiseFloating();
    // A window whose close hands the keys on: not a dialog, a message or a
    // window shown modally.
    static bool handsTheKeysOnWhenClosed(const QWidget* window);
    // Activates the window now in front of the order, that window closed;
    // the window manager would give the keys to the one clicked last.
    void activateNextAfter(QWidget* closed);

    std::vector<QPointer<QWidget>> order_; // front-most first
    QPointer<QWidget> closing_;             // the active window, asked to close
};

// The application's one registry.
WindowRegistry& windowRegistry();

// Menus, tool tips and the like are windows to Qt but not to the user.
bool isApplicationWindow(const QWidget* w);
// A window is of the document kind when it is an ordinary top-level window
// (Qt::Window) that is not modal. Floating windows are Qt::Tool windows;
// modal ones set a window modality.
bool IsDocumentKind(const QWidget* w);
// Every window the application has, front-most first, hidden ones included.
std::vector<QWidget*> AllApplicationWindows();
// The window Edit Copy and Paste serve: the front-most visible document-kind window.
QWidget* FrontCopyWindow();
// Shows the window and brings it to the front. A minimised window is restored
// first: show() and raise() leave it minimised.
void ShowInFront(QWidget* w);

// While one lives, the messages and dialogs the application shows stand over
// `window` where it is shown: a window made for a document, whose messages
// about it come before the window manager has made it the active one.
class MessagesOver {
public:
    explicit MessagesOver(QWidget* window);
    ~MessagesOver();
    MessagesOver(const MessagesOver&) = delete;
    MessagesOver& operator=(const MessagesOver&) = delete;

private:
    QPointer<QWidget> previous_;
};
// The window a message or dialog shown now is opened from: the active one,
// or else the one in front.
QWidget* MessagesOpenedFrom();
// The window the application's messages and dialogs stand over now: that of
// the innermost MessagesOver where it is shown (a window's close counts as
// one), otherwise the window they are opened from, or for one marked so (the
// palette) the front document window; nullptr, centred on the screen, where
// there is none.
QWidget* MessageParent();
// Whether `dialog`, made over MessageParent(), stands there only for the window
// it is opened from (the palette's front document window). Tied to that
// window for the window manager, it would raise it with itself over the
// windows in front of it (a Graph 2D window over the collection); it stands
// over it tied to the application alone.
bool StandsOverWithoutRaising(const QWidget* dialog);

// Lives while a modal dialog is answered. A dialog that stands over another
// window than the one it was opened from (a save prompt of Quit, one opened
// from the palette) leaves the keys with the window it stood over, as the
// window manager gives them; this gives them back to the window it was opened
// from.
class KeysBackToOpener {
public:
    explicit KeysBackToOpener(const QWidget* dialog);
    ~KeysBackToOpener();
    KeysBackToOpener(const KeysBackToOpener&) = delete;
    KeysBackToOpener& operator=(const KeysBackToOpener&) = delete;

private:
    QPointer<const QWidget> dialog_;
    QPointer<QWidget> from_;
};
