// A watched field's handlers run on its own focus changes only, and a field
// counts as changed only when its text differs from what it had at focus-in.
#include "ui/FocusWatcher.h"

#include <QComboBox>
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
