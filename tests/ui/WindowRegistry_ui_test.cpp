#include "ui/WindowRegistry.h"

#include "ui/AppWindow.h"
#include "ui/MenuBar1.h"
#include "ui/QtPlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QMainWindow>
#include <QMenu>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A registry of the test's own, so windows of other tests do not interfere.
class WindowRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { registry.install(); }
    WindowRegistry registry;
};

} // namespace

TEST_F(WindowRegistryTest, ShowingAndActivatingBringAWindowToTheFront)
{
    QMainWindow a, b;
    QDialog c;
    a.show();
    b.show();
    c.show();
    QApplication::processEvents();
    EXPECT_EQ(registry.windows(), (std::vector<QWidget*>{&c, &b, &a}));

    a.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(registry.frontWindow(), &a);
    EXPECT_EQ(registry.windows(), (std::vector<QWidget*>{&a, &c, &b}));
    EXPECT_EQ(registry.front<QDialog>(), &c);
    EXPECT_EQ(registry.windowsOf<QMainWindow>(), (std::vector<QMainWindow*>{&a, &b}));
}

TEST_F(WindowRegistryTest, HiddenWindowsAreSkipped)
{
    QMainWindow a, b;
    a.show();
    b.show();
    QApplication::processEvents();
    ASSERT_EQ(registry.front<QMainWindow>(), &b);

    b.hide();
    EXPECT_EQ(registry.front<QMainWindow>(), &a);
    EXPECT_EQ(registry.windows(), (std::vector<QWidget*>{&a}));
    EXPECT_EQ(registry.windows(true), (std::vector<QWidget*>{&b, &a}));

    a.hide();
    EXPECT_EQ(registry.frontWindow(), nullptr);
    EXPECT_EQ(registry.front<QMainWindow>(), nullptr);

    b.show(); // shown again: in front again
    QApplication::processEvents();
    EXPECT_EQ(registry.frontWindow(), &b);
}

TEST_F(WindowRegistryTest, ADestroyedWindowNeverDangles)
{
    QMainWindow a;
    auto b = std::make_unique<QMainWindow>();
    a.show();
    b->show();
    QApplication::processEvents();
    ASSERT_EQ(registry.frontWindow(), b.get());

    b.reset();
    EXPECT_EQ(registry.frontWindow(), &a);
    EXPECT_EQ(registry.windows(true), (std::vector<QWidget*>{&a}));
}

TEST_F(WindowRegistryTest, MenusAndChildWidgetsAreNotWindows)
{
    QMainWindow a;
    a.show();
    QApplication::processEvents();
    QMenu menu;
    menu.addAction("Item");
    menu.popup(QPoint(10, 10));
    QApplication::processEvents();
    EXPECT_EQ(registry.frontWindow(), &a);
    menu.hide();

    QWidget child(&a);
    registry.notifyActivated(&child);
    EXPECT_EQ(registry.windows(true), (std::vector<QWidget*>{&a}));
}

namespace {
// A window that counts how often it was raised.
struct RaiseCounter : QWidget {
    explicit RaiseCounter(Qt::WindowFlags flags) : QWidget(nullptr, flags) {}
    int raised = 0;
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ZOrderChange)
            ++raised;
        return QWidget::event(e);
    }
};
} // namespace

TEST_F(WindowRegistryTest, FloatingWindowsAreRaisedOverADocumentWindowComingToTheFront)
{
    RaiseCounter tool(Qt::Tool), other(Qt::Tool);
    WindowRegistry::setFloating(&tool);
    tool.show();
    other.show();
    QMainWindow document;
    QDialog dialog;
    QApplication::processEvents();
    tool.raised = other.raised = 0;

    document.show();
    EXPECT_GE(tool.raised, 1);
    EXPECT_EQ(other.raised, 0); // not floating: left where it is

    // Dialogs stay above the floating windows; a hidden one is not raised.
    tool.raised = 0;
    dialog.show();
    EXPECT_EQ(tool.raised, 0);
    tool.hide();
    QMainWindow second;
    second.show();
    EXPECT_EQ(tool.raised, 0);
}

// The window manager is told after the toolkit has shown the window (its own
// show writes a transient hint of its own), and again at every show.
TEST_F(WindowRegistryTest, TheWindowManagerIsToldOfAFloatingWindowAfterEachShow)
{
    struct Told {
        QWidget* window;
        bool shownByTheToolkit;
    };
    std::vector<Told> told;
    WindowRegistry::setFloatingShown([&told](QWidget* w) {
        told.push_back({w, w->windowHandle() && w->windowHandle()->isVisible()});
    });
    struct Restore {
        ~Restore() { WindowRegistry::setFloatingShown(nullptr); }
    } restore;
    QWidget tool(nullptr, Qt::Tool), other(nullptr, Qt::Tool);
    QMainWindow document;
    WindowRegistry::setFloating(&tool);
    tool.show();
    other.show();
    document.show();
    QApplication::processEvents();
    ASSERT_FALSE(told.empty());
    for (const Told& t : told) {
        EXPECT_EQ(t.window, &tool);
        EXPECT_TRUE(t.shownByTheToolkit);
    }

    const std::size_t before = told.size();
    tool.hide();
    tool.show();
    QApplication::processEvents();
    EXPECT_GT(told.size(), before);

    // Hidden again before the turn comes: nothing is told.
    const std::size_t shown = told.size();
    tool.hide();
    tool.show();
    tool.hide();
    QApplication::processEvents();
    EXPECT_EQ(told.size(), shown);
}

TEST(WindowRegistry, TheApplicationHasOneRegistry)
{
    // What one call is told, the next one knows.
    QMainWindow window;
    window.show();
    windowRegistry().notifyActivated(&window);
    EXPECT_EQ(windowRegistry().frontWindow(), &window);
}

// The Window menu's entry of a minimised window, and a window shown at its
// place (the measuring and connection windows), come back on the screen.
TEST_F(WindowRegistryTest, AMinimisedWindowIsRestoredWhenShownInFront)
{
    AppWindow shownAt(Qt::Window, false);
    QMainWindow listed;
    WindowMenuItem entry(&listed);
    const std::vector<std::pair<QWidget*, std::function<void()>>> cases = {
        {&listed, [&] { entry.Event_Action(); }},
        {&shownAt, [&] { shownAt.ShowAt(40, 40); }},
        {&listed, [&] { ShowInFront(&listed); }},
    };
    for (const auto& [window, bringBack] : cases) {
        window->show();
        window->showMinimized();
        QApplication::processEvents();
        ASSERT_TRUE(window->isMinimized());
        bringBack();
        QApplication::processEvents();
        EXPECT_FALSE(window->isMinimized()) << window->metaObject()->className();
        EXPECT_TRUE(window->isVisible());
    }
}

namespace {

bool ProcessUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 200 && !done(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace

// The window manager gives the keys to the window clicked last when the
// active window closes; the application hands them to the next window of
// its order instead, past a palette, and only for the active window's close.
TEST_F(WindowRegistryTest, TheActiveWindowClosedHandsTheKeysToTheNextWindowPastAPalette)
{
    QMainWindow behind, collection, palette, tool;
    WindowRegistry::setPassedOverAfterClose(&palette);
    for (QMainWindow* w : {&behind, &collection, &palette, &tool}) {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(ProcessUntil([w] { return QApplication::activeWindow() == w; }));
    }
    tool.close();
    EXPECT_TRUE(ProcessUntil([&] { return QApplication::activeWindow() == &collection; }))
        << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none");

    // A window closed behind the active one leaves the keys where they are.
    behind.close();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &collection);
    EXPECT_FALSE(behind.isVisible());
}

// A document's messages stand over its new window while it is read, where
// it is shown; elsewhere over the active window.
TEST_F(WindowRegistryTest, MessagesStandOverTheWindowTheyAreAboutWhereItIsShown)
{
    QMainWindow active, made;
    active.show();
    active.activateWindow();
    ASSERT_TRUE(ProcessUntil([&] { return QApplication::activeWindow() == &active; }));
    {
        MessagesOver over(&made);
        EXPECT_EQ(MessageParent(), &active);  // not shown yet
        made.show();
        EXPECT_EQ(MessageParent(), &made);
    }
    EXPECT_EQ(MessageParent(), &active);
}

namespace {

// The window manager's part, which the offscreen platform does not play:
// when the active window hides, the keys go to the window a dialog stood
// over, otherwise to `clickedLast` (none: left where they are).
class WindowManagerStandIn : public QObject {
public:
    WindowManagerStandIn() { qApp->installEventFilter(this); }
    QPointer<QWidget> clickedLast;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->isWindow())
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::WindowActivate)
            active_ = w;
        // Qt has taken the keys from it by the time it is told.
        if (event->type() == QEvent::Hide && w == active_) {
            QWidget* next = w->parentWidget() ? w->parentWidget()->window() : clickedLast.data();
            if (next && next != w)
                next->activateWindow();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> active_;
};

// Answers the modal dialog or message that `ask` shows, once it has the keys,
// and says which window it stood over.
QWidget* Answering(const std::function<void(QDialog&)>& answer, const std::function<void()>& ask)
{
    QPointer<QWidget> over;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || QApplication::activeWindow() != d)
            return;
        poll.stop();
        over = d->parentWidget();
        answer(*d);
    });
    poll.start(5);
    ask();
    return over;
}

void Press(QDialog& d, QMessageBox::ButtonRole role)
{
    for (QAbstractButton* b : static_cast<QMessageBox&>(d).buttons())
        if (static_cast<QMessageBox&>(d).buttonRole(b) == role) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button of role " << role;
}

const char* ActiveTitle()
{
    static std::string title;
    title = QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none";
    return title.c_str();
}

// A collection with unsaved changes: its close asks, as the application's do.
class ModifiedWindow : public AppWindow {
public:
    explicit ModifiedWindow(Platform& platform) : platform_(platform) {}
    MsgButton Answer = MsgButton::Cancel;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        MessageDialog prompt;
        prompt.Message = "Do you want to save the changes you made in the collection \"m3\"?";
        prompt.ActionCaption = "Save...";
        prompt.AlternateCaption = "Do Not Save";
        prompt.AlternateVisible = true;
        prompt.CancelVisible = true;
        Answer = platform_.ShowMessageDialog(prompt);
        if (Answer == MsgButton::Cancel)
            event->ignore();
    }

private:
    Platform& platform_;
};

} // namespace

// Who has the keys once a window, a dialog or a message closes: a window the
// user closed hands them to the window in front, never to the palette; a
// dialog or message stands over the window it concerns (from the palette, the
// collection in front) and gives the keys back to the window it was opened
// from, also where the window manager gives them to the one it stood over.
TEST(KeysAfterAClose, AWindowClosedHandsThemOnADialogGivesThemBack)
{
    windowRegistry().install();
    QtPlatform qt;
    WindowManagerStandIn manager;
    AppWindow other, collection, palette, preferences;
    other.setWindowTitle("other");
    collection.setWindowTitle("collection");
    palette.setWindowTitle("palette");
    preferences.setWindowTitle("preferences");
    for (AppWindow* w : {&other, &collection})
        WindowRegistry::setDocumentWindow(w);
    WindowRegistry::setPassedOverAfterClose(&palette);
    WindowRegistry::setMessagesOverFrontDocument(&palette);

    const auto answerMessage = [](QDialog& d) { Press(d, QMessageBox::AcceptRole); };
    const auto cancel = [](QDialog& d) { d.reject(); };
    struct Case {
        const char* what;
        QWidget* openedFrom;
        std::function<QWidget*()> closeIt; // the window the dialog stood over, if one showed
        QWidget* overExpected;
        QWidget* keysExpected;
    };
    const std::vector<Case> cases = {
        {"a tool window from the collection", &collection, [] {
             AppWindow tool;
             ShowInFront(&tool);
             ProcessUntil([&] { return QApplication::activeWindow() == &tool; });
             tool.close();
             return nullptr;
         }, nullptr, &collection},
        {"a tool window from the palette", &palette, [] {
             AppWindow tool(Qt::Tool);
             ShowInFront(&tool);
             ProcessUntil([&] { return QApplication::activeWindow() == &tool; });
             tool.close();
             return nullptr;
         }, nullptr, &collection},
        {"a dialog from the collection", &collection, [&] {
             Color c{1, 2, 3};
             return Answering(cancel, [&] { qt.SelectColor(c, ""); });
         }, &collection, &collection},
        {"a dialog from the palette", &palette, [&] {
             Color c{1, 2, 3};
             return Answering(cancel, [&] { qt.SelectColor(c, ""); });
         }, &collection, &palette},
        {"a message from the collection", &collection,
         [&] { return Answering(answerMessage, [&] { qt.MsgBox("A message"); }); }, &collection, &collection},
        {"a message from the palette", &palette,
         [&] { return Answering(answerMessage, [&] { qt.MsgBox("A message"); }); }, &collection, &palette},
        // Quit given in Preferences: the prompt about a collection.
        {"a message about the collection from a tool window", &preferences, [&] {
             MessagesOver aboutIt(&collection);
             return Answering(answerMessage, [&] { qt.MsgBox("About the collection"); });
         }, &collection, &preferences},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (QWidget* w : std::vector<QWidget*>{&other, &collection, c.openedFrom}) {
            ShowInFront(w);
            ASSERT_TRUE(ProcessUntil([w] { return QApplication::activeWindow() == w; }));
        }
        manager.clickedLast = c.openedFrom;
        EXPECT_EQ(c.closeIt(), c.overExpected);
        // Settled: a hand-over comes after the window manager's own choice.
        ProcessUntil([&] { return QApplication::activeWindow() == c.keysExpected; });
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), c.keysExpected) << ActiveTitle();
    }
}

// A dialog or message from the palette stands over the collection in front
// without being tied to it: tied, the window manager would raise the
// collection over the windows in front of it (a graph window). One opened
// from the collection, or one about it, is tied to it.
TEST(MessageParents, FromThePaletteOverTheFrontCollectionWithoutRaisingIt)
{
    windowRegistry().install();
    QtPlatform qt;
    AppWindow collection, graph, palette;
    WindowRegistry::setDocumentWindow(&collection);
    WindowRegistry::setMessagesOverFrontDocument(&palette);
    Color colour{1, 2, 3};
    const struct {
        const char* what;
        QWidget* openedFrom;
        std::function<void()> ask;
        bool tied;
    } cases[] = {
        {"a dialog from the palette", &palette, [&] { qt.SelectColor(colour, ""); }, false},
        {"a message from the palette", &palette, [&] { qt.MsgBox("A message"); }, false},
        {"a file dialog from the palette", &palette, [&] { qt.OpenFileDialog("Open", {}); }, false},
        {"a message about the collection from the palette", &palette, [&] {
             MessagesOver aboutIt(&collection);
             qt.MsgBox("About the collection");
         }, true},
        {"a dialog from the collection", &collection, [&] { qt.SelectColor(colour, ""); }, true},
        {"a message from the collection", &collection, [&] { qt.MsgBox("A message"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (QWidget* w : std::vector<QWidget*>{&collection, &graph, c.openedFrom}) {
            ShowInFront(w);
            ASSERT_TRUE(ProcessUntil([w] { return QApplication::activeWindow() == w; }));
        }
        // The window it is tied to for the window manager: its transient parent.
        QPointer<QWindow> tiedTo;
        const auto tiedAndCancelled = [&](QDialog& d) {
            tiedTo = d.windowHandle() ? d.windowHandle()->transientParent() : nullptr;
            d.reject();
        };
        EXPECT_EQ(Answering(tiedAndCancelled, c.ask), &collection);
        EXPECT_EQ(tiedTo, c.tied ? collection.windowHandle() : nullptr);
        // Nor does the collection's content or menu bar become a window of
        // its own, which the window manager would list beside it.
        const QList<QWidget*> parts = collection.findChildren<QWidget*>();
        ASSERT_FALSE(parts.empty());
        for (const QWidget* part : parts)
            if (!part->isWindow()) {
                EXPECT_FALSE(part->testAttribute(Qt::WA_NativeWindow)) << part->metaObject()->className();
                EXPECT_EQ(part->windowHandle(), nullptr) << part->metaObject()->className();
            }
    }
}

// A modified collection closed: its prompt stands over it; after Cancel it
// keeps the keys and a later hide of it hands nothing on; after Do Not Save
// the keys go to the window in front, past the palette clicked before.
TEST(KeysAfterAClose, AModifiedCollectionsPromptStandsOverItAndOnlyItsCloseHandsOn)
{
    windowRegistry().install();
    QtPlatform qt;
    WindowManagerStandIn manager;
    AppWindow other, palette;
    ModifiedWindow modified(qt);
    other.setWindowTitle("other");
    palette.setWindowTitle("palette");
    modified.setWindowTitle("modified");
    WindowRegistry::setDocumentWindow(&other);
    WindowRegistry::setDocumentWindow(&modified);
    WindowRegistry::setPassedOverAfterClose(&palette);
    WindowRegistry::setMessagesOverFrontDocument(&palette);
    const auto activate = [](std::initializer_list<QWidget*> order) {
        for (QWidget* w : order) {
            ShowInFront(w);
            ASSERT_TRUE(ProcessUntil([w] { return QApplication::activeWindow() == w; }));
        }
    };
    activate({&other, &palette, &modified});

    manager.clickedLast = nullptr;
    EXPECT_EQ(Answering([](QDialog& d) { Press(d, QMessageBox::RejectRole); }, [&] { modified.close(); }), &modified);
    EXPECT_EQ(modified.Answer, MsgButton::Cancel);
    ASSERT_TRUE(modified.isVisible());
    ASSERT_TRUE(ProcessUntil([&] { return QApplication::activeWindow() == &modified; })) << ActiveTitle();
    modified.hide();  // not a close
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_NE(QApplication::activeWindow(), &other);

    activate({&other, &palette, &modified});
    manager.clickedLast = &palette;
    EXPECT_EQ(Answering([](QDialog& d) { Press(d, QMessageBox::DestructiveRole); }, [&] { modified.close(); }),
              &modified);
    EXPECT_EQ(modified.Answer, MsgButton::Alternate);
    EXPECT_FALSE(modified.isVisible());
    ProcessUntil([&] { return QApplication::activeWindow() == &other; });
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &other) << ActiveTitle();
}

// What no document concerns, asked from the palette, stands over the
// collection in front, and centred on the screen where there is none; a
// minimised collection is not in front.
TEST(MessageParents, FromThePaletteOverTheFrontCollectionOrNone)
{
    windowRegistry().install();
    AppWindow palette, collection, tool;
    WindowRegistry::setMessagesOverFrontDocument(&palette);
    WindowRegistry::setDocumentWindow(&collection);
    for (AppWindow* w : {&collection, &tool, &palette}) {
        ShowInFront(w);
        ASSERT_TRUE(ProcessUntil([w] { return QApplication::activeWindow() == w; }));
    }
    EXPECT_EQ(MessageParent(), &collection);  // not the tool window in front of it
    collection.showMinimized();
    QApplication::processEvents();
    EXPECT_EQ(MessageParent(), nullptr);
    collection.hide();
    EXPECT_EQ(MessageParent(), nullptr);
}
