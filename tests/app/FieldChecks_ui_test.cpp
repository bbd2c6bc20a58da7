// Every window's number and text fields that check what they hold when left:
// opening a field's own context menu is not leaving it, whatever it holds,
// and its check runs once as the focus goes elsewhere, not again while its
// own message box has the focus.
#include "OnTheApplication.h"
#include "collection/TextFitFixture.h"
#include "support/AllWindows.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A message box takes the focus from the window's field while it is up
// and gives it back when it goes, as a real one does.
class BoxesTakingTheFocus : public RecordingPlatform {
public:
    void MsgBox(const std::string& text) override
    {
        RecordingPlatform::MsgBox(text);
        QWidget* field = QApplication::focusWidget();
        // A check shown again would stand its own box over the first: a
        // few are enough to see it, without running on for ever.
        if (!field || ++depth_ > 3)
            return;
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(field, &out);
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(field, &in);
        --depth_;
    }

private:
    int depth_ = 0;
};

std::string FieldName(const QWidget* window, const QWidget* field)
{
    return window->objectName().toStdString() + " " + field->objectName().toStdString();
}

class FieldChecks : public OnTheApplication<::TextFit> {
protected:
    void SetUp() override
    {
        OnTheApplication<::TextFit>::SetUp();
        setPlatform(&boxes);
    }
    void TearDown() override
    {
        setPlatform(&rec);
        OnTheApplication<::TextFit>::TearDown();
    }

    // `check` with each editable line field of every window, given the
    // focus and holding `text` as typed; what it held before is put back.
    void ForEveryField(const QString& text, const std::function<void(QWidget* window, QLineEdit*)>& check)
    {
        application->Event_Open();
        WinCollection* collection = NewWindow("A");
        collection->AddSpecimen(Measured("one"));
        collection->BtnEdit_Action();
        collection->LstId->selectRow(0);
        int fields = 0;
        for (QWidget* window : ShowAllWindows(collection)) {
            ASSERT_NE(window, nullptr);
            for (QLineEdit* f : window->findChildren<QLineEdit*>()) {
                if (!f->isVisibleTo(window) || !f->isEnabled() || f->isReadOnly() || f->objectName().isEmpty())
                    continue;
                SCOPED_TRACE(FieldName(window, f) + " holding " + text.toStdString());
                window->activateWindow();
                QApplication::setActiveWindow(window);
                f->setFocus(Qt::OtherFocusReason);
                if (QApplication::focusWidget() != f)
                    continue;  // on a page not shown
                ++fields;
                const QString before = f->text();
                f->setText(text);
                f->setModified(true);  // as typing does
                boxes.Messages.clear();
                check(window, f);
                f->setText(before);
                f->setModified(false);
            }
        }
        EXPECT_GT(fields, 30);
    }

    BoxesTakingTheFocus boxes;
};

TEST_F(FieldChecks, AFieldsOwnContextMenuOpensWhateverItHoldsAndChecksNothing)
{
    for (const QString& text : {QStringLiteral("abc"), QStringLiteral("-1"), QStringLiteral("1e400")})
        ForEveryField(text, [this](QWidget*, QLineEdit* f) {
            const QPoint at(2, 2);
            QContextMenuEvent open(QContextMenuEvent::Mouse, at, f->mapToGlobal(at));
            QApplication::sendEvent(f, &open);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            EXPECT_NE(menu, nullptr) << "no menu";
            EXPECT_EQ(boxes.MessageTexts(), std::vector<std::string>{});
            if (menu)
                menu->close();
            QApplication::processEvents();
        });
}

TEST_F(FieldChecks, AFieldIsCheckedOnceWhenLeftNotAgainForItsOwnMessageBox)
{
    // Leaving the window (its deactivation) keeps the field as the window's
    // focus, where the box's own deactivation would reach it again.
    ForEveryField(QStringLiteral("abc"), [this](QWidget*, QLineEdit* f) {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(f, &out);
        EXPECT_LE(boxes.Messages.size(), 1u);
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(f, &in);
    });
}

} // namespace
