// Another program's text pasted by every road into every text control of
// every window, read by the platform's own read (not a stand-in): the read's
// wait answers the window system and runs nothing of ours, so the menu or
// the field that asked is still there when it returns; a text area asks Qt's
// clipboard nothing before that read; every text control's context menu
// shows its keys.
#include "ApplicationProcess.h"
#include "Desktop.h"
#include "QuietQtPlatform.h"

#include "collection/CustomListBoxCollection.h"
#include "collection/WinCollection.h"
#include "calculator/WinCalculate.h"
#include "charts/WinDefineChart.h"
#include "charts/WinDefineChartEmisMon.h"
#include "charts/WinDefineChartRefl.h"
#include "charts/WinDefineChartTrans.h"
#include "charts/WinMeasChartEmisMon.h"
#include "charts/WinMeasChartRefl.h"
#include "charts/WinMeasChartTrans.h"
#include "collection/WinCollectionFixture.h"
#include "collection/WinEditData.h"
#include "collection/WinGraph2D.h"
#include "collection/WinMakeLightSource.h"
#include "colour/WinRGBPrimaries.h"
#include "dialogs/WinImportPRxxx.h"
#include "dialogs/WinMakeImageFromSpecimens.h"
#include "dialogs/WinPRxxxType.h"
#include "difference/WinDiffGraphChart.h"
#include "difference/WinDifference.h"
#include "instruments/WinInstrument.h"
#include "lighting/WinLighting.h"
#include "lighting/WinMetamerism.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecRefl.h"
#include "measure/WinMeasSpecTrans.h"
#include "preferences/WinPreferences.h"
#include "search/WinSearch.h"
#include "ui/WindowRegistry.h"
#include "support/TempFolder.h"
#include "ui/FocusWatcher.h"
#include "ui/LongTextFields.h"
#include "ui/MenuBar1.h"
#include "ui/QtPlatform.h"
#include "ui/TextPaste.h"
#include "ui/X11Selection.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A text control of a window, as the user reaches it.
struct Control {
    std::string Name;
    QWidget* Field;     // what holds the text (ControlOf)
    QWidget* Receiver;  // what takes the clicks: a text area's viewport
};

// Each visible text control of `window`, once: an editable pop-up by its line.
std::vector<Control> TextControlsOf(QWidget* window)
{
    std::vector<Control> found;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(window) || qobject_cast<QAbstractItemView*>(c))
            continue;
        const bool line = qobject_cast<QLineEdit*>(c) || qobject_cast<LineTextField*>(c);
        const bool area = !line && (qobject_cast<QTextEdit*>(c) || qobject_cast<QPlainTextEdit*>(c));
        if (!line && !area)
            continue;
        auto* scroll = qobject_cast<QAbstractScrollArea*>(c);
        const std::string name = window->objectName().toStdString() + "/" + c->objectName().toStdString() + " (" +
                                 c->metaObject()->className() + ")";
        found.push_back({name, c, scroll ? scroll->viewport() : c});
    }
    return found;
}

// The offers another program makes, and the application's windows.
class PasteRoads : public CollectionAndToolWindowsTest {
protected:
    void SetUp() override
    {
        CollectionAndToolWindowsTest::SetUp();
        ASSERT_WINDOW_MANAGER();
        if (desktop::SelectionOwnerPath().empty())
            GTEST_SKIP() << "no owner of the X11 selection was built (tools/selection_owner)";
    }
    void TearDown() override
    {
        setPlatform(&rec);
        owners_.clear();
        CollectionAndToolWindowsTest::TearDown();
    }

    // `program` owning `selection`, started with `arguments`.
    void Own(const char* selection, const std::string& program, const std::vector<std::string>& arguments)
    {
        owners_.push_back(std::make_unique<desktop::ApplicationProcess>(
            program, arguments, folder_.Path().string(),
            (folder_.Path() / ("owner" + std::to_string(owners_.size()) + ".txt")).string()));
        // Owned once the server says so: a read before would find its old owner.
        ASSERT_TRUE(desktop::RunUntil(
            [&] {
                // A test before may have left our own text on the other one.
                const bool primary = std::string(selection) == "PRIMARY";
                QClipboard* clipboard = QGuiApplication::clipboard();
                return X11SelectionOwned(selection) && !(primary ? clipboard->ownsSelection() : clipboard->ownsClipboard());
            },
            10000));
    }
    // xclip offering `text` as `selection` ("clipboard", "primary").
    void OwnByXclip(const char* selection, const std::string& text)
    {
        const std::filesystem::path file = folder_.Path() / (std::string(selection) + ".txt");
        std::ofstream(file, std::ios::binary) << text;
        Own(selection == std::string("primary") ? "PRIMARY" : "CLIPBOARD", "/usr/bin/xclip",
            {"-selection", selection, "-quiet", "-i", file.string()});
    }
    // Our own owner misbehaving as `options` say.
    void OwnMisbehaving(const char* selection, const std::vector<std::string>& options, const std::string& text)
    {
        const std::filesystem::path file = folder_.Path() / (std::string(selection) + "-odd.txt");
        std::ofstream(file, std::ios::binary) << text;
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), {selection, "UTF8_STRING", file.string()});
        Own(selection, desktop::SelectionOwnerPath(), arguments);
    }

    // The collection window with a specimen shown in Edit, then every
    // window of the windows' own.
    std::vector<QWidget*> EveryWindow()
    {
        // A window an earlier test closed goes now, not in the middle of the
        // table, where its instance would be held.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto s = std::make_shared<Specimen>();
        s->Id1 = "first";
        shown_ = s;
        WinCollection* collection = NewWindow("roads");
        collection->AddSpecimen(s);
        collection->show();
        Select(*collection, {0});
        collection->BtnEdit_Action();
        std::vector<QWidget*> windows = {
            collection, WinCalculate::Instance(), WinDefineChart::Instance(), WinMeasChartEmisMon::Instance(),
            WinMeasChartRefl::Instance(), WinMeasChartTrans::Instance(), WinEditData::Instance(),
            WinMakeLightSource::Instance(), WinRGBPrimaries::Instance(), WinImportPRxxx::Instance(),
            WinMakeImageFromSpecimens::Instance(), WinDifference::Instance(), WinGraph2D::Instance(),
            WinInstrument::Instance(), WinLighting::Instance(), WinMetamerism::Instance(), WinMeasSpecEmis::Instance(),
            WinMeasSpecEmisMon::Instance(), WinMeasSpecRefl::Instance(), WinMeasSpecTrans::Instance(),
            WinPreferences::Instance(), WinSearch::Instance(), WinDefineChartRefl::Instance(),
            WinDefineChartTrans::Instance(), WinDefineChartEmisMon::Instance(), WinPRxxxType::Instance(),
            WinDiffGraphChart::Instance()};
        for (QWidget* w : windows) {
            w->show();
            windowRegistry().notifyActivated(w);
        }
        return windows;
    }

    TempFolder folder_{"roads"};
    std::vector<std::unique_ptr<desktop::ApplicationProcess>> owners_;
    std::shared_ptr<Specimen> shown_; // the collection's, in Edit
};

enum class PasteRoad { ContextMenu, CtrlV, ShiftInsert, MiddleClick };

const char* NameOf(PasteRoad road)
{
    switch (road) {
    case PasteRoad::ContextMenu: return "the context menu's Paste";
    case PasteRoad::CtrlV: return "Ctrl+V";
    case PasteRoad::ShiftInsert: return "Shift+Insert";
    case PasteRoad::MiddleClick: return "a middle click";
    }
    return "";
}

// The menu a context menu event on `c` opens, or null.
QMenu* OpenMenu(const Control& c)
{
    const QPoint at = c.Receiver->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, c.Receiver->mapToGlobal(at));
    QApplication::sendEvent(c.Receiver, &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Takes `road` into `c`; false where the road offered no way in (the menu's
// Paste greyed). `menu` is the menu that asked, where one did.
bool Take(PasteRoad road, const Control& c, QPointer<QMenu>& menu)
{
    switch (road) {
    case PasteRoad::ContextMenu: {
        menu = OpenMenu(c);
        if (!menu)
            return false;
        QAction* paste = PasteOf(menu);
        if (!paste)
            ADD_FAILURE() << "no Paste in the menu";
        if (!paste || !paste->isEnabled()) {
            menu->close();
            return false;
        }
        // Clicked as the user clicks it: the menu closes, and goes once the
        // loop runs again, before its entry's work is done.
        const QPoint on = menu->actionGeometry(paste).center();
        QTest::mouseClick(menu, Qt::LeftButton, {}, on);
        return true;
    }
    case PasteRoad::CtrlV:
        QTest::keyClick(c.Field, Qt::Key_V, Qt::ControlModifier);
        return true;
    case PasteRoad::ShiftInsert:
        QTest::keyClick(c.Field, Qt::Key_Insert, Qt::ShiftModifier);
        return true;
    case PasteRoad::MiddleClick:
        QTest::mouseClick(c.Receiver, Qt::MiddleButton, {}, c.Receiver->rect().center());
        return true;
    }
    return false;
}

// The window that takes drops at `at` on the screen, as a drag source finds
// it: the first from the root down that says it is XDND aware; none where
// the display cannot be asked.
xcb_window_t DropWindowAt(QPoint at)
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_window_t found = XCB_NONE;
    if (!xcb_connection_has_error(c)) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const char* name = "XdndAware";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t aware = atom ? atom->atom : XCB_NONE;
        std::free(atom);
        for (xcb_window_t w = root; aware != XCB_NONE && found == XCB_NONE;) {
            xcb_translate_coordinates_reply_t* r = xcb_translate_coordinates_reply(
                c, xcb_translate_coordinates(c, root, w, static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y())),
                nullptr);
            const xcb_window_t child = r ? r->child : XCB_NONE;
            std::free(r);
            if (child == XCB_NONE)
                break;
            xcb_get_property_reply_t* p = xcb_get_property_reply(
                c, xcb_get_property(c, 0, child, aware, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
            if (p && p->type != XCB_NONE)
                found = child;
            std::free(p);
            w = child;
        }
    }
    xcb_disconnect(c);
    return found;
}

// Another program's drop watched from the moment it reaches a control: work
// of ours falls due then (a queued call, a timer, a deferred delete), and
// what of it ran is looked at as the control's handling returns, before the
// loop runs again.
class DropWatch : public QObject {
public:
    DropWatch()
    {
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, [this] { ++Ticks; });
    }
    // For the next drop, onto `field`.
    void Expect(QWidget* field, const std::vector<std::string>& messages)
    {
        timer_.stop();
        Queued = false;
        Ticks = 0;
        Returned.reset();
        field_ = field;
        messages_ = &messages;
    }
    void Stop() { timer_.stop(); }

    bool Queued = false;
    int Ticks = 0;
    QPointer<QObject> Doomed;  // deleted later from the moment the drop came
    // As the control's handling of the drop returned.
    struct Seen {
        bool Queued = false;
        int Ticks = 0;
        bool DoomedThere = false;
        bool FieldThere = false;
        std::size_t Messages = 0;
    };
    std::optional<Seen> Returned;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Drop || delivering_ || !watched->isWidgetType())
            return false;
        delivering_ = true;
        QMetaObject::invokeMethod(this, [this] { Queued = true; }, Qt::QueuedConnection);
        timer_.start();
        Doomed = new QObject;
        Doomed->deleteLater();
        const std::size_t before = messages_ ? messages_->size() : 0;
        // Handed on as it came; what the control made of it goes back.
        QCoreApplication::sendEvent(watched, e);
        delivering_ = false;
        Returned = Seen{Queued, Ticks, !Doomed.isNull(), !field_.isNull(), (messages_ ? messages_->size() : 0) - before};
        return true;
    }

private:
    QTimer timer_;
    QPointer<QWidget> field_;
    const std::vector<std::string>* messages_ = nullptr;
    bool delivering_ = false;
};

} // namespace

TEST_F(PasteRoads, EveryRoadIntoEveryTextControlPastesAnotherProgramsTextAndNothingOfOursRunsInTheWait)
{
    const QString offered = QStringLiteral("7531");
    OwnByXclip("clipboard", offered.toStdString());
    OwnByXclip("primary", offered.toStdString());
    QuietQtPlatform qt;
    setPlatform(&qt);
    std::vector<QWidget*> windows = EveryWindow();
    qt.Messages.clear();  // a measuring window's, of its instruments
    // A field of a dialog of Qt's, watched as the application watches them.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setObjectName(QStringLiteral("a file dialog"));
    TextPaste::WatchFields(&dialog);
    dialog.show();
    windows.push_back(&dialog);

    std::vector<std::string> taken;
    for (QWidget* w : windows) {
        for (const Control& c : TextControlsOf(w)) {
            if (TextPaste::TakesNoEdits(c.Field))
                continue;
            for (const PasteRoad road : {PasteRoad::ContextMenu, PasteRoad::CtrlV, PasteRoad::ShiftInsert, PasteRoad::MiddleClick}) {
                SCOPED_TRACE(c.Name + ", " + NameOf(road));
                w->activateWindow();
                c.Field->setFocus();
                qt.Messages.clear();  // a check of the field left
                const qsizetype before = FocusWatcher::Text(c.Field).size();
                // Work of ours due meanwhile: a queued call, a timer and the
                // control itself.
                OurWorkDue due;
                QPointer<QWidget> field = c.Field;
                QPointer<QMenu> menu;
                if (!Take(road, c, menu)) {
                    QCoreApplication::processEvents();
                    continue;
                }
                EXPECT_TRUE(qt.Messages.empty()) << qt.Messages.front();
                EXPECT_FALSE(due.queued) << "a queued call ran inside the read";
                EXPECT_EQ(due.ticks, 0) << "a timer fired inside the read";
                ASSERT_TRUE(field) << "the field went inside the read";
                if (road == PasteRoad::ContextMenu) {
                    EXPECT_TRUE(menu) << "the menu went inside the read";
                }
                // What was held comes once the loop runs: the call, the
                // timer and the menu's delete, none of them lost.
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_TRUE(due.queued);
                EXPECT_FALSE(menu);
                due.timer.stop();
                // Taken whole, wherever the click put it.
                if (FocusWatcher::Text(c.Field).size() == before + offered.size())
                    taken.push_back(c.Field->objectName().toStdString() + " " + NameOf(road));
            }
        }
    }
    // The fields the user meets first took it by every road.
    for (const char* field : {"FldIdentifier1", "FldInfoNotes", "FldDescription", "FldAcquireNotes"}) {
        for (const PasteRoad road : {PasteRoad::ContextMenu, PasteRoad::CtrlV, PasteRoad::ShiftInsert, PasteRoad::MiddleClick}) {
            EXPECT_NE(std::find(taken.begin(), taken.end(), std::string(field) + " " + NameOf(road)), taken.end())
                << field << " by " << NameOf(road);
        }
    }
    setPlatform(&rec);
}

// A drop is read from inside Qt's handing over of it: its wait runs nothing
// of ours either, and what the drop put in is what the collection's record
// holds once the field's check runs after it.
TEST_F(PasteRoads, AnotherProgramsDropOnEveryTextControlIsTakenAndNothingOfOursRunsInItsRead)
{
    if (desktop::XdndSourcePath().empty())
        GTEST_SKIP() << "no drag source was built (tools/xdnd_source)";
    const QString offered = QStringLiteral("7531");
    const std::filesystem::path file = folder_.Path() / "dropped.txt";
    std::ofstream(file, std::ios::binary) << offered.toStdString();
    QuietQtPlatform qt;
    setPlatform(&qt);
    std::vector<QWidget*> windows = EveryWindow();
    auto* collection = static_cast<WinCollection*>(windows.front());
    const std::vector<QWidget*> inspector = collection->InspectorFields();
    DropWatch watch;
    qApp->installEventFilter(&watch);
    std::vector<std::string> taken;
    int drops = 0;
    for (QWidget* w : windows) {
        // Alone on the screen, where the source finds it: the window
        // manager keeps the tool windows above the others.
        for (QWidget* other : windows)
            if (other != w)
                other->hide();
        w->show();
        w->raise();
        w->activateWindow();
        for (const Control& c : TextControlsOf(w)) {
            if (TextPaste::TakesNoEdits(c.Field))
                continue;
            SCOPED_TRACE(c.Name + ", a drop");
            const QPoint at = c.Receiver->mapToGlobal(c.Receiver->rect().center());
            ASSERT_TRUE(desktop::RunUntil([&] { return DropWindowAt(at) == w->winId(); }, 5000))
                << "its window never came to the front";
            qt.Messages.clear();
            const qsizetype before = FocusWatcher::Text(c.Field).size();
            watch.Expect(c.Field, qt.Messages);
            desktop::ApplicationProcess source(desktop::XdndSourcePath(),
                                               {std::to_string(at.x()), std::to_string(at.y()), file.string()},
                                               folder_.Path().string(), (folder_.Path() / "source.txt").string());
            ASSERT_TRUE(desktop::RunUntil([&] { return source.Output().find("finished") != std::string::npos; }, 10000))
                << source.Output();
            if (!watch.Returned) {
                // Refused: no way in.
                EXPECT_NE(source.Output().find("finished none"), std::string::npos) << source.Output();
                continue;
            }
            ++drops;
            EXPECT_EQ(watch.Returned->Messages, 0u) << qt.Messages.front();
            EXPECT_FALSE(watch.Returned->Queued) << "a queued call ran inside the read";
            EXPECT_EQ(watch.Returned->Ticks, 0) << "a timer fired inside the read";
            EXPECT_TRUE(watch.Returned->DoomedThere) << "a deferred delete ran inside the read";
            ASSERT_TRUE(watch.Returned->FieldThere) << "the field went inside the read";
            // What was held comes once the loop runs, none of it lost.
            EXPECT_TRUE(desktop::RunUntil([&] { return watch.Queued && watch.Ticks > 0 && !watch.Doomed; }, 5000));
            watch.Stop();
            const QString now = FocusWatcher::Text(c.Field);
            if (now.size() == before + offered.size())
                taken.push_back(c.Field->objectName().toStdString());
            // The record shown holds what its field shows, the field's check
            // run after the drop.
            if (w == collection && qt.Messages.empty() &&
                std::find(inspector.begin(), inspector.end(), c.Field) != inspector.end()) {
                if (const auto member = WinCollection::InspectorRow(*collection, c.Field).Text) {
                    EXPECT_EQ(((*shown_).*member).str(), now.toStdString());
                }
            }
        }
    }
    qApp->removeEventFilter(&watch);
    EXPECT_GT(drops, 10);
    for (const char* field : {"FldIdentifier1", "FldInfoNotes", "FldDescription", "FldAcquireNotes"})
        EXPECT_NE(std::find(taken.begin(), taken.end(), field), taken.end()) << field;
    setPlatform(&rec);
}

TEST_F(PasteRoads, ATextAreaAsksQtsClipboardNothingBeforeOurRead)
{
    // Our read's waits 50 times shorter, so that the owner that never
    // answers keeps each road short.
    ASSERT_EQ(setenv("VANTOREL_CLOCK_SCALE", "50", 1), 0);
    QuietQtPlatform qt;
    unsetenv("VANTOREL_CLOCK_SCALE");
    setPlatform(&qt);
    std::vector<QWidget*> windows = EveryWindow();
    qt.Messages.clear();
    auto* collection = static_cast<WinCollection*>(windows.front());
    const std::vector<Control> areas = {
        {"Identifier 1", collection->FldIdentifier1, collection->FldIdentifier1->viewport()},
        {"Note", collection->FldInfoNotes, collection->FldInfoNotes->viewport()},
        {"Meas. Note", collection->FldAcquireNotes, collection->FldAcquireNotes->viewport()},
        {"Collection Note", collection->FldDescription, collection->FldDescription->viewport()},
    };
    const struct {
        const char* Name;
        std::vector<std::string> Options;
        bool Pastes;
    } owners[] = {
        {"an owner that never answers", {"--no-notify"}, false},
        {"an owner that lists 100,001 targets", {"--targets=100000"}, true},
    };
    for (const auto& o : owners) {
        SCOPED_TRACE(o.Name);
        owners_.clear();
        OwnMisbehaving("CLIPBOARD", o.Options, "8642");
        OwnMisbehaving("PRIMARY", o.Options, "8642");
        for (const Control& c : areas) {
            for (const PasteRoad road : {PasteRoad::ContextMenu, PasteRoad::CtrlV, PasteRoad::ShiftInsert, PasteRoad::MiddleClick}) {
                SCOPED_TRACE(c.Name + ", " + NameOf(road));
                collection->activateWindow();
                c.Field->setFocus();
                const qsizetype before = FocusWatcher::Text(c.Field).size();
                QPointer<QMenu> menu;
                ASSERT_TRUE(Take(road, c, menu)) << "the menu's Paste is greyed";
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_EQ(FocusWatcher::Text(c.Field).size(), before + (o.Pastes ? 4 : 0))
                    << FocusWatcher::Text(c.Field).toStdString() << " " << (qt.Messages.empty() ? "" : qt.Messages.back());
            }
        }
        // Every request the owners were sent came from our read, which
        // reads into properties of its own: Qt's clipboard asked nothing.
        for (const auto& owner : owners_) {
            std::istringstream lines(owner->Output());
            int ours = 0;
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind("asked into ", 0) != 0)
                    continue;
                EXPECT_EQ(line.rfind("asked into VANTOREL_", 0), 0u) << line;
                ++ours;
            }
            EXPECT_GT(ours, 0) << "our read asked nothing: " << owner->Output();
        }
    }
    EXPECT_TRUE(qt.Messages.empty()) << qt.Messages.front();
    setPlatform(&rec);
}

TEST_F(PasteRoads, EveryTextControlsContextMenuShowsTheKeysOfItsEntries)
{
    std::vector<QWidget*> windows = EveryWindow();
    const struct {
        const char* Caption;  // as Qt's controls name it
        QKeySequence::StandardKey Key;
    } entries[] = {{"&Undo", QKeySequence::Undo}, {"&Redo", QKeySequence::Redo}, {"Cu&t", QKeySequence::Cut},
                   {"&Copy", QKeySequence::Copy}, {"&Paste", QKeySequence::Paste}, {"Select All", QKeySequence::SelectAll}};
    // Each window's menu bar holds the Edit menu's keys: Qt leaves a key
    // that an enabled item of it holds out of a text area's own menu.
    QGuiApplication::clipboard()->setText(QStringLiteral("ours"));
    int menus = 0;
    for (QWidget* w : windows) {
        for (const Control& c : TextControlsOf(w)) {
            if (!c.Field->isEnabled())
                continue;
            SCOPED_TRACE(c.Name);
            w->activateWindow();
            QApplication::setActiveWindow(w);
            c.Field->setFocus();
            MenuBar1::Instance().UpdateMenus(w);
            QPointer<QMenu> menu = OpenMenu(c);
            ASSERT_TRUE(menu);
            ++menus;
            for (QAction* a : menu->actions()) {
                for (const auto& e : entries) {
                    const QString caption = QCoreApplication::translate("QLineEdit", e.Caption);
                    if (a->text() != caption && !a->text().startsWith(caption + u'\t'))
                        continue;
                    EXPECT_EQ(a->text().toStdString(),
                              (caption + u'\t' + QKeySequence(e.Key).toString(QKeySequence::NativeText)).toStdString());
                }
            }
            menu->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_GT(menus, 10);
}
