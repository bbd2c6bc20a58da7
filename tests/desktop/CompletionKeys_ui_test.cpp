// The file dialog's name field with its completion list showing, under the
// window manager with the keys given through the X server: the list hands
// every key to the field as Qt does, the paste keys among them, with the
// application's menus and their key filter in place.
#include "Desktop.h"

#include "collection/WinCollectionFixture.h"
#include "support/TempFolder.h"
#include "ui/MenuBar1.h"
#include "ui/QtPlatform.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <X11/keysym.h>

#include <fstream>

namespace {

class CompletionOnTheDesktop : public CollectionWindowTest {
protected:
    void SetUp() override
    {
        CollectionWindowTest::SetUp();
        ASSERT_WINDOW_MANAGER();
        // What the dialog remembers goes to a folder of the test's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(folder.Path().string()));
    }
    void TearDown() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        CollectionWindowTest::TearDown();
    }

    desktop::FakeInput input;
    TempFolder folder{"completion"};
};

} // namespace

TEST_F(CompletionOnTheDesktop, TheCompletionListHandsEveryKeyToTheNameField)
{
    for (const char* name : {"paper1.txt", "paper2.txt"})
        std::ofstream(folder / name) << name;
    MenuBar1::Instance();  // its key filter watches every key of the application
    WinCollection* front = NewWindow("m3");
    front->show();
    ASSERT_TRUE(desktop::RunUntil([&] { return QApplication::activeWindow() == front; }, 10000));

    struct Case {
        const char* name;
        uint32_t key;
        std::vector<uint32_t> held;
        const char* then;  // typed after, so that a key that does nothing is seen done
        const char* expected;
    };
    const Case cases[] = {
        {"Ctrl+V", XK_v, {XK_Control_L}, "", "papkept"},
        {"Shift+Insert", XK_Insert, {XK_Shift_L}, "", "papkept"},
        {"Backspace", XK_BackSpace, {}, "", "pa"},
        {"Ctrl+C", XK_c, {XK_Control_L}, "s", "paps"},
        {"Shift+Delete", XK_Delete, {XK_Shift_L}, "s", "paps"},
    };
    std::vector<std::string> shown, wanted;
    QtPlatform p;
    p.FileUsed((folder / "paper1.txt").string());  // the dialog opens in the folder
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = nullptr;
        desktop::RunUntil(
            [&] {
                dialog = qobject_cast<QFileDialog*>(QApplication::activeWindow());
                return dialog != nullptr;
            },
            20000);
        if (!dialog) {
            ADD_FAILURE() << "no file dialog came";
            return;
        }
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!field || !field->completer()) {
            ADD_FAILURE() << "the dialog has no name field with completions";
            dialog->reject();
            return;
        }
        QAbstractItemView* popup = field->completer()->popup();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            field->clear();
            QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
            if (!desktop::RunUntil([&] { return field->hasFocus(); }, 10000)) {
                ADD_FAILURE() << "the name field has not the focus";
                break;
            }
            input.Type("pap");
            if (!desktop::RunUntil([&] { return popup->isVisible() && field->text() == QLatin1String("pap"); },
                                   10000)) {
                ADD_FAILURE() << "no completion list for \"" << field->text().toStdString() << "\"";
                continue;
            }
            input.Key(c.key, c.held);
            input.Type(c.then);
            desktop::RunUntil([&] { return field->text() == QLatin1String(c.expected); }, 5000);
            shown.push_back(std::string(c.name) + ": " + field->text().toStdString());
            wanted.push_back(std::string(c.name) + ": " + c.expected);
            if (popup->isVisible())
                input.Key(XK_Escape);
            desktop::RunUntil([&] { return !popup->isVisible(); }, 5000);
        }
        dialog->reject();
    });
    EXPECT_EQ(p.OpenFileDialog("Open", {{"Text Files", {".txt"}}}), "");
    EXPECT_EQ(shown, wanted);
    EXPECT_EQ(shown.size(), std::size(cases));
}
