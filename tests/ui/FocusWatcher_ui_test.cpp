// A watched field's handlers run on its own focus changes only, and a field
// counts as changed only when its text differs from what it had at focus-in.
#include "ui/FocusWatcher.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

void Focus(QWidget* w, bool in)
{
    QFocusEvent e(in ? QEvent::FocusIn : QEvent::FocusOut);
    QCoreApplication::sendEvent(w, &e);
}

TEST(FocusWatcher, RunsEachFieldsHandlersAndTellsWhatWasTyped)
{
    QWidget window;
    auto* a = new QLineEdit(QStringLiteral("one"), &window);
    auto* b = new QPlainTextEdit(QStringLiteral("notes"), &window);
    auto* other = new QLineEdit(&window);
    FocusWatcher focus;
    std::string log;
    focus.Watch(a, [&] { log += "a-lost "; }, [&] { log += "a-got "; });
    focus.Watch(b, [&] { log += "b-lost "; });

    // Never focused: nothing to compare with.
    a->setText(QStringLiteral("typed before"));
    EXPECT_FALSE(focus.Changed(a));

    Focus(a, true);
    EXPECT_FALSE(focus.Changed(a));
    a->setText(QStringLiteral("two"));
    EXPECT_TRUE(focus.Changed(a));
    focus.LeaveFocusedField();  // as a button that takes no focus would
    Focus(a, false);
    Focus(other, true);  // unwatched: no handler, no effect
    Focus(b, true);
    Focus(b, false);
    focus.LeaveFocusedField();  // nothing has the focus any more
    EXPECT_EQ(log, "a-got a-lost a-lost b-lost ");

    // Showing another record makes its texts the new baseline.
    a->setText(QStringLiteral("shown"));
    EXPECT_TRUE(focus.Changed(a));
    focus.TakeTexts();
    EXPECT_FALSE(focus.Changed(a));
    EXPECT_FALSE(focus.Changed(other));
}

// A drop into a field that did not have the focus leaves it as a focus
// loss would, once the drop is done, after the field that has the focus.
TEST(FocusWatcher, LeavesAFieldThatTookADropWithoutTheFocus)
{
    QWidget window;
    auto* focused = new QLineEdit(QStringLiteral("source"), &window);
    auto* line = new QLineEdit(QStringLiteral("line"), &window);
    auto* area = new QPlainTextEdit(QStringLiteral("area"), &window);
    FocusWatcher focus;
    std::string log;
    focus.Watch(focused, [&] { log += "focused "; });
    focus.Watch(line, [&] { log += focus.Changed(line) ? "line-changed " : "line "; });
    focus.Watch(area, [&] { log += focus.Changed(area) ? "area-changed " : "area "; });
    Focus(focused, true);
    for (QWidget* target : {static_cast<QWidget*>(line), static_cast<QWidget*>(area->viewport())}) {
        QMimeData data;
        data.setText(QStringLiteral("dropped"));
        const QPoint at(2, 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        const std::string before = log;
        QCoreApplication::sendEvent(target, &drop);
        EXPECT_EQ(log, before);  // not before the drop is over
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(log, "focused line-changed focused area-changed ");
}

TEST(FocusWatcher, ReadsTheTextOfEachKindOfField)
{
    QLineEdit line(QStringLiteral("line"));
    QPlainTextEdit area(QStringLiteral("area"));
    QComboBox popup;
    popup.setEditable(true);
    popup.setEditText(QStringLiteral("popup"));
    QWidget plain;
    EXPECT_EQ(FocusWatcher::Text(&line), QStringLiteral("line"));
    EXPECT_EQ(FocusWatcher::Text(&area), QStringLiteral("area"));
    EXPECT_EQ(FocusWatcher::Text(&popup), QStringLiteral("popup"));
    EXPECT_EQ(FocusWatcher::Text(&plain), QString());
}

} // namespace
