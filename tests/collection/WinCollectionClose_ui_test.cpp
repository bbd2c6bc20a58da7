// Closing the collection window: the save question, its answers and its
// failures, and the menus that follow the save flags.
#include "collection/WinCollectionTestFixture.h"

TEST_F(WinCollectionTest, MenusFollowTheSaveFlags)
{
    WinCollection w;
    MenuModel& m = MenuBar1::Instance().Model();
    struct Case {
        bool save, saveAs, modified;
        bool expectSave, expectOthers;
    };
    const Case cases[] = {{false, false, false, false, false},
                          {false, false, true, false, true},
                          {false, true, false, false, true},
                          {true, true, false, true, true}};
    for (const Case& c : cases) {
        w.Session().SetModified(c.modified);
        w.EnableSave = c.save;
        w.EnableSaveAs = c.saveAs;
        m.SetEnabled("EditPaste", false);
        w.Event_EnableMenuItems();
        EXPECT_TRUE(m.FindItem("EditPaste")->Enabled);
        EXPECT_EQ(m.FindItem("FileSave")->Enabled, c.expectSave);
        for (const char* item : {"FileSaveAs", "FileCreateReport", "FileExport", "EditCopy"})
            EXPECT_EQ(m.FindItem(item)->Enabled, c.expectOthers) << item;
    }
    w.Session().SetModified(false);
    EXPECT_EQ(w.ImportFile(), m.FindItem("ImportFile"));
    EXPECT_EQ(w.FileSave()->Text, "Save...");
}

TEST_F(WinCollectionTest, PageSetupKeepsSettingsOnlyWhenConfirmed)
{
    WinCollection w;
    w.PrintSettings = "stored";
    rec.PrintAnswers = {false};
    EXPECT_TRUE(w._FilePageSetup_Action());
    EXPECT_EQ(w.PrintSettings, "stored");
    rec.PrintAnswers = {true};
    EXPECT_TRUE(w._FilePageSetup_Action());
    EXPECT_EQ(w.PrintSettings, "");  // the dialog's settings replace the stored ones
    EXPECT_EQ(rec.PageSetups, 2);
}

TEST_F(WinCollectionTest, UnchangedOrEmptyCollectionsCloseWithoutAQuestion)
{
    for (bool modified : {false, true}) {
        QPointer<WinCollection> w = new WinCollection;
        AddEntry(w);
        w->Session().SetModified(modified);  // an empty list never prompts
        EXPECT_TRUE(w->close());
        EXPECT_TRUE(rec.Messages.empty());
        EXPECT_FALSE(HasWindowMenuEntry(w));
    }
}

TEST_F(WinCollectionTest, CancelKeepsTheWindowItsChangesAndItsEntry)
{
    QPointer<WinCollection> w = new WinCollection;
    w->setWindowTitle("Untitled 3");
    AddEntry(w);
    w->AddSpecimen(NamedSpecimen("A"));
    rec.DialogAnswers = {MsgButton::Cancel, MsgButton::Cancel};
    EXPECT_FALSE(w->close());
    ASSERT_EQ(rec.Messages.size(), 1u);
    const MessageDialog& d = rec.Messages[0].Dialog;
    EXPECT_EQ(d.Message, "Do you want to save the changes you made in the collection \"Untitled 3\"?");
    EXPECT_EQ(d.Explanation, "Your changes will be lost if you do not save them.");
    EXPECT_EQ(d.ActionCaption, "Save...");
    EXPECT_EQ(d.CancelCaption, "Cancel");
    EXPECT_EQ(d.AlternateCaption, "Do Not Save");
    EXPECT_TRUE(d.CancelVisible && d.AlternateVisible);
    EXPECT_TRUE(w->ListModified());
    EXPECT_TRUE(HasWindowMenuEntry(w));
    // Closing again asks again.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(rec.Messages.size(), 2u);
}

TEST_F(WinCollectionTest, DoNotSaveClosesAndDropsTheChanges)
{
    QPointer<WinCollection> w = new WinCollection;
    AddEntry(w);
    w->AddSpecimen(NamedSpecimen("A"));
    rec.DialogAnswers = {MsgButton::Alternate};
    EXPECT_TRUE(w->close());
    EXPECT_EQ(rec.Messages.size(), 1u);
    EXPECT_TRUE(rec.FileRequests.empty());
    EXPECT_FALSE(HasWindowMenuEntry(w));
}

TEST_F(WinCollectionTest, SaveWritesTheChosenFileThenCloses)
{
    QPointer<ScriptedSaveWindow> w = new ScriptedSaveWindow;
    AddEntry(w);
    w->Session().SetFile(OpenedFrom());
    w->AddSpecimen(NamedSpecimen("A"));
    rec.DialogAnswers = {MsgButton::Action};
    rec.FileAnswers = {Chosen()};
    EXPECT_TRUE(w->close());
    ASSERT_EQ(rec.FileRequests.size(), 1u);
    EXPECT_EQ(rec.FileRequests[0].Kind, "Save");
    EXPECT_EQ(rec.FileRequests[0].SuggestedName, "Untitled.vantorel");
    EXPECT_EQ(w->Saves, 1);
    EXPECT_EQ(w->SavedTo, QString::fromStdString(Chosen()));
    EXPECT_FALSE(HasWindowMenuEntry(w));
}

TEST_F(WinCollectionTest, ASaveThatRunsOutOfMemorySaysSoInWordsFromEveryCommand)
{
    const std::string said = "** Error ** There is not enough memory to save the collection. Any file of that name "
                             "was left as it was, and the collection keeps its changes.";
    const std::vector<std::pair<const char*, std::function<void(ScriptedSaveWindow&)>>> commands = {
        {"Save", [](ScriptedSaveWindow& w) { w._FileSave_Action(); }},
        {"Save As", [](ScriptedSaveWindow& w) { w._FileSaveAs_Action(); }},
        {"the closing prompt's Save", [](ScriptedSaveWindow& w) { EXPECT_FALSE(w.close()); }},
    };
    for (const auto& [name, command] : commands) {
        RecordingPlatform local;
        setPlatform(&local);
        QPointer<ScriptedSaveWindow> w = ChangedWindow(ScriptedSaveWindow::Outcome::RunsOutOfMemory);
        local.DialogAnswers = {MsgButton::Action};
        local.FileAnswers = {Chosen()};
        command(*w);
        ASSERT_FALSE(local.MessageTexts().empty()) << name;
        EXPECT_EQ(local.MessageTexts().back(), said) << name;
        EXPECT_TRUE(w->ListModified()) << name;
        w->Result = ScriptedSaveWindow::Outcome::Saved;
        local.DialogAnswers = {MsgButton::Alternate};
        EXPECT_TRUE(w->close()) << name;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setPlatform(&rec);
    }
}

TEST_F(WinCollectionTest, ACancelledOrFailedSaveKeepsTheWindowOpenWithItsChanges)
{
    enum class Step { DialogCancelled, WriteFails, WriteThrows };
    for (Step step : {Step::DialogCancelled, Step::WriteFails, Step::WriteThrows}) {
        RecordingPlatform local;
        setPlatform(&local);
        QPointer<ScriptedSaveWindow> w = ChangedWindow(step == Step::WriteThrows ? ScriptedSaveWindow::Outcome::Throws
                                                                                 : ScriptedSaveWindow::Outcome::Failed);
        local.DialogAnswers = {MsgButton::Action};
        if (step != Step::DialogCancelled)
            local.FileAnswers = {Chosen()};
        EXPECT_FALSE(w->close()) << static_cast<int>(step);
        EXPECT_TRUE(w->ListModified());
        EXPECT_TRUE(HasWindowMenuEntry(w));
        EXPECT_EQ(w->CollectionFile(), QString::fromStdString(OpenedFrom()));
        if (step == Step::DialogCancelled) {
            EXPECT_EQ(w->Saves, 0);
        } else {
            ASSERT_EQ(local.MessageTexts().size(), 2u);
            EXPECT_EQ(local.MessageTexts()[1],
                      step == Step::WriteThrows
                          ? "** Error ** The disk is full. Any file of that name was left as it was, and the "
                            "collection keeps its changes."
                          : "** Error ** The collection could not be saved.");
        }
        // The window can still be closed afterwards.
        local.DialogAnswers = {MsgButton::Alternate};
        EXPECT_TRUE(w->close());
        EXPECT_FALSE(HasWindowMenuEntry(w));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setPlatform(&rec);
    }
}

namespace {
// A platform whose next message dialog fails.
class FailingDialogPlatform : public RecordingPlatform {
public:
    bool FailNext = true;
    MsgButton ShowMessageDialog(const MessageDialog& dialog) override
    {
        if (FailNext) {
            FailNext = false;
            throw std::runtime_error("no display");
        }
        return RecordingPlatform::ShowMessageDialog(dialog);
    }
};
} // namespace

TEST_F(WinCollectionTest, AFailureWhileClosingLeavesAWindowThatStillCloses)
{
    FailingDialogPlatform failing;
    setPlatform(&failing);
    QPointer<WinCollection> w = new WinCollection;
    AddEntry(w);
    w->AddSpecimen(NamedSpecimen("A"));
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(HasWindowMenuEntry(w));  // File Close can still find it
    EXPECT_TRUE(w->ListModified());
    ASSERT_FALSE(failing.MessageTexts().empty());
    EXPECT_EQ(failing.MessageTexts().back().rfind("** Error ** ", 0), 0u);

    failing.DialogAnswers = {MsgButton::Alternate};
    application->CloseThisWindow(w);
    EXPECT_FALSE(HasWindowMenuEntry(w));
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setPlatform(&rec);
}

TEST_F(WinCollectionTest, FileCloseWithCancelKeepsWindowAndEntry)
{
    QPointer<WinCollection> w = new WinCollection;
    AddEntry(w);
    w->AddSpecimen(NamedSpecimen("A"));
    rec.DialogAnswers = {MsgButton::Cancel};
    application->CloseThisWindow(w);
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(HasWindowMenuEntry(w));
}
