// Edit > Select All in every text control of every window: enabled while
// the control has the focus and selecting its whole text, as its Ctrl+A
// does; with a list focused it is left to the list's own key.
#include "collection/CustomListBoxCollection.h"
#include "collection/WinCollection.h"
#include "ui/LongTextFields.h"
#include "ui/MenuBar1.h"
#include "testing/RecordingPlatform.h"
#include "support/AllWindows.h"
#include "OnTheApplication.h"
#include "support/AppWindowTest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

class EditSelectAll : public OnTheApplication<AppWindowTest> {
protected:
    void TearDown() override
    {
        DeleteAllWindows();
        OnTheApplication::TearDown();
    }
};

// What a control is to the Edit menu, and its text.
enum class Kind { None, Line, Area, EditableBox, List };

Kind KindOf(QWidget* c)
{
    if (qobject_cast<QAbstractItemView*>(c))
        return Kind::List;
    if (qobject_cast<LineTextPopup*>(c))
        return Kind::EditableBox;
    if (auto* box = qobject_cast<QComboBox*>(c))
        return box->isEditable() ? Kind::EditableBox : Kind::None;
    // A box's own line takes no focus of its own.
    if (qobject_cast<QComboBox*>(c->parentWidget()))
        return Kind::None;
    if (qobject_cast<QLineEdit*>(c) || qobject_cast<LineTextField*>(c))
        return Kind::Line;
    if (qobject_cast<QTextEdit*>(c) || qobject_cast<QPlainTextEdit*>(c))
        return Kind::Area;
    return Kind::None;
}

// Whether the control's whole text is selected, and how long that text is.
bool AllSelected(QWidget* c, qsizetype& length)
{
    if (auto* popup = qobject_cast<LineTextPopup*>(c))
        c = popup->Field();
    else if (auto* box = qobject_cast<QComboBox*>(c))
        c = box->lineEdit();
    if (auto* line = qobject_cast<QLineEdit*>(c)) {
        length = line->text().size();
        return line->selectedText().size() == length;
    }
    QTextCursor cursor;
    if (auto* area = qobject_cast<QTextEdit*>(c))
        cursor = area->textCursor();
    else
        cursor = static_cast<QPlainTextEdit*>(c)->textCursor();
    length = cursor.document()->characterCount() - 1;
    return cursor.selectionStart() == 0 && cursor.selectionEnd() == length;
}

} // namespace

TEST_F(EditSelectAll, EveryTextControlOfEveryWindowServesSelectAllAndEveryListLeavesItToItsKey)
{
    application->Event_Open();
    WinCollection* collection = application->NewCollectionWindow();
    auto s = std::make_shared<Specimen>();
    s->Id1 = "first";
    s->Note = "a note\nof two lines";
    collection->AddSpecimen(std::move(s));
    // Shown in the inspector, in edit mode.
    collection->LstId->selectionModel()->select(collection->LstId->model()->index(0, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    collection->BtnEdit_Action();
    MenuBar1& bar = MenuBar1::Instance();
    std::map<Kind, int> reached;
    for (QWidget* w : ShowAllWindows(collection)) {
        if (!w)
            continue;
        SCOPED_TRACE(w->objectName().toStdString());
        windowRegistry().notifyActivated(w);
        // A window that serves the item itself, whatever has the focus.
        const bool own = w->metaObject()->indexOfMethod("_EditSelectAll_Action()") >= 0;
        for (QWidget* c : w->findChildren<QWidget*>()) {
            const Kind kind = KindOf(c);
            if (kind == Kind::None || !c->isVisibleTo(w) || !c->isEnabled() || c->focusPolicy() == Qt::NoFocus)
                continue;
            SCOPED_TRACE(c->objectName().toStdString() + " " + c->metaObject()->className());
            c->setFocus();
            ASSERT_EQ(w->focusWidget(), c);
            bar.UpdateMenus(w);
            const bool enabled = bar.Model().FindItem("EditSelectAll")->Enabled;
            EXPECT_EQ(enabled, own || kind != Kind::List);
            if (kind == Kind::List || own) {
                ++reached[kind];
                continue;
            }
            EXPECT_TRUE(bar.Dispatch(QStringLiteral("EditSelectAll"), w));
            qsizetype length = 0;
            EXPECT_TRUE(AllSelected(c, length)) << length << " characters";
            if (length > 0)
                ++reached[kind];
        }
    }
    // Each kind was met, holding a text to select.
    for (const Kind kind : {Kind::Line, Kind::Area, Kind::EditableBox, Kind::List})
        EXPECT_GT(reached[kind], 0) << static_cast<int>(kind);
}
