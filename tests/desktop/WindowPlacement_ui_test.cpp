// Where the window manager shows the application's windows: the modal
// dialogs over the windows kept above the others, and a new collection
// window wholly on the screen, whatever the screen's scale (this program
// also runs on a 2560 by 1600 screen at a scale of 2, as a test of its own).
#include "Desktop.h"

#include "collection/CollectionWindows.h"
#include "collection/ExportDialogFixture.h"
#include "measure/WinMonitorSpec.h"
#include "ui/ModalWindow.h"
#include "ui/QtPlatform.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <string>

namespace {

// A window manager slow to restack or frame only makes a test wait; this
// bound is a guard against a hang, not a limit on its speed.
constexpr int kHangGuardMs = 60000;

class ModalDialogsOnTheDesktop : public ExportDialogTest {
protected:
    void SetUp() override
    {
        ExportDialogTest::SetUp();
        ASSERT_WINDOW_MANAGER();
        setPlatform(&qt);
        // The floating measuring window and the monitor patch over the
        // middle of the screen, where the dialogs open.
        measuring.setWindowTitle(QStringLiteral("Measuring"));
        WindowRegistry::setFloating(&measuring);
        measuring.setGeometry(300, 250, 600, 500);
        measuring.show();
        patch = WinMonitorSpec::Instance();
        patch->setGeometry(440, 300, 400, 400);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&measuring, kHangGuardMs));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(patch, kHangGuardMs));
    }
    void TearDown() override
    {
        WinMonitorSpec::HideIfBuilt();
        measuring.hide();
        ExportDialogTest::TearDown();
    }

    // Whether the modal window that `open` shows comes to stand above the
    // measuring window, the patch and the window it was opened over, once
    // the window manager has restacked, and stays so for a moment; the
    // window is then dismissed, so `open` returns.
    ::testing::AssertionResult StackedAboveWhileOpen(const std::function<void()>& open)
    {
        bool above = false;
        std::string seen = "no modal window showed";
        bool answered = false;
        QElapsedTimer waited;
        waited.start();
        qint64 aboveSince = -1;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || answered)
                return;
            const std::vector<xcb_window_t> stack = desktop::StackingOrder();
            const auto at = [&](const QWidget* w) {
                return std::find(stack.begin(), stack.end(), static_cast<xcb_window_t>(w->winId())) - stack.begin();
            };
            const auto size = static_cast<long>(stack.size());
            const auto top = at(modal);
            // The window it was opened over, where it has one the window manager stacks.
            const QWidget* parent = modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
            const auto under = parent ? at(parent) : size;
            const bool now = top < size && top > at(&measuring) && top > at(patch) && (under == size || top > under);
            seen = "stacked " + std::to_string(top) + " from the bottom, the measuring window " +
                   std::to_string(at(&measuring)) + ", the patch " + std::to_string(at(patch)) +
                   (under < size ? ", the window it was opened over " + std::to_string(under) : std::string()) +
                   ", of " + std::to_string(stack.size());
            if (!now)
                aboveSince = -1;
            else if (aboveSince < 0)
                aboveSince = waited.elapsed();
            // Above for 300 ms: not only until the window manager restacks.
            above = now && waited.elapsed() - aboveSince >= 300;
            if (above || waited.elapsed() > kHangGuardMs) {
                answered = true;
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->hide();
            }
        });
        poll.start(10);
        open();
        return above ? ::testing::AssertionSuccess()
                     : ::testing::AssertionFailure() << "not above after " << kHangGuardMs / 1000 << " s: " << seen;
    }

    QtPlatform qt;
    AppWindow measuring{Qt::Tool, false};
    WinMonitorSpec* patch = nullptr;
};

} // namespace

// Export's Save As dialog, and every other modal dialog the application
// shows, opens above the windows kept above the others, so that the file
// list and the name field can be used.
TEST_F(ModalDialogsOnTheDesktop, EveryModalDialogOpensAboveTheWindowsKeptAboveTheOthers)
{
    WinCollection* w = Mixed();
    w->show();
    WinExport* d = Open(w);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d, kHangGuardMs));
    d->activateWindow();
    ASSERT_TRUE(desktop::RunUntil([&] { return QApplication::activeWindow() == d; }, kHangGuardMs));
    EXPECT_TRUE(StackedAboveWhileOpen([&] { d->BtnExport->click(); })) << "Export's save dialog";

    const std::vector<FileType> text = {{"Text Files", {".txt"}}};
    MessageDialog prompt;
    prompt.Message = "Save changes to the collection before closing?";
    prompt.ActionCaption = "Save...";
    prompt.CancelVisible = prompt.AlternateVisible = true;
    AppWindow question(Qt::Dialog, false);  // as the questions of ours are
    question.SetContentSize(200, 100, false);
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"save dialog", [&] { qt.SaveFileDialog("Save As", "x.txt", text); }},
        {"open dialog", [&] { qt.OpenFileDialog("Open", text); }},
        {"message box", [&] { qt.MsgBox("A message"); }},
        {"save prompt", [&] { qt.ShowMessageDialog(prompt); }},
        {"colour picker", [&] {
             Color c(10, 20, 30);
             qt.SelectColor(c, "Colour");
         }},
        {"window of ours shown modally", [&] { ShowModal(&question); }},
    };
    for (const auto& [name, open] : cases) {
        w->activateWindow();
        ASSERT_TRUE(desktop::RunUntil([&] { return QApplication::activeWindow() == w; }, kHangGuardMs)) << name;
        EXPECT_TRUE(StackedAboveWhileOpen(open)) << name;
    }
}

// A collection window made by the cascade shows all of itself, the Edit
// button and the collection's note at its foot included, at every scale.
class CascadeOnTheDesktop : public AppWindowTest {
protected:
    // The screen itself, not the size the other tests keep windows inside.
    void SetUp() override
    {
        AppWindowTest::SetUp();
        AppWindow::SetScreenArea(QRect());
        ASSERT_WINDOW_MANAGER();
        // A palette at the top left, from whose right edge the cascade starts.
        palette.SetContentSize(110, 300, false);
        palette.move(0, 0);
        palette.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette, kHangGuardMs));
        screen = palette.screen()->availableGeometry();
    }
    void TearDown() override
    {
        palette.hide();
        AppWindow::SetScreenArea(saved);
        AppWindowTest::TearDown();
    }
    const QRect saved = AppWindow::ScreenArea();
    AppWindow palette{Qt::Tool};
    QRect screen;
};

TEST_F(CascadeOnTheDesktop, ANewCollectionWindowIsWhollyOnTheScreen)
{
    int64_t counter = 0;
    for (int n = 0; n < 4; ++n) {
        WinCollection* w = MakeCollectionWindow(counter, palette.ContentWidth(), QString());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w, kHangGuardMs));
        // Framed by the window manager and wholly on the screen, and still so
        // a moment later: a window shown as it is built is framed where it
        // was first put, then moved.
        const auto whole = [&] { return w->frameGeometry() != w->geometry() && screen.contains(w->frameGeometry()); };
        if (desktop::RunUntil(whole, kHangGuardMs))
            desktop::RunFor(500);
        EXPECT_TRUE(screen.contains(w->frameGeometry()))
            << "window " << n << " at " << w->x() << "," << w->y() << ", " << w->frameGeometry().height()
            << " high on a screen " << screen.height() << " high";
        for (const QWidget* part : {static_cast<QWidget*>(w->BtnEdit), static_cast<QWidget*>(w->FldDescription)}) {
            const QRect onScreen(part->mapToGlobal(QPoint(0, 0)), part->size());
            EXPECT_TRUE(screen.contains(onScreen)) << part->objectName().toStdString() << " of window " << n;
        }
        CloseWithWindowMenuEntry(w);
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every window whose frame fits on the screen at its place of the cascade
// lies there, its own area at the place; the first that would not fit goes
// back to the top.
TEST_F(CascadeOnTheDesktop, AWindowThatFitsAtItsCascadePlaceLiesThere)
{
    int64_t counter = 0;
    std::vector<QPointer<WinCollection>> made;
    for (int n = 0; n < 40; ++n) {
        WinCollection* w = MakeCollectionWindow(counter, palette.ContentWidth(), QString());
        made.push_back(w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w, kHangGuardMs));
        if (desktop::RunUntil([&] { return w->frameGeometry() != w->geometry(); }, kHangGuardMs))
            desktop::RunFor(300);
        const QPoint place(palette.ContentWidth() + 10 * n, 48 + 24 * n);
        const QRect frameThere = w->frameGeometry().translated(place - w->geometry().topLeft());
        if (screen.contains(frameThere)) {
            EXPECT_EQ(w->geometry().topLeft(), place) << "window " << n;
            continue;
        }
        // A first window too large for its place is the other test's.
        if (n > 0) {
            EXPECT_EQ(w->geometry().topLeft(), made.front()->geometry().topLeft()) << "window " << n;
        }
        break;
    }
    for (const QPointer<WinCollection>& w : made)
        if (w)
            CloseWithWindowMenuEntry(w);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
