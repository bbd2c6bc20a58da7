// File Save and Save As of a collection window, driven through the menu
// handlers with scripted file dialogs, and the documents they leave on disk.
#include "calculator/WinCalculate.h"
#include "collection/ClipboardRecord.h"
#include "collection/CollectionDocument.h"
#include "collection/WinEditData.h"
#include "ui/WindowRegistry.h"
#include "collection/SpecimenListModel.h"
#include "ui/MenuBar1.h"
#include "collection/WinCollection.h"
#include "testing/RecordingPlatform.h"
#include "specimen/Specimen.h"
#include "support/AppWindowTest.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Fixture in which every test starts with a window holding the specimens b, a and c, in that order
// and not yet saved. The ids are out of alphabetical order, so a save that sorted them would show
// up when the document is read back.
class SaveTest : public AppWindowTest {
protected:
    void SetUp() override
    {
        AppWindowTest::SetUp();
        win = new WinCollection;
        for (const char* id : {"b", "a", "c"})
            win->AddSpecimen(Reflective(id));
    }

    void TearDown() override
    {
        // win is a QPointer, so it is null here if the window was already destroyed and nothing is
        // deleted twice. The modified flag is cleared first, so the window goes without unsaved
        // changes.
        if (win) {
            win->Session().SetModified(false);
            delete win.data();
        }
        AppWindowTest::TearDown();
    }

    // Builds a specimen that any of the document versions can store, so a test that wants a
    // refusal or a loss spoils one field of it.
    static std::shared_ptr<Specimen> Reflective(const std::string& id)
    {
        auto s = std::make_shared<Specimen>();
        s->Id1 = id;
        s->Type = 3;
        s->NMeasurements = 1;
        s->DataStart = 380;
        s->DataEnd = 730;
        s->DataInc = 10;
        // The count has to agree with the range above: (730 - 380) / 10 + 1 = 36. The values
        // filled in below run from 0.25 at 380 to 0.60 at 730.
        s->NumData = 36;
        for (int j = 0; j < 36; ++j)
            s->DataOriginal[static_cast<std::size_t>(j)] = 0.25 + 0.01 * j;
        return s;
    }

    // Keeps the document's own order, so comparing the result checks both which specimens were
    // stored and how they were ordered.
    static std::vector<std::string> Ids(const CollectionDocument& doc)
    {
        std::vector<std::string> ids;
        for (const auto& s : doc.Specimens)
            ids.push_back(s->Id1);
        return ids;
    }

    // Returns the path whether or not a file was written. The handler is expected to return true
    // for refused and failed saves too, so callers must judge success by the disk, the messages
    // and the modified flag.
    std::string SaveAs(const std::string& name)
    {
        const std::string path = (dir / name).string();
        // The answer has to be queued before the handler runs, because the dialog takes it during
        // the call; with an empty queue the dialog counts as cancelled.
        rec.FileAnswers.push_back(path);
        EXPECT_TRUE(win->_FileSaveAs_Action());
        return path;
    }

    // dir is initialised from temp, so temp must stay declared before it.
    TempFolder temp{"save"};
    fs::path dir = temp.Path();
    QPointer<WinCollection> win;
};

} // namespace

// Reorder takes, for each row, the index of the specimen to show there: {2, 0, 1} over b, a, c
// gives c, b, a.
TEST_F(SaveTest, SaveAsChoosesTheVersionByTheLastExtensionAndReadsBackInListOrder)
{
    // The list shows c, b, a: that is the order the document keeps.
    win->ListModel()->Reorder({2, 0, 1});
    // The extension is matched without regard to case. In the last case .vantorel decides the
    // version although .vt3 comes before it, and the title loses both extensions.
    struct Case {
        const char* name;
        int64_t version;
        const char* title;
    } cases[] = {
        {"Set.VANTOREL", 50, "Set"},
        {"Set.Vt3", 32, "Set"},
        {"Set.VTC", 2, "Set"},
        {"a.vt3.vantorel", 50, "a"},
    };
    for (const Case& c : cases) {
        // Sets the flag again for each case; otherwise the check that saving clears it would pass
        // on the state left by the case before.
        win->SetListModified();
        const std::string path = SaveAs(c.name);
        CollectionDocument doc;
        std::string error;
        ASSERT_TRUE(ReadCollectionDocumentFile(path, doc, error)) << c.name << ": " << error;
        EXPECT_EQ(doc.Version, c.version) << c.name;
        EXPECT_EQ(Ids(doc), (std::vector<std::string>{"c", "b", "a"})) << c.name;
        EXPECT_EQ(WindowName(win).toStdString(), c.title) << c.name;
        EXPECT_EQ(win->CollectionFile().toStdString(), path) << c.name;
        EXPECT_FALSE(win->ListModified()) << c.name;
        EXPECT_TRUE(win->EnableSave && win->EnableSaveAs) << c.name;
    }
    // This last request was made when the window was already titled "Set", so the proposed name
    // does not follow the title or the current file.
    const RecordingPlatform::FileRequest& ask = rec.FileRequests.back();
    EXPECT_EQ(ask.Kind, "Save");
    EXPECT_EQ(ask.SuggestedName, "Untitled.vantorel");
    ASSERT_EQ(ask.Types.size(), 3u);
    EXPECT_EQ(ask.Types[0].Extensions, std::vector<std::string>{".vantorel"});
    EXPECT_EQ(ask.Types[1].Extensions, std::vector<std::string>{".vt3"});
    EXPECT_EQ(ask.Types[2].Extensions, std::vector<std::string>{".vtc"});
    EXPECT_TRUE(rec.Messages.empty());
}

// Unlike Save As, Save does not pick the version by extension: the .vtc path still receives
// version 50. SetFile only names the file, which does not exist until the save creates it.
TEST_F(SaveTest, FileSaveWritesVersion50IntoTheFileItCameFrom)
{
    const fs::path old = dir / "Old Set.vtc";
    win->Session().SetFile(old.string());
    ASSERT_TRUE(win->_FileSave_Action());
    CollectionDocument doc;
    std::string error;
    ASSERT_TRUE(ReadCollectionDocumentFile(old.string(), doc, error)) << error;
    EXPECT_EQ(doc.Version, 50);
    EXPECT_EQ(WindowName(win), QStringLiteral("Old Set"));
    EXPECT_FALSE(win->ListModified());
    EXPECT_TRUE(rec.FileRequests.empty());
}

// "[*]" is Qt's placeholder in a window title, shown as an asterisk while the window is modified.
// windowTitle() returns it literally, so names for files and menus have to be taken without it.
TEST_F(SaveTest, TheTitleMarksUnsavedChangesAndNoNameTakenFromItCarriesTheMark)
{
    EXPECT_TRUE(win->isWindowModified());  // three specimens added
    EXPECT_EQ(win->windowTitle(), "Untitled[*]");
    // Names taken from the title: the export's proposed file and the Window menu.
    win->ExportMeasureTool(true, false);  // its save dialog cancelled
    ASSERT_FALSE(rec.FileRequests.empty());
    EXPECT_EQ(rec.FileRequests.back().SuggestedName, "Untitled.txt");
    EXPECT_EQ(WindowMenuItem(win).Text, "Untitled");

    SaveAs("Set [*] one.vantorel");
    EXPECT_FALSE(win->isWindowModified());
    EXPECT_EQ(WindowName(win), "Set [*] one");  // a name's own "[*]" is no mark
    // Makes the window modified again, so the second export takes its name from a title that
    // carries both the mark and the name's own "[*]".
    win->AddSpecimen(Reflective("d"));
    EXPECT_TRUE(win->isWindowModified());
    win->ExportMeasureTool(true, false);
    EXPECT_EQ(rec.FileRequests.back().SuggestedName, "Set [*] one.txt");
}

// With no file set, Save goes through the file dialog as Save As does, and cancelling that dialog
// leaves the window without a file and still modified.
TEST_F(SaveTest, FileSaveWithoutAFileAsksForOne)
{
    ASSERT_TRUE(win->CollectionFile().isEmpty());
    rec.FileAnswers.push_back((dir / "New.vantorel").string());
    win->_FileSave_Action();
    ASSERT_EQ(rec.FileRequests.size(), 1u);
    EXPECT_TRUE(fs::exists(dir / "New.vantorel"));
    EXPECT_FALSE(win->ListModified());

    // Cancelling the dialog writes nothing and keeps the changes unsaved.
    auto* second = new WinCollection;
    // The guard turns null if the window is destroyed earlier, and deleting a null pointer does
    // nothing. This second window is not covered by TearDown, so the test has to delete it.
    QPointer<WinCollection> guard(second);
    second->AddSpecimen(Reflective("x"));
    second->_FileSave_Action();
    EXPECT_TRUE(second->ListModified());
    EXPECT_TRUE(second->CollectionFile().isEmpty());
    second->Session().SetModified(false);
    delete guard.data();
}

TEST_F(SaveTest, CancelledSaveAsChangesNothing)
{
    const std::string first = SaveAs("First.vantorel");
    win->SetListModified();
    win->_FileSaveAs_Action();  // no answer queued: the user cancels
    EXPECT_EQ(win->CollectionFile().toStdString(), first);
    EXPECT_EQ(WindowName(win), QStringLiteral("First"));
    EXPECT_TRUE(win->ListModified());
}

// Covers an unrelated extension, one close to the writable ones and none at all. The window must
// keep the earlier file as its own, so a later Save still goes there.
TEST_F(SaveTest, AnExtensionWithoutAWriterIsRefusedAndNothingIsSaved)
{
    const std::string first = SaveAs("First.vantorel");
    win->SetListModified();
    for (const char* name : {"Set.txt", "Set.vtl", "Set"}) {
        rec.Messages.clear();
        SaveAs(name);
        EXPECT_FALSE(fs::exists(dir / name)) << name;
        ASSERT_EQ(rec.Messages.size(), 1u) << name;
        EXPECT_NE(rec.Messages[0].Text.find(".vantorel, .vt3 or .vtc"), std::string::npos);
        EXPECT_EQ(win->CollectionFile().toStdString(), first) << name;
        EXPECT_TRUE(win->ListModified()) << name;
    }
}

// Two failures at different stages: first the target cannot be written, then the collection itself
// cannot be put into a document. In both cases the earlier file must keep its bytes.
TEST_F(SaveTest, AFailedWriteKeepsTheOldFileTheMessageAndTheUnsavedState)
{
    const fs::path good = SaveAs("Good.vantorel");
    const std::string before = Slurp(good);
    ASSERT_FALSE(before.empty());

    // A target whose folder is a file cannot be written.
    Put(dir / "blocker", "x");
    win->SetListModified();
    SaveAs("blocker/Set.vantorel");
    ASSERT_EQ(rec.Messages.size(), 1u);
    // rfind with position 0 can match only at the start of the text, so a result of 0 means the
    // message begins with this prefix.
    EXPECT_EQ(rec.Messages[0].Text.rfind("** Error **", 0), 0u) << rec.Messages[0].Text;
    EXPECT_TRUE(win->ListModified());
    EXPECT_EQ(WindowName(win), QStringLiteral("Good"));
    EXPECT_EQ(Slurp(good), before);

    // A collection the document cannot store leaves the file it would replace byte for byte.
    win->Session().SetFile(good.string());
    // An Int16 ends at 32767, so an increment of 100000 cannot be stored. The path is a good one
    // this time, which leaves the content as the reason for the failure.
    auto bad = Reflective("bad");
    bad->DataInc = 100000;  // beyond the document's Int16 field
    win->AddSpecimen(bad);
    rec.Messages.clear();
    win->_FileSave_Action();
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_TRUE(win->ListModified());
    EXPECT_EQ(Slurp(good), before);
    // Nothing is left behind beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 2);  // Good.vantorel and blocker
}

// Here the content and the folder are both fine and only the last step fails, so the window may
// take the new name and clear the modified flag only after the rename has worked.
TEST_F(SaveTest, AFailedRenameIsAFailedSave)
{
    const fs::path good = SaveAs("Good.vantorel");
    const std::string before = Slurp(good);
    // The chosen name is a folder that is not empty: the finished temporary
    // file cannot be renamed over it.
    fs::create_directory(dir / "Taken.vantorel");
    Put(dir / "Taken.vantorel" / "inside", "kept");
    win->SetListModified();
    rec.Messages.clear();
    SaveAs("Taken.vantorel");
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text.rfind("** Error **", 0), 0u) << rec.Messages[0].Text;
    EXPECT_TRUE(win->ListModified());
    EXPECT_EQ(WindowName(win), QStringLiteral("Good"));
    EXPECT_EQ(Slurp(dir / "Taken.vantorel" / "inside"), "kept");
    EXPECT_EQ(Slurp(good), before);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // directory_iterator gives entries in no specified order, so the names are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Good.vantorel", "Taken.vantorel"}));  // no temporary file
}

// A platform that notes, at each message, whether the document is on disk yet.
class WatchingPlatform : public RecordingPlatform {
public:
    // Must be set to the target path before each save. Existed gains one entry per message, so
    // comparing it with a single false checks the number of messages as well as their timing.
    fs::path Watched;
    std::vector<bool> Existed;
    void MsgBox(const std::string& text) override
    {
        // Looks at the disk at the moment the message is shown; a check after the handler returned
        // would find the file in either case.
        Existed.push_back(fs::exists(Watched));
        RecordingPlatform::MsgBox(text);
    }
};

TEST_F(SaveTest, OlderVersionsNameWhatTheyLoseInOneMessageBeforeWriting)
{
    WatchingPlatform watch;
    // watch is local to this test, so rec is put back at the end, before watch is destroyed.
    setPlatform(&watch);
    win->Session().SetDescription("kept only from version 3 on");
    win->Collection().spec[0]->Model = "model";
    win->Collection().spec[0]->InstrSerNum = "SN 123";
    win->Collection().spec[2]->Aperture = "8 mm";
    // Version 3 loses just the serial number, while version 2 loses all four texts. Index 0 is b
    // and index 2 is c, which gives the ids expected in the messages.
    const struct {
        const char* name;
        std::vector<std::string> named, notNamed;
    } cases[] = {
        {"Set.vt3", {"instrument serial number of 1 specimen (\"b\")"},
         {"collection note", "model", "aperture"}},
        {"Set.vtc",
         {"the collection note", "the model of 1 specimen (\"b\")",
          "the instrument serial number of 1 specimen (\"b\")", "the aperture of 1 specimen (\"c\")"},
         {}},
    };
    for (const auto& c : cases) {
        watch.Messages.clear();
        watch.Existed.clear();
        watch.Watched = dir / c.name;
        watch.FileAnswers.push_back(watch.Watched.string());
        win->_FileSaveAs_Action();
        ASSERT_EQ(watch.Messages.size(), 1u) << c.name;
        EXPECT_EQ(watch.Existed, std::vector<bool>{false}) << c.name;  // said before writing
        // The message is a notice and not a refusal: the file is written afterwards even though
        // something is lost.
        EXPECT_TRUE(fs::exists(watch.Watched)) << c.name;
        for (const std::string& n : c.named)
            EXPECT_NE(watch.Messages[0].Text.find(n), std::string::npos) << c.name << ": " << n;
        for (const std::string& n : c.notNamed)
            EXPECT_EQ(watch.Messages[0].Text.find(n), std::string::npos) << c.name << ": " << n;
    }
    // Version 50 keeps all of it and says nothing.
    watch.Messages.clear();
    watch.FileAnswers.push_back((dir / "Set.vantorel").string());
    win->_FileSaveAs_Action();
    EXPECT_TRUE(watch.Messages.empty());
    setPlatform(&rec);
}

// A text longer than a field holds is named, with the collection note, in
// the one message before the file is written, by Save As and by Save alike.
TEST_F(SaveTest, EverySaveNamesTheTextsItCutsBeforeWriting)
{
    WatchingPlatform watch;
    setPlatform(&watch);
    win->Session().SetDescription(std::string(300, 'd'));
    for (int i = 0; i < 3; ++i)
        win->Collection().spec[static_cast<std::size_t>(i)]->Note = std::string(3000, 'n');
    // 256 bytes is one more than the field holds, the smallest text that gets cut. Index 1 is a,
    // so the message must name that specimen alone.
    win->Collection().spec[1]->Material = std::string(256, 'm');
    for (const char* name : {"Set.vantorel", "Set.vt3", "Set.vtc"}) {
        SCOPED_TRACE(name);
        watch.Messages.clear();
        watch.Existed.clear();
        watch.Watched = dir / name;
        watch.FileAnswers.push_back(watch.Watched.string());
        win->_FileSaveAs_Action();
        ASSERT_EQ(watch.Messages.size(), 1u);
        EXPECT_EQ(watch.Existed, std::vector<bool>{false});  // said before writing
        const std::string& text = watch.Messages[0].Text;
        EXPECT_NE(text.find("\n- the note past its first 255 bytes of 3 specimens (\"b\", \"a\", \"c\")"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("\n- the material past its first 255 bytes of 1 specimen (\"a\")"), std::string::npos)
            << text;
        // The .vtc version has no place for the collection note and loses it whole, while the
        // others keep 255 of its 300 bytes. The closing line break tells the two wordings apart,
        // since one is the start of the other.
        EXPECT_NE(text.find(watch.Watched.extension() == ".vtc" ? "\n- the collection note\n"
                                                               : "\n- the collection note past its first 255 bytes\n"),
                  std::string::npos)
            << text;
        EXPECT_FALSE(win->isWindowModified());
    }
    // Save writes the document again and says so again.
    watch.Messages.clear();
    // The loop ended on Set.vtc, so this Save As makes Set.vantorel the file that the Save below
    // writes.
    watch.Watched = dir / "Set.vantorel";
    watch.FileAnswers.push_back(watch.Watched.string());
    win->_FileSaveAs_Action();
    // The specimen is changed directly, so the modified flag is set by hand. The new id must
    // appear in the next message, which shows that the list of losses is worked out afresh at each
    // save.
    win->Collection().spec[0]->Id1 = "changed";
    win->Session().SetModified(true);
    watch.Messages.clear();
    win->_FileSave_Action();
    ASSERT_EQ(watch.Messages.size(), 1u);
    EXPECT_NE(watch.Messages[0].Text.find("the note past its first 255 bytes of 3 specimens (\"changed\""),
              std::string::npos)
        << watch.Messages[0].Text;
    EXPECT_FALSE(win->isWindowModified());
    setPlatform(&rec);
}

// There are 22 additions, 0 to 20 and then 20 again, and the repeat is kept as an entry of its
// own. The list then reads 20, 20, 19 and so on down to 2, with 1 and 0 pushed out.
TEST_F(SaveTest, RecentCollectionsKeepTheTwentyNewestFirst)
{
    for (int i = 0; i < 21; ++i)
        win->AddToRecentList(QStringLiteral("/docs/%1.vantorel").arg(i));
    win->AddToRecentList(QStringLiteral("/docs/20.vantorel"));
    const auto& recents = application->RecentCollections;
    ASSERT_EQ(recents.size(), 20u);
    EXPECT_EQ(recents[0], fs::path("/docs/20.vantorel"));
    EXPECT_EQ(recents[1], fs::path("/docs/20.vantorel"));
    EXPECT_EQ(recents[19], fs::path("/docs/2.vantorel"));
}

// A value beyond the single range, pasted, refuses the save in every version:
// the file stays as it was and the collection unsaved, as for a wavelength
// beyond Int16. Typed in the Data Editor or made by the calculator's scaling,
// it is refused before the specimen is made.
TEST_F(SaveTest, AValueBeyondTheSingleRangeRefusesEverySaveAndKeepsTheFile)
{
    // The lambdas below hand no window to the editor or the calculator, so win is shown and
    // reported as the activated one before they run.
    win->show();
    windowRegistry().notifyActivated(win);
    // An ASSERT that fails in here leaves only the lambda, not the test; the checks after the call
    // still run.
    auto typed = [&] {
        WinEditData::OpenForNewSpecimen();
        WinEditData* editor = WinEditData::Existing();
        ASSERT_NE(editor, nullptr);
        editor->TxtId1->setText("typed");
        editor->PopType->setCurrentIndex(3);
        editor->TxtNmStart->setText("380");
        editor->TxtNmEnd->setText("400");
        editor->TxtNmInc->setText("10");
        editor->BtnEnter->click();
        // 380 to 400 in steps of 10 makes three rows. Row 1 is 390 nm, the wavelength the refusal
        // has to name.
        ASSERT_EQ(editor->LstData->rowCount(), 3);
        for (int row = 0; row < 3; ++row)
            editor->LstData->item(row, 1)->setText(row == 1 ? "1e39" : "0.5");
        editor->BtnDone->click();
    };
    // 1e39 fits a double but not a single, whose largest value is about 3.4e38. Pasting takes the
    // value in, so the refusal comes at the save.
    auto pasted = [&] {
        auto s = Reflective("pasted");
        s->DataOriginal[1] = 1e39;
        win->ProcessPasteString(ClipboardRecord::WriteRecords({s}));
    };
    // Scales the first specimen, b. Its value at 380 nm is 0.25, and 0.25 * 1e40 = 2.5e39 is
    // already beyond the single range, so the message names the first wavelength.
    auto scaled = [&] {
        WinCalculate* calc = WinCalculate::Instance();
        calc->Lst1_DropObject("0");
        calc->PopOp1->setCurrentIndex(6);  // Scale by
        calc->FldVal1->setText("1e40");
        calc->BtnCalculate_Action();
    };
    const std::pair<const char*, std::function<void()>> sources[] = {{"pasted", pasted}};
    std::vector<std::string> files;
    // All three files are written while the collection is still good; their bytes are what the
    // refused saves must leave in place.
    for (const char* name : {"Set.vantorel", "Set.vt3", "Set.vtc"})
        files.push_back(SaveAs(name));
    std::vector<std::string> before;
    for (const std::string& f : files)
        before.push_back(Slurp(f));
    // The streamed text is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(rec.Messages.empty()) << rec.MessageTexts().front();

    // The number of good rows is also the index the next added specimen gets, which is how it is
    // removed again below.
    const int good = win->ListModel()->rowCount();
    for (const auto& [id, add] : sources) {
        SCOPED_TRACE(id);
        add();
        ASSERT_EQ(win->ListModel()->rowCount(), good + 1) << (rec.Messages.empty() ? "" : rec.MessageTexts().back());
        for (std::size_t i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(files[i]);
            rec.Messages.clear();
            rec.FileAnswers.push_back(files[i]);
            win->_FileSaveAs_Action();
            ASSERT_EQ(rec.Messages.size(), 1u);
            const std::string& said = rec.Messages[0].Text;
            EXPECT_EQ(said.rfind("** Error ** The collection cannot be saved: the spectral value at ", 0), 0u) << said;
            EXPECT_NE(said.find("of specimen \"" + std::string(id)), std::string::npos) << said;
            EXPECT_EQ(Slurp(files[i]), before[i]);
            EXPECT_TRUE(win->ListModified());
        }
        // Takes the pasted specimen out again, so the refused cases below start from the good rows
        // alone.
        win->Session().RemoveRows({static_cast<int64_t>(good)});
    }

    const std::pair<std::function<void()>, const char*> refused[] = {
        {typed, "The value at 390 nm is too large to hold."},
        {scaled, "** Error ** The result \"b scaled by 1e40\" has a value at 380 nm too large to hold. "
                 "Nothing was scaled."}};
    for (const auto& [add, message] : refused) {
        SCOPED_TRACE(message);
        rec.Messages.clear();
        add();
        // Refused means that no specimen was made at all, so the row count must be unchanged,
        // unlike in the pasted case.
        EXPECT_EQ(win->ListModel()->rowCount(), good);
        ASSERT_FALSE(rec.Messages.empty());
        EXPECT_EQ(rec.Messages.back().Text, message);
    }
    // Both windows are reached through static accessors and outlast the lambdas that used them, so
    // they are deleted here.
    delete WinEditData::Existing();
    delete WinCalculate::Instance();
}
