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

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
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
        auto s = std::make_shared<Specimen>();
        s->Id1 = "first";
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
                bool queued = false;
                QMetaObject::invokeMethod(
                    qApp, [&queued] { queued = true; }, Qt::QueuedConnection);
                int ticks = 0;
                QTimer timer;
                QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
                timer.start(0);
                QPointer<QWidget> field = c.Field;
                QPointer<QMenu> menu;
                if (!Take(road, c, menu)) {
                    QCoreApplication::processEvents();
                    continue;
                }
                EXPECT_TRUE(qt.Messages.empty()) << qt.Messages.front();
                EXPECT_FALSE(queued) << "a queued call ran inside the read";
                EXPECT_EQ(ticks, 0) << "a timer fired inside the read";
                ASSERT_TRUE(field) << "the field went inside the read";
                if (road == PasteRoad::ContextMenu) {
                    EXPECT_TRUE(menu) << "the menu went inside the read";
                }
                // What was held comes once the loop runs: the call, the
                // timer and the menu's delete, none of them lost.
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_TRUE(queued);
                EXPECT_FALSE(menu);
                timer.stop();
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
