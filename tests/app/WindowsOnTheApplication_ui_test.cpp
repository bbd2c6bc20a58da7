// Window tests whose windows meet the application object: its File menu
// commands, its start-up windows and its import of text exchange files, on
// the window tests' own fixtures with the application running over them.
#include "OnTheApplication.h"
#include "app/App.h"
#include "collection/TextFitFixture.h"
#include "collection/WindowPlacementFixture.h"
#include "collection/ExportDialogFixture.h"
#include "collection/TextExchangeFixture.h"
#include "lighting/LightingWindowFixture.h"
#include "dialogs/WinImportPRxxxFixture.h"
#include "preferences/WinPreferences.h"
#include "support/AllWindows.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using TextFit = OnTheApplication<::TextFit>;

// The alias above wraps the global fixture of the same name, so this test has both that fixture's
// helpers and a running application.
TEST_F(TextFit, EveryWindowsCaptionsFit)
{
    application->Event_Open();
    WinCollection* collection = NewWindow("A");
    for (QWidget* window : ShowAllWindows(collection)) {
        // A null entry ends the test, because the lines below read the window. A caption that does
        // not fit is only recorded, so one run reports on the other windows too.
        ASSERT_NE(window, nullptr);
        const auto found = text_fit::TextsThatDoNotFit(window);
        EXPECT_TRUE(found.empty()) << window->objectName().toStdString() << Joined(found);
    }
}

using WindowPlacement = OnTheApplication<::WindowPlacement>;

TEST_F(WindowPlacement, EveryWindowOpensInsideTheScreen)
{
    application->Event_Open();
    for (QWidget* window : ShowAllWindows(NewWindow("A"))) {
        ASSERT_NE(window, nullptr);
        // Preferences centres itself on the main screen (here the test's own).
        if (qobject_cast<WinPreferences*>(window))
            continue;
        // The frame geometry includes the title bar and borders, so a window whose contents fit
        // but whose title bar lies off the screen still fails.
        EXPECT_TRUE(screen.contains(window->frameGeometry())) << Where(window);
    }
}

using ExportDialogTest = OnTheApplication<::ExportDialogTest>;

TEST_F(ExportDialogTest, CloseWindowWithTheDialogInFrontClosesOnlyTheDialog)
{
    WinCollection* w = NewWindow("C");
    WinExport* d = Open(w);
    // Tells the registry that the dialog is now in front, since the close command that follows is
    // given no window of its own.
    windowRegistry().notifyActivated(d);
    app()->_FileClose_Action();
    // An object passed to deleteLater goes only when its deferred-delete event is delivered. No
    // event loop runs here, so the event is sent by hand before Existing() is read.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WinExport::Existing(), nullptr);
    EXPECT_TRUE(w->isVisible() || !w->isHidden());
    // The next command builds a fresh dialog.
    WinExport* again = Open(w);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->PopFileFormat->currentText(), "Vantorel 5");
}

using TextExchangeTest = OnTheApplication<::TextExchangeTest>;

TEST_F(TextExchangeTest, ImportOpensAnUnsavedWindowWithOneRowPerSpecimen)
{
    WinCollection* w = Filled();
    const fs::path file = dir / "chart.txt";
    // The answer has to be queued before the export asks for a file name. The import below then
    // reads the same path.
    rec.FileAnswers.push_back(file.string());
    w->ExportVantorel3(SpectrumOnly(true));

    WinCollection* in = application->ImportVantorel3InNewWindow(QString::fromStdString(file.string()));
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(RowIds(*in), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(RowIndices(*in), (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(in->RowCount(), 3);
    EXPECT_EQ(in->TxtTotalSpecimens->text().toStdString(), "3 specimens");
    EXPECT_EQ(in->Description(), "Press 'proof'");
    // Unsaved shows in three ways together: no file behind the window, a list marked as modified,
    // and Save As enabled.
    EXPECT_TRUE(in->CollectionFile().isEmpty());
    EXPECT_TRUE(in->ListModified());
    EXPECT_TRUE(in->EnableSaveAs);
    EXPECT_EQ(in->SelectedRows(), (std::vector<int>{0}));
    EXPECT_EQ(in->Collection().spec[1]->Type, 3);
    // Compared with a tolerance, not exactly, because the spectrum has passed through text on its
    // way out and back.
    EXPECT_NEAR(in->Collection().spec[1]->Derived().Lstar, w->Collection().spec[1]->Derived().Lstar, 1e-4);
}

TEST_F(TextExchangeTest, AFailedImportKeepsWhatWasReadAndAnEmptyOneClosesItsWindow)
{
    const fs::path cut = dir / "cut.txt";
    // The header promises 3 sets, but the text stops after two rows with no end to the data block.
    // Each row has the seven declared fields and covers one wavelength, 500 to 500 nm.
    Put(cut, "Vantorel\t3.0\r\nNUMBER_OF_SETS\t3\r\nSPECTRUM_TYPE\t\"Reflective\"\r\nNUMBER_OF_FIELDS\t7\r\n"
             "BEGIN_DATA_FORMAT\r\nSAMPLE_ID1\tSAMPLE_ID2\tSAMPLE_ID3\tSPECTRAL_START\tSPECTRAL_END\tSPECTRAL_INC\t"
             "SPECTRAL_VAL\r\nEND_DATA_FORMAT\r\nBEGIN_DATA\r\n\"x\"\t\"\"\t\"\"\t500\t500\t1\t0.5\r\n"
             "\"y\"\t\"\"\t\"\"\t500\t500\t1\t0.5\r\n");
    WinCollection* in = application->ImportVantorel3InNewWindow(QString::fromStdString(cut.string()));
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(rec.MessageTexts().size(), 1u);
    // BEGIN_DATA is the eighth line of the text above, counting from 1, and the message names that
    // line, not the one where the file stops.
    EXPECT_EQ(rec.MessageTexts()[0],
              "** Error ** The file ends inside the data block that begins on line 8.\nSpecimens imported: 2.");
    EXPECT_EQ(RowIds(*in), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(in->RowCount(), 2);
    EXPECT_EQ(in->TxtTotalSpecimens->text().toStdString(), "2 specimens");
    EXPECT_TRUE(in->CollectionFile().isEmpty());

    const fs::path none = dir / "none.txt";
    Put(none, "Vantorel\t3.0\r\nNOTE\t\"no data\"\r\n");
    // Counted before the import, so the last check shows that the window made for the empty file
    // is gone and not merely hidden.
    const std::size_t before = AllApplicationWindows().size();
    EXPECT_EQ(application->ImportVantorel3InNewWindow(QString::fromStdString(none.string())), nullptr);
    // The recorder still holds the message of the first import, so the newest one is read from the
    // back.
    EXPECT_EQ(rec.MessageTexts().back(), std::string(Vantorel3::kNoSpectralData) + "\nSpecimens imported: 0.");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(AllApplicationWindows().size(), before);
}

using LightingWindowTest = OnTheApplication<::LightingWindowTest>;

TEST_F(LightingWindowTest, CloseWindowClosesTheWindowInFrontWhateverItsKind)
{
    WinCollection* c = Collection();
    // A QPointer turns null when its object is destroyed, so the deletion can be checked without
    // touching a dead window.
    QPointer<WinLighting> l = Lighting();
    // The command goes through the menu with the window passed along; the loop below calls the
    // action directly and names the front window through the registry.
    MenuBar1::Instance().Dispatch(QStringLiteral("FileClose"), l);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(l.isNull());
    EXPECT_TRUE(c->isVisible());

    // The same rule for the other kinds of window.
    for (QWidget* w : std::initializer_list<QWidget*>{WinMetamerism::Instance(), WinGraph2D::Instance(),
                                                      WinPreferences::Instance()}) {
        QPointer<QWidget> front = w;
        SCOPED_TRACE(w->objectName().toStdString());
        front->show();
        windowRegistry().notifyActivated(front);
        application->_FileClose_Action();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Passes whether closing destroyed the window, which leaves the pointer null, or only hid
        // it.
        EXPECT_FALSE(front && front->isVisible());
        EXPECT_TRUE(c->isVisible());
    }
}

using WinImportPRxxxTest = OnTheApplication<::WinImportPRxxxTest>;

// A floating window: the window manager is told to keep it above the
// document windows, and a click on a collection window raises it again.
TEST_F(WinImportPRxxxTest, StaysAboveAClickedCollectionWindow)
{
    std::vector<QWidget*> told;
    WindowRegistry::setFloatingShown([&told](QWidget* w) { told.push_back(w); });
    // The hook captures a local vector by reference. Resetting it in a destructor also covers an
    // ASSERT that returns early, after which a later call would write to a dead vector.
    struct Restore {
        ~Restore() { WindowRegistry::setFloatingShown(nullptr); }
    } restore;
    auto* collection = new WinCollection;
    application->_ImportPRxxx_Action();
    WinImportPRxxx* w = WinImportPRxxx::Existing();
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    EXPECT_NE(std::find(told.begin(), told.end(), w), told.end());

    struct Raises : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // Only counts changes in stacking order; returning false lets each event go on to the
            // window.
            n += e->type() == QEvent::ZOrderChange;
            return false;
        }
    } raises;
    // Installed after the window has opened, so raises that belong to the opening are not counted
    // as the answer to the click.
    w->installEventFilter(&raises);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), collection->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(collection, &press);
    EXPECT_GE(raises.n, 1);
    w->removeEventFilter(&raises);
}

} // namespace
