// Another program's text pasted into a collection window's fields on a
// Wayland compositor, read by the platform's own read, this program on Qt's
// Wayland platform (ForeignPastesOnWayland runs it so on the compositor it
// started, beside an owner that sends its text a moment after it is asked):
// the read's wait runs no queued call and no timer of ours, and the field and
// the menu that asked are there when it returns, while Qt's Wayland client is
// still handed its own calls and the window is painted.
#include "QuietQtPlatform.h"

#include "collection/WinCollectionFixture.h"
#include "ui/FocusWatcher.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// What reaches Qt's Wayland client and the window while `counting`.
class Counted : public QObject {
public:
    bool counting = false;
    int waylandCalls = 0, paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!counting)
            return false;
        if (event->type() == QEvent::MetaCall &&
            std::strncmp(watched->metaObject()->className(), "QtWaylandClient::", 17) == 0)
            ++waylandCalls;
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class WaylandReadsWait : public CollectionWindowTest {};

} // namespace

TEST_F(WaylandReadsWait, ThePasteByMenuOrKeysRunsNothingOfOursInTheWait)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        GTEST_SKIP() << "run on a compositor of its own by ForeignPastesOnWayland.NothingOfOursRunsInTheReadsWait";
    QuietQtPlatform qt;
    setPlatform(&qt);
    auto s = Measured("first");
    WinCollection* w = EditWindowShowing("wait", s);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    Counted counted;
    qApp->installEventFilter(&counted);
    enum class Road { ContextMenu, CtrlV };
    for (const char* name : {"FldIdentifier1", "FldInfoNotes"}) {
        auto* field = w->findChild<QWidget*>(QLatin1String(name));
        ASSERT_TRUE(field) << name;
        auto* scroll = qobject_cast<QAbstractScrollArea*>(field);
        QWidget* receiver = scroll ? scroll->viewport() : field;
        for (const Road road : {Road::ContextMenu, Road::CtrlV}) {
            const char* roadName = road == Road::ContextMenu ? "the context menu's Paste" : "Ctrl+V";
            SCOPED_TRACE(std::string(name) + ", " + roadName);
            field->setFocus();
            QCoreApplication::processEvents();
            const qsizetype before = FocusWatcher::Text(field).size();
            // Work of ours due meanwhile: a queued call, a timer, a socket
            // with something to read, and a repaint of the window.
            OurWorkDue due;
            int ends[2];
            ASSERT_EQ(::pipe(ends), 0);
            ASSERT_EQ(::write(ends[1], "x", 1), 1);
            int notified = 0;
            QSocketNotifier readable(ends[0], QSocketNotifier::Read);
            QObject::connect(&readable, &QSocketNotifier::activated, [&] {
                ++notified;
                readable.setEnabled(false);
            });
            QPointer<QWidget> kept = field;
            QPointer<QMenu> menu;
            counted.waylandCalls = counted.paints = 0;
            if (road == Road::ContextMenu) {
                const QPoint at = receiver->rect().center();
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, receiver->mapToGlobal(at));
                QApplication::sendEvent(receiver, &event);
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                ASSERT_TRUE(menu) << "no context menu";
                QAction* paste = PasteOf(menu);
                ASSERT_TRUE(paste && paste->isEnabled()) << "no Paste to click";
                w->update();
                counted.counting = true;
                // The menu closes, and goes once the loop runs again, before
                // its entry's work is done.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
            } else {
                w->update();
                counted.counting = true;
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            }
            counted.counting = false;
            EXPECT_TRUE(qt.Messages.empty()) << qt.Messages.front();
            EXPECT_FALSE(due.queued) << "a queued call ran inside the read";
            EXPECT_EQ(due.ticks, 0) << "a timer fired inside the read";
            EXPECT_EQ(notified, 0) << "a socket's handler ran inside the read";
            ASSERT_TRUE(kept) << "the field went inside the read";
            if (road == Road::ContextMenu) {
                EXPECT_TRUE(menu) << "the menu went inside the read";
            }
            // Qt's client was handed the compositor's events, and the window
            // was painted, in the read.
            EXPECT_GT(counted.waylandCalls, 0);
            EXPECT_GT(counted.paints, 0);
            std::printf("%s by %s: %d calls to Qt's Wayland client and %d paints in the read\n", name, roadName,
                        counted.waylandCalls, counted.paints);
            // What was held comes once the loop runs, none of it lost.
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(due.queued);
            EXPECT_FALSE(menu);
            due.timer.stop();
            readable.setEnabled(false);
            ::close(ends[0]);
            ::close(ends[1]);
            EXPECT_EQ(FocusWatcher::Text(field).size(), before + 4) << "the owner's text not pasted";
        }
    }
    qApp->removeEventFilter(&counted);
    setPlatform(&rec);
}
