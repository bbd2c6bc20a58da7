#include "app/App.h"
#include "ui/MenuBar1.h"
#include "app/WinAbout.h"
#include "app/WinStart.h"
#include "app/WinTools.h"
#include "settings/WindowPositionsFile.h"
#include "charts/WinDefineChart.h"
#include "collection/CollectionDocument.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/WinCollection.h"
#include "colour/ColorModule.h"
#include "colour/ColorTables.h"
#include "collection/WinMakeLightSource.h"
#include "common/NumberFormat.h"
#include "testing/RecordingPlatform.h"
#include "collection/WinGraph2D.h"
#include "instruments/WinInstrument.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecRefl.h"
#include "search/CustomListBoxSearch.h"
#include "search/WinSearch.h"
#include "preferences/WinPreferences.h"
#include "settings/Preferences.h"
#include "support/CountingSpecimen.h"
#include "support/AllWindows.h"
#include "support/Files.h"
#include "ui/Pictures.h"
#include "ui/WinProgress.h"
#include "ui/WindowRegistry.h"

#include "common/SessionRequest.h"

#include <QApplication>
#include <QScreen>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QKeySequence>
#include <QMenuBar>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Where a collection window's own area begins: the cascade places it there,
// its frame around it.
QPoint Contents(const QWidget* w) { return w->geometry().topLeft(); }

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setPlatform(&rec);
        application = std::make_unique<App>();
    }

    // Windows are the test's own: none may outlive it.
    void TearDown() override
    {
        DeleteAllWindows();
        QApplication::processEvents();
        application.reset();
        setPlatform(nullptr);
    }


    fs::path DataFile()
    {
        return fs::path(rec.ApplicationDataFolder()) / WindowPositionsFile::FileName;
    }

    // A document file of that name in the test's folder.
    // An empty but well-formed collection document.
    std::string Document(const std::string& name)
    {
        fs::path p = fs::path(rec.PreferencesFolder()) / name;
        std::string error;
        EXPECT_TRUE(SaveCollectionDocument(p.string(), 50, {}, {}, error)) << error;
        return p.string();
    }

    static void Activate(QWidget* w)
    {
        w->show();
        windowRegistry().notifyActivated(w);
    }

    static std::vector<QString> WindowMenuTexts()
    {
        std::vector<QString> texts;
        for (const auto& e : MenuBar1::Instance().WindowMenuItems())
            texts.push_back(e->Text);
        return texts;
    }

    RecordingPlatform rec;
    std::unique_ptr<App> application;
};

// A collection window whose user cancels the save prompt.
class StubbornCollection : public WinCollection {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

} // namespace

TEST_F(AppTest, FirstLaunchSetsTheStartValuesAndShowsStartAndTools)
{
    application->Event_Open();
    EXPECT_EQ(ColorModule::gperfectdiffuser[200], 1.0);
    EXPECT_EQ(application->mWinID, 0);
    for (int64_t v : {application->WInstrumentLeft, application->WMeasSpecReflLeft, application->WMeasChartTransLeft})
        EXPECT_EQ(v, 151);
    for (int64_t v : {application->WInstrumentTop, application->WMeasSpecEmisMonTop, application->WMeasChartReflTop})
        EXPECT_EQ(v, 40);
    EXPECT_EQ(application->grgbname, "sRGB");
    EXPECT_EQ(application->MonRGBName, "sRGB");
    EXPECT_DOUBLE_EQ(application->ginvgamma, 1 / 2.4);
    EXPECT_DOUBLE_EQ(application->MonGamma, 2.4);
    EXPECT_EQ(application->MonXYZtoRGB, application->gXYZtoRGB);
    EXPECT_NE(&application->MonXYZtoRGB, &application->gXYZtoRGB);
    EXPECT_EQ(application->MonPrimaries, (std::vector<double>{0.3127, 0.329, 0.64, 0.33, 0.3, 0.6, 0.15, 0.06}));
    EXPECT_EQ(application->MonWhite, (std::vector<double>{95.047, 100, 108.883}));
    ASSERT_TRUE(application->PR_RefSpecimen && application->RelSpecimen);
    EXPECT_FALSE(application->PR_RefSpecDefined || application->RelSpecDefined);

    ASSERT_NE(WinAbout::Instance(), nullptr);
    EXPECT_FALSE(WinAbout::Instance()->isVisible());
    // Never mapped, not even for a moment.
    EXPECT_EQ(WinAbout::Instance()->windowHandle(), nullptr);
    EXPECT_EQ(WinAbout::Instance()->TxtVersion->text(), "Version 6.2.13");
    EXPECT_TRUE(WinStart::Existing()->isVisible());
    WinTools* tools = WinTools::Existing();
    ASSERT_TRUE(tools && tools->isVisible());
    EXPECT_EQ(tools->pos(), QPoint(0, 50));
    EXPECT_EQ(tools->ContentHeight(), 243);
    EXPECT_EQ(tools->ContentWidth(), 110);
    EXPECT_FALSE(fs::exists(DataFile()));  // start-up writes nothing
}

TEST_F(AppTest, DecimalCharFollowsTheUsersNumberFormat)
{
    const QLocale saved;
    for (auto [locale, expected] : {std::pair{QLocale::German, ","}, std::pair{QLocale::English, "."}}) {
        QLocale::setDefault(QLocale(locale));
        application->InitProgram();
        EXPECT_EQ(application->DecimalChar, expected);
        EXPECT_EQ(DecimalSeparator(), expected[0]);
    }
    QLocale::setDefault(saved);
    SetDecimalSeparator('.');
}

TEST_F(AppTest, QuitWritesThePositionsWithoutTheI1ProLibraryAndTheNextStartReadsThem)
{
    application->Event_Open();
    application->WMeasSpecReflLeft = -1200;
    application->WMeasSpecReflTop = 300;
    WinTools::Existing()->move(30, 70);
    application->Event_Close();  // no i1Pro library here

    const std::string text = Slurp(DataFile());
    EXPECT_NE(text.find("WinMeasSpecRefl\t-1200\t300\n"), std::string::npos);
    EXPECT_NE(text.find("WinInstrument\t151\t40\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("WinTools\t30\t70\n"));
    EXPECT_TRUE(rec.Messages.empty());

    // Next launch: the pairs come back, the palette goes to its fixed place.
    DeleteAllWindows();
    App next;
    next.Event_Open();
    EXPECT_EQ(next.WMeasSpecReflLeft, -1200);
    EXPECT_EQ(next.WMeasSpecReflTop, 300);
    EXPECT_EQ(next.WInstrumentLeft, 151);
    EXPECT_EQ(WinTools::Existing()->pos(), QPoint(0, 50));
}

TEST_F(AppTest, WhereThePlatformCannotTellWindowPlacesQuitKeepsWhatTheFileHeld)
{
    // As a Wayland session's: the palette seen at (0, 50), a measuring
    // window's close storing a place it was never told.
    const std::string held = "WinMeasSpecRefl\t-1200\t300\nWinTools\t-1\t30\n";
    fs::create_directories(DataFile().parent_path());
    Put(DataFile(), held);
    rec.WindowPlacesKnown = false;
    application->Event_Open();
    EXPECT_EQ(application->WMeasSpecReflLeft, -1200);
    application->WMeasSpecReflLeft = 0;
    application->WMeasSpecTransTop = 0;
    WinTools::Existing()->move(0, 50);
    application->Event_Close();

    const std::string text = Slurp(DataFile());
    EXPECT_NE(text.find("WinMeasSpecRefl\t-1200\t300\n"), std::string::npos) << text;
    EXPECT_NE(text.find("WinMeasSpecTrans\t151\t40\n"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("WinTools\t-1\t30\n")) << text;
}

namespace {
std::vector<std::string> gOptionCalls;
int64_t RecordOption(const char* key, const char* value)
{
    gOptionCalls.push_back(std::string(key) + "=" + value);
    return 1;  // an error code changes nothing
}
} // namespace

TEST_F(AppTest, QuitResetsTheI1ProOptionsWhenTheLibraryIsThere)
{
    gOptionCalls.clear();
    rec.AddLibrary("libi1Pro.so",
                   {{"I1_SetGlobalOption", reinterpret_cast<void*>(&RecordOption)}});
    application->Event_Open();
    application->Event_Close();
    EXPECT_EQ(gOptionCalls, std::vector<std::string>{"Reset=All"});
    EXPECT_TRUE(fs::exists(DataFile()));
}

TEST_F(AppTest, ACorruptPositionsFileKeepsTheDefaults)
{
    fs::create_directories(DataFile().parent_path());
    Put(DataFile(), "WinInstrument\tabc\n\x01\x02\nWinMeasChartRefl\t1\t2\nWinMeasChartRefl\t3\t4\n");
    application->Event_Open();
    EXPECT_EQ(application->WInstrumentLeft, 151);
    EXPECT_EQ(application->WMeasChartReflLeft, 3);
    EXPECT_EQ(application->WMeasChartReflTop, 4);
    EXPECT_TRUE(WinTools::Existing()->isVisible());
}

TEST_F(AppTest, RecentsAreWrittenToOneFileAndReadFromTheOther)
{
    const fs::path prefs = rec.PreferencesFolder();
    application->RecentCollections = {"/d/B.vantorel", "/d/A.vt3"};
    application->Save_Recents();
    EXPECT_EQ(Slurp(prefs / "Vantorel 6 Recents"), "/d/B.vantorel\n/d/A.vt3\n");

    application->Open_Recents();  // no "Vantorel 5 Recents": nothing changes
    EXPECT_EQ(application->RecentCollections.size(), 2u);
    Put(prefs / "Vantorel 5 Recents", "/old/one.vtc\n/old/two.vtl\n/old/three.vantorel\n");
    application->Open_Recents();
    ASSERT_EQ(application->RecentCollections.size(), 5u);
    EXPECT_EQ(application->RecentCollections[2], fs::path("/old/one.vtc"));
}

TEST_F(AppTest, FileNewCascadesFromThePaletteAndNeverReusesNumbers)
{
    application->Event_Open();
    application->_FileNew_Action();
    application->_FileNew_Action();
    auto windows = windowRegistry().windowsOf<WinCollection>();
    ASSERT_EQ(windows.size(), 2u);
    WinCollection* first = windows[1];
    WinCollection* second = windows[0];
    EXPECT_EQ(WindowName(first), "Untitled 0");
    EXPECT_EQ(Contents(first), QPoint(110, 48));
    EXPECT_EQ(WindowName(second), "Untitled 1");
    EXPECT_EQ(Contents(second), QPoint(120, 72));
    EXPECT_FALSE(WinStart::Existing()->isVisible());  // the first collection window closed it
    EXPECT_EQ(WindowMenuTexts(), (std::vector<QString>{"Untitled 0", "Untitled 1"}));

    application->CloseThisWindow(first);
    application->CloseThisWindow(second);
    QApplication::processEvents();
    EXPECT_TRUE(WindowMenuTexts().empty());
    application->_FileNew_Action();
    WinCollection* third = windowRegistry().windowsOf<WinCollection>().at(0);
    EXPECT_EQ(WindowName(third), "Untitled 2");
    EXPECT_EQ(Contents(third), QPoint(130, 96));
    EXPECT_EQ(application->mWinID, 3);
}

TEST_F(AppTest, FortyNewWindowsOnA1280By1024ScreenStayOnItCascadingBackToTheTop)
{
    const QRect screen(0, 0, 1280, 1024);
    const QRect saved = AppWindow::ScreenArea();
    AppWindow::SetScreenArea(screen);
    application->Event_Open();
    std::vector<WinCollection*> made;
    for (int n = 0; n < 40; ++n) {
        application->_FileNew_Action();
        made.push_back(windowRegistry().windowsOf<WinCollection>().at(0));
    }
    AppWindow::SetScreenArea(saved);

    int wraps = 0;
    for (int n = 0; n < 40; ++n) {
        WinCollection* w = made[static_cast<std::size_t>(n)];
        EXPECT_EQ(WindowName(w), QStringLiteral("Untitled %1").arg(n));
        EXPECT_TRUE(screen.contains(w->frameGeometry())) << n << " at " << w->y();
        if (n == 0) {
            EXPECT_EQ(Contents(w), QPoint(110, 48));
            continue;
        }
        const QPoint before = Contents(made[static_cast<std::size_t>(n - 1)]);
        if (Contents(w) == QPoint(110, 48)) {
            ++wraps;
        } else {
            // Elsewhere the cascade goes on as it always did: 10 right, 24 down.
            EXPECT_EQ(Contents(w), before + QPoint(10, 24)) << n;
        }
    }
    EXPECT_GE(wraps, 1);
    EXPECT_EQ(application->mWinID, 40);
}

// A screen too short for a collection window below the cascade's first
// place (a 2560 by 1600 screen at a scale of 2 has 1280 by 800 points): each
// new window still lies wholly on it, its foot with the Edit button included.
TEST_F(AppTest, NewWindowsTallerThanTheRoomBelowTheCascadeStayWhollyOnTheScreen)
{
    const QRect screen(0, 0, 1280, 800);
    const QRect saved = AppWindow::ScreenArea();
    AppWindow::SetScreenArea(screen);
    application->Event_Open();
    for (int n = 0; n < 3; ++n) {
        application->_FileNew_Action();
        WinCollection* w = windowRegistry().windowsOf<WinCollection>().at(0);
        ASSERT_GT(w->frameGeometry().height() + 48, screen.height());
        EXPECT_TRUE(screen.contains(w->frameGeometry())) << n << " at " << w->x() << "," << w->y();
        EXPECT_EQ(Contents(w).x(), 110) << n;
    }
    AppWindow::SetScreenArea(saved);
}

TEST_F(AppTest, FileOpenTitlesAfterTheDocumentAndMarksCopies)
{
    application->Event_Open();
    application->_FileOpen_Action();  // cancelled
    EXPECT_EQ(application->mWinID, 0);
    EXPECT_TRUE(MenuBar1::Instance().WindowMenuItems().empty());

    const std::string x = Document("X.vantorel");
    for (int i = 0; i < 3; ++i) {
        rec.FileAnswers.push_back(x);
        application->_FileOpen_Action();
    }
    EXPECT_EQ(WindowMenuTexts(), (std::vector<QString>{"X", "X copy", "X copy"}));
    ASSERT_FALSE(rec.FileRequests.empty());
    ASSERT_EQ(rec.FileRequests[0].Types.size(), 4u);
    EXPECT_EQ(rec.FileRequests[0].Types[0].Extensions, std::vector<std::string>{".vantorel"});

    // Any window's title counts here, tool windows included.
    WinSearch::Instance()->show();
    application->Event_OpenDocument(QString::fromStdString(Document("search.vt3")));
    WinCollection* latest = windowRegistry().windowsOf<WinCollection>().at(0);
    EXPECT_EQ(WindowName(latest), "search copy");
    EXPECT_EQ(Contents(latest), QPoint(110 + 30, 48 + 72));
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(AppTest, OpeningAMissingDocumentSaysSo)
{
    application->Event_Open();
    application->Event_OpenDocument("/nonexistent/Gone.vantorel");
    ASSERT_EQ(rec.MessageTexts(), std::vector<std::string>{"The spectral file does not exist"});
    // A file that does not open gets no window, and takes no place on the cascade.
    EXPECT_EQ(application->mWinID, 0);
    EXPECT_TRUE(windowRegistry().windowsOf<WinCollection>().empty());
}

// What a later start or the desktop hands over opens by File > Open's steps:
// a document already open comes again as its " copy", a missing one and an
// address of no local file say so under their names, and the window opened
// last comes to the front; with nothing handed over, the window in front.
TEST_F(AppTest, DocumentsHandedOverOpenAsFileOpenOpensThem)
{
    application->Event_Open();
    const std::string x = Document("X.vantorel");
    application->OpenArgumentDocuments({x});
    const std::string gone = (fs::path(rec.PreferencesFolder()) / "Gone.vantorel").string();
    const std::string remote = "sftp://host/Y.vantorel";
    application->Event_DocumentsHandedOver({x, gone, remote});
    EXPECT_EQ(WindowMenuTexts(), (std::vector<QString>{"X", "X copy"}));
    ASSERT_EQ(rec.Messages.size(), 2u);
    for (const auto& [message, file] : {std::pair{rec.Messages[0], gone}, std::pair{rec.Messages[1], remote}}) {
        EXPECT_EQ(message.Text, "The spectral file does not exist");
        EXPECT_EQ(message.Dialog.Explanation, file);
    }
    QApplication::processEvents();
    WinCollection* copy = windowRegistry().windowsOf<WinCollection>().at(0);
    EXPECT_EQ(WindowName(copy), "X copy");
    EXPECT_EQ(QApplication::activeWindow(), copy);

    WinTools* palette = WinTools::Instance();
    Activate(palette);
    application->Event_DocumentsHandedOver({});
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), palette);
    EXPECT_EQ(rec.Messages.size(), 2u);
}

namespace {

// A regular file this user may not open for reading: one of mode 000, or
// for root, who reads those, a write-only attribute of the kernel's; empty
// where there is none.
std::string UnreadableFile(const fs::path& folder)
{
    if (::geteuid() != 0) {
        const fs::path p = folder / "locked.vantorel";
        std::ofstream(p) << "x";
        fs::permissions(p, fs::perms::none);
        return p.string();
    }
    std::error_code ec;
    for (const auto& bus : fs::directory_iterator("/sys/bus", ec)) {
        const fs::path p = bus.path() / "drivers_probe";
        if (fs::is_regular_file(p, ec) && CollectionFileProblem(p.string()) == kCollectionNoPermission)
            return p.string();
    }
    return {};
}

} // namespace

// Every document named on the command line opens or says why, as File >
// Open does, and none waits: a FIFO is never opened.
TEST_F(AppTest, EachDocumentOnTheCommandLineOpensOrSaysWhy)
{
    application->Event_Open();
    const fs::path folder = rec.PreferencesFolder();
    const std::string good = (folder / "Good.vantorel").string();
    {
        auto s = std::make_shared<Specimen>();
        s->Id1 = "A1";
        s->Type = 3;
        s->DataStart = 380;
        s->DataEnd = 780;
        s->DataInc = 10;
        s->NumData = 41;
        for (std::size_t k = 0; k < 41; ++k)
            s->DataOriginal[k] = 0.5;
        std::string error;
        ASSERT_TRUE(SaveCollectionDocument(good, 50, {s}, {}, error)) << error;
    }
    const std::string fifo = (folder / "Pipe.vantorel").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string empty = (folder / "Empty.vantorel").string();
    std::ofstream(empty).close();
    const std::string notUtf8 = (folder / "Caf\xE9.vantorel").string();
    fs::copy_file(good, notUtf8);
    const std::string unreadable = UnreadableFile(folder);

    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<std::string> messages;
        std::vector<QString> windows;
    };
    std::vector<Case> cases = {
        {"missing", {(folder / "Gone.vantorel").string()}, {kCollectionMissingFile}, {}},
        {"a folder", {folder.string()}, {kCollectionNotADocument}, {}},
        {"a FIFO", {fifo}, {kCollectionNotADocument}, {}},
        {"/dev/zero", {"/dev/zero"}, {kCollectionNotADocument}, {}},
        {"0 bytes", {empty}, {kCollectionReadError}, {}},
        {"a name not UTF-8", {notUtf8}, {kArgumentNameNotUtf8}, {}},
        {"a name not UTF-8, missing", {(folder / "Gon\xE9.vantorel").string()}, {kCollectionMissingFile}, {}},
        {"a good document", {good}, {}, {"Good"}},
        {"several, a good one among them",
         {(folder / "Gone.vantorel").string(), good, "/dev/zero", good},
         {kCollectionMissingFile, kCollectionNotADocument},
         {"Good", "Good copy"}},
    };
    if (!unreadable.empty())
        cases.push_back({"unreadable", {unreadable}, {kCollectionNoPermission}, {}});
    else
        ADD_FAILURE() << "no file this user may not read";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec.Messages.clear();
        application->OpenArgumentDocuments(c.arguments);
        EXPECT_EQ(rec.MessageTexts(), c.messages);
        EXPECT_EQ(WindowMenuTexts(), c.windows);
        // The window opened stands in front, its first specimen selected.
        if (!c.windows.empty()) {
            WinCollection* front = application->GetFrontDocWindow();
            ASSERT_NE(front, nullptr);
            EXPECT_EQ(WindowName(front), c.windows.back());
            EXPECT_TRUE(front->isVisible());
        }
        for (WinCollection* w : windowRegistry().windowsOf<WinCollection>())
            application->CloseThisWindow(w);
        QApplication::processEvents();
    }
}

// Names given at once, each message names its file under the text as it
// stands: the same text about several files tells which file it is about. A
// few are said each as they are; more in one message, which counts them and
// names the first.
TEST_F(AppTest, EachMessageAboutADocumentOnTheCommandLineNamesItsFile)
{
    application->Event_Open();
    const fs::path folder = rec.PreferencesFolder();
    const std::string gone = (folder / "Gone.vantorel").string();
    const std::string empty = (folder / "Empty.vantorel").string();
    std::ofstream(empty).close();
    const std::string cut = (folder / "Cut.vantorel").string();
    Put(cut, std::string("\0\x32\0\0\0\x02\0", 7));  // version 50, two records, none there
    const std::string notUtf8 = (folder / "Caf\xE9.vantorel").string();
    Put(notUtf8, "");

    const auto said = [&] {
        std::vector<std::pair<std::string, std::string>> got;
        for (const auto& m : rec.Messages)
            got.emplace_back(m.Text, m.Dialog.Explanation);
        rec.Messages.clear();
        return got;
    };
    // Names as typed, relative to the folder the application started in, are
    // named in full.
    const std::vector<std::vector<std::string>> few = {
        {fs::relative(gone).string(), folder.string(), "/dev/zero"},
        {empty, cut, fs::relative(notUtf8).string()},
    };
    application->OpenArgumentDocuments(few[0]);
    EXPECT_EQ(said(), (std::vector<std::pair<std::string, std::string>>{
                          {kCollectionMissingFile, gone},
                          {kCollectionNotADocument, folder.string()},
                          {kCollectionNotADocument, "/dev/zero"},
                      }));
    application->OpenArgumentDocuments(few[1]);
    EXPECT_EQ(said(), (std::vector<std::pair<std::string, std::string>>{
                          {kCollectionReadError, empty},
                          {kCollectionReadError, cut},
                          {kArgumentNameNotUtf8, (folder / "Caf\uFFFD.vantorel").string()},
                      }));

    std::vector<std::string> seven = few[0];
    seven.insert(seven.end(), few[1].begin(), few[1].end());
    seven.push_back("/dev/zero");
    application->OpenArgumentDocuments(seven);
    EXPECT_EQ(said(), (std::vector<std::pair<std::string, std::string>>{
                          {"** Error ** 7 documents could not be opened.",
                           gone + "\n" + folder.string() + "\n/dev/zero\n" + empty + "\n" + cut + "\nand 2 more."},
                      }));
    EXPECT_TRUE(WindowMenuTexts().empty());
}

// A request of many names that do not open, or of more than one may carry,
// says so in one message and leaves no window; what does open keeps the
// cascade and the counter of the documents that open.
TEST_F(AppTest, ARequestOfManyDocumentsSaysWhatDoesNotOpenOnce)
{
    application->Event_Open();
    const fs::path folder = rec.PreferencesFolder();
    const std::string good = Document("X.vantorel");
    std::vector<std::string> most;
    for (std::size_t i = 0; i + 1 < session::kMostDocuments; ++i)
        most.push_back((folder / ("Gone " + std::to_string(i) + ".vantorel")).string());
    most.insert(most.begin() + 500, good);
    application->Event_DocumentsHandedOver(most);
    ASSERT_EQ(rec.MessageTexts(), std::vector<std::string>{"** Error ** 999 documents could not be opened."});
    EXPECT_EQ(rec.Messages.at(0).Dialog.Explanation.substr(0, most[0].size()), most[0]);
    EXPECT_EQ(WindowMenuTexts(), std::vector<QString>{"X"});
    EXPECT_EQ(application->mWinID, 1);
    EXPECT_EQ(windowRegistry().windowsOf<WinCollection>().size(), 1u);

    rec.Messages.clear();
    most.push_back(good);
    application->Event_DocumentsHandedOver(most);
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{session::TooManyDocumentsMessage(1001)});
    EXPECT_EQ(WindowMenuTexts(), std::vector<QString>{"X"});
    EXPECT_EQ(application->mWinID, 1);
}

// A name holding a NUL names no file: the file named before it is not opened
// under the title of what follows.
TEST_F(AppTest, ANameHoldingANulIsRefused)
{
    application->Event_Open();
    const std::string good = Document("a.vantorel");
    for (const std::string& named : {good + std::string("\0/etc/passwd", 12), good + std::string(1, '\0')}) {
        rec.Messages.clear();
        application->Event_DocumentsHandedOver({named});
        EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{kCollectionMissingFile});
        EXPECT_EQ(rec.Messages.at(0).Dialog.Explanation.find('\0'), std::string::npos);
        EXPECT_TRUE(WindowMenuTexts().empty());
        EXPECT_EQ(CollectionFileProblem(named), kCollectionMissingFile);
    }
}

// A window made for a document or an import that yields nothing closes again:
// the start window stays until a collection window stays.
TEST_F(AppTest, TheStartWindowClosesOnlyOnceACollectionWindowStays)
{
    application->Event_Open();
    const fs::path folder = rec.PreferencesFolder();
    const std::string empty = (folder / "Empty.vantorel").string();
    std::ofstream(empty).close();
    const std::string noData = (folder / "none.txt").string();
    Put(noData, "Vantorel\t3.0\r\nNOTE\t\"no data\"\r\n");
    WinStart* start = WinStart::Existing();
    ASSERT_TRUE(start && start->isVisible());

    application->OpenArgumentDocuments({(folder / "Gone.vantorel").string(), empty});
    EXPECT_TRUE(start->isVisible());
    rec.FileAnswers.push_back(empty);
    start->BvlOpenExisting_Action();
    EXPECT_TRUE(start->isVisible());
    rec.FileAnswers.push_back(noData);
    application->_ImportFile_Action();
    EXPECT_TRUE(start->isVisible());
    EXPECT_EQ(rec.Messages.size(), 4u);
    EXPECT_TRUE(WindowMenuTexts().empty());

    application->OpenArgumentDocuments({Document("Kept.vantorel")});
    EXPECT_EQ(WindowMenuTexts(), std::vector<QString>{"Kept"});
    EXPECT_FALSE(start->isVisible());
}

// A start whose document opens never shows the start window, which the
// window opened would close at once; one whose documents all fail shows it
// after saying why, and a start without documents shows it as before.
TEST_F(AppTest, AStartWithDocumentsShowsTheStartWindowOnlyWhenNoneOpened)
{
    const std::string kept = Document("Kept.vantorel");
    const std::string gone = (fs::path(rec.PreferencesFolder()) / "Gone.vantorel").string();
    const std::string empty = (fs::path(rec.PreferencesFolder()) / "Empty.vantorel").string();
    std::ofstream(empty).close();
    struct Case {
        const char* what;
        std::vector<std::string> documents;
        bool startShown;
        std::vector<QString> windows;
    };
    const Case cases[] = {
        {"none named", {}, true, {}},
        {"one that opens", {kept}, false, {"Kept"}},
        {"a missing one, then one that opens", {gone, kept}, false, {"Kept"}},
        {"only a missing one", {gone}, true, {}},
        {"a 0-byte one, whose window closes again", {empty}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteAllWindows();
        QApplication::processEvents();
        application = std::make_unique<App>();
        rec.Messages.clear();

        application->StartWith(c.documents);
        ASSERT_TRUE(WinTools::Existing() && WinTools::Existing()->isVisible());
        WinStart* start = WinStart::Existing();
        if (c.startShown) {
            ASSERT_NE(start, nullptr);
            EXPECT_TRUE(start->isVisible());
        } else {
            // Not made, or made and never given a window on the screen.
            EXPECT_TRUE(!start || !start->windowHandle());
        }
        EXPECT_EQ(WindowMenuTexts(), c.windows);
        EXPECT_EQ(rec.Messages.size(), c.documents.size() - c.windows.size());
    }
}

// File > Open of a path that is there but no document names the cause.
TEST_F(AppTest, FileOpenOfAFolderADeviceOrAFifoSaysItIsNoDocument)
{
    application->Event_Open();
    const fs::path folder = rec.PreferencesFolder();
    const std::string fifo = (folder / "Pipe.vantorel").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {folder.string(), fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        rec.Messages.clear();
        rec.FileAnswers.push_back(path);
        application->_FileOpen_Action();
        EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{kCollectionNotADocument});
        EXPECT_TRUE(WindowMenuTexts().empty());
    }
}

TEST_F(AppTest, StartWindowRefusesOnlyADocumentThatIsOpenInACollectionWindow)
{
    application->Event_Open();
    // "Tools" is the palette's title, not a document: tools.vantorel opens.
    rec.FileAnswers.push_back(Document("tools.vantorel"));
    WinStart::Existing()->BvlOpenExisting_Action();
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(WindowMenuTexts(), std::vector<QString>{"tools"});

    // Opening it again from the start window is refused and changes nothing.
    rec.FileAnswers.push_back(Document("TOOLS.vt3"));
    WinStart::Existing()->BvlOpenExisting_Action();
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{"This spectral file is already open."});
    EXPECT_EQ(application->mWinID, 1);
}

TEST_F(AppTest, TheCurrentCollectionIsTheFrontMostVisibleCollectionWindow)
{
    application->Event_Open();
    EXPECT_EQ(application->GetFrontDocWindow(), nullptr);
    // Close Window takes whatever window is in front, never the Tools palette.
    application->_FileClose_Action();
    EXPECT_TRUE(WinTools::Existing()->isVisible());

    WinCollection* back = application->NewCollectionWindow();
    WinCollection* front = application->NewCollectionWindow();
    Activate(back);
    Activate(front);
    Activate(WinMeasSpecRefl::Instance());  // floating, in front of both
    EXPECT_EQ(application->GetFrontDocWindow(), front);

    MenuBar1::Instance().WindowMenuItems().at(0)->Event_Action();
    windowRegistry().notifyActivated(back);
    EXPECT_EQ(application->GetFrontDocWindow(), back);

    Activate(WinSearch::Instance());
    EXPECT_EQ(application->GetFrontCopyWindow(), WinSearch::Instance());
    EXPECT_EQ(application->GetFrontDocWindow(), back);

    back->hide();
    EXPECT_EQ(application->GetFrontDocWindow(), front);
}

// The palette cannot be closed, and the collection behind it is not the
// window in front.
TEST_F(AppTest, CloseWindowWithThePaletteInFrontClosesNothing)
{
    application->Event_Open();
    WinCollection* collection = application->NewCollectionWindow();
    Activate(collection);
    Activate(WinTools::Existing());
    application->_FileClose_Action();
    EXPECT_TRUE(collection->isVisible());
    EXPECT_TRUE(WinTools::Existing()->isVisible());
    EXPECT_EQ(WindowMenuTexts(), std::vector<QString>{"Untitled 0"});

    Activate(collection);
    application->_FileClose_Action();
    EXPECT_FALSE(collection->isVisible());
}

TEST_F(AppTest, CloseThisWindowLeavesToolWindowsAndCancelledClosesAlone)
{
    application->Event_Open();
    WinSearch* search = WinSearch::Instance();
    search->show();
    application->CloseThisWindow(search);
    EXPECT_TRUE(search->isVisible());
    application->CloseThisWindow(nullptr);

    auto* stubborn = new StubbornCollection;
    stubborn->setWindowTitle("Keep");
    MenuBar1::Instance().AppendWindowMenuItem(std::make_unique<WindowMenuItem>(stubborn));
    Activate(stubborn);
    application->_FileClose_Action();
    EXPECT_TRUE(stubborn->isVisible());
    EXPECT_EQ(WindowMenuTexts(), std::vector<QString>{"Keep"});  // entry kept with its window
}

TEST_F(AppTest, TheChartButtonShowsTheDefineChartChooserAndCloseWindowClosesIt)
{
    application->Event_Open();
    WinCollection* collection = application->NewCollectionWindow();
    Activate(collection);
    WinTools::Existing()->BvlDefChart_Action();
    QPointer<WinDefineChart> chart = WinDefineChart::Instance();
    ASSERT_TRUE(chart->isVisible());
    EXPECT_EQ(WindowName(chart), "Define Chart");

    // Close Window from its own menu bar closes it, not the collection behind.
    EXPECT_TRUE(MenuBar1::Instance().Dispatch(QStringLiteral("FileClose"), chart));
    EXPECT_FALSE(chart->isVisible());
    EXPECT_TRUE(collection->isVisible());
}

TEST_F(AppTest, ACancelledCloseStopsTheQuit)
{
    application->Event_Open();
    WinCollection* plain = application->NewCollectionWindow();
    auto* stubborn = new StubbornCollection;
    MenuBar1::Instance().AppendWindowMenuItem(std::make_unique<WindowMenuItem>(stubborn));
    Activate(plain);
    Activate(stubborn);
    EXPECT_TRUE(application->_FileQuit_Action());
    EXPECT_TRUE(stubborn->isVisible());
    EXPECT_FALSE(application->AppQuitting());
}

namespace {

// Answers as the recording platform does, and notes which window each
// prompt would stand over.
class PromptsOver : public RecordingPlatform {
public:
    std::vector<std::pair<std::string, QWidget*>> Over;
    MsgButton ShowMessageDialog(const MessageDialog& dialog) override
    {
        Over.emplace_back(dialog.Message, MessageParent());
        return RecordingPlatform::ShowMessageDialog(dialog);
    }
};

} // namespace

// Quit with the palette in front: each collection's save prompt stands over
// that collection, the second too once the first has closed.
TEST_F(AppTest, QuitsSavePromptsStandEachOverItsOwnCollection)
{
    application->Event_Open();
    WinCollection* first = application->NewCollectionWindow(QStringLiteral("m3"));
    WinCollection* second = application->NewCollectionWindow(QStringLiteral("m4"));
    for (WinCollection* w : {first, second})
        w->AddSpecimen(FlatSpecimen("A", 3, 0.5));
    WinTools* tools = WinTools::Existing();
    ASSERT_TRUE(tools);
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(tools)}) {
        w->show();
        w->activateWindow();
        for (int i = 0; i < 200 && QApplication::activeWindow() != w; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_EQ(QApplication::activeWindow(), w);
    }
    PromptsOver prompts;
    prompts.DialogAnswers = {MsgButton::Alternate, MsgButton::Alternate};
    setPlatform(&prompts);
    EXPECT_TRUE(application->_FileQuit_Action());
    setPlatform(&rec);
    const std::string ask = "Do you want to save the changes you made in the collection ";
    ASSERT_EQ(prompts.Over.size(), 2u);
    EXPECT_EQ(prompts.Over[0], std::make_pair(ask + "\"m4\"?", static_cast<QWidget*>(second)));
    EXPECT_EQ(prompts.Over[1], std::make_pair(ask + "\"m3\"?", static_cast<QWidget*>(first)));
}

TEST_F(AppTest, QuitClosesAnOpenPreferencesWindowOnlyOnceEveryCollectionHasAgreed)
{
    application->Event_Open();
    WinCollection* collection = application->NewCollectionWindow();
    collection->AddSpecimen(FlatSpecimen("A", 3, 0.5));  // unsaved: Quit asks
    Activate(collection);
    application->_HelpPreferences_Action();
    QPointer<WinPreferences> preferences = WinPreferences::Existing();
    ASSERT_TRUE(preferences && preferences->isVisible());
    preferences->FldLightThreshold()->setText("0.07");
    const std::string written = "LIGHT_THRESHOLD\t7.000000E-2\n";
    auto fileHoldsTheChange = [&] {
        return fs::exists(Preferences::Location()) && Slurp(Preferences::Location()).find(written) != std::string::npos;
    };

    // Cancel at the save prompt: every window stays, the change is not written.
    rec.DialogAnswers = {MsgButton::Cancel};
    EXPECT_TRUE(application->_FileQuit_Action());
    EXPECT_EQ(rec.Messages.size(), 1u);
    EXPECT_TRUE(collection->isVisible());
    ASSERT_TRUE(preferences && preferences->isVisible());
    EXPECT_FALSE(fileHoldsTheChange());
    EXPECT_FALSE(application->AppQuitting());

    // Do Not Save: the quit goes through and the Preferences window's own close writes.
    rec.DialogAnswers = {MsgButton::Alternate};
    EXPECT_TRUE(application->_FileQuit_Action());
    EXPECT_TRUE(!preferences || !preferences->isVisible());
    EXPECT_TRUE(fileHoldsTheChange());
    EXPECT_DOUBLE_EQ(application->LightThreshold, 0.07);
}

TEST_F(AppTest, TheWindowMenuKeepsOneEntryPerCollectionWindowInOpeningOrder)
{
    application->Event_Open();
    WinCollection* a = application->NewCollectionWindow();
    WinCollection* b = application->NewCollectionWindow();
    application->NewCollectionWindow();
    b->setWindowTitle("Renamed");  // the entry keeps the old title
    EXPECT_EQ(WindowMenuTexts(), (std::vector<QString>{"Untitled 0", "Untitled 1", "Untitled 2"}));

    b->close();  // the window's own close goes through CloseThisWindow
    QApplication::processEvents();
    EXPECT_EQ(WindowMenuTexts(), (std::vector<QString>{"Untitled 0", "Untitled 2"}));

    // Every window's menu bar shows the entries after a refresh.
    QMenuBar* bar = a->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    MenuBar1::Instance().UpdateMenus(a);
    QMenu* windowMenu = bar->findChild<QMenu*>("WindowMenu");
    ASSERT_NE(windowMenu, nullptr);
    QStringList captions;
    for (QAction* action : windowMenu->actions())
        if (action->isVisible() && !action->text().isEmpty())
            captions << action->text();
    EXPECT_EQ(captions, (QStringList{"Untitled 0", "Untitled 2"}));

    // A title holding "&" shows it, and gives the menu no access letter.
    QWidget titled;
    titled.setWindowTitle("R&D");
    MenuBar1::Instance().AppendWindowMenuItem(std::make_unique<WindowMenuItem>(&titled));
    MenuBar1::Instance().UpdateMenus(a);
    const QList<QAction*> entries = windowMenu->actions();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.last()->text(), "R&&D");
    EXPECT_TRUE(QKeySequence::mnemonic(entries.last()->text()).isEmpty());
    MenuBar1::Instance().RemoveWindowMenuItem(MenuBar1::Instance().WindowMenuItems().back().get());
}

namespace {

// A window and a control that serve menu items, recording what reached them.
class ServingWindow : public QWidget {
    Q_OBJECT
public:
    std::vector<std::string> calls;
    bool handles = true;
    Q_INVOKABLE bool _FileSave_Action()
    {
        calls.push_back("window save");
        return handles;
    }
    Q_INVOKABLE void Event_EnableMenuItems() { MenuBar1::Instance().Model().SetEnabled("FileSave", handles); }
};

class ServingControl : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    std::vector<std::string>* calls = nullptr;
    Q_INVOKABLE bool _FileSave_Action()
    {
        calls->push_back("control save");
        return true;
    }
    Q_INVOKABLE bool _FileNew_Action()
    {
        calls->push_back("control new");
        return false;
    }
};

} // namespace

TEST_F(AppTest, ACommandGoesToTheWindowThenTheFocusedControlThenTheApplication)
{
    ServingWindow window;
    auto* control = new ServingControl(&window);
    control->calls = &window.calls;
    control->setFocusPolicy(Qt::StrongFocus);
    window.show();
    control->setFocus();
    ASSERT_EQ(window.focusWidget(), control);

    MenuBar1& bar = MenuBar1::Instance();
    EXPECT_TRUE(bar.Dispatch("FileSave", &window));
    EXPECT_EQ(window.calls, std::vector<std::string>{"window save"});

    window.handles = false;
    window.calls.clear();
    EXPECT_TRUE(bar.Dispatch("FileSave", &window));
    EXPECT_EQ(window.calls, (std::vector<std::string>{"window save", "control save"}));

    // The control passes New on; the application makes the window.
    window.calls.clear();
    bar.Dispatch("FileNew", &window);
    EXPECT_EQ(window.calls, std::vector<std::string>{"control new"});
    EXPECT_EQ(application->mWinID, 1);

    // Nobody serves Revert to Saved, Cut or Select All.
    for (const char* item : {"FileReverttoSaved", "EditCut", "EditSelectAll"})
        EXPECT_FALSE(bar.Dispatch(item, &window)) << item;
}

TEST_F(AppTest, MenusAreEnabledByTheHandlersInReachAndTheEnablingEvents)
{
    application->Event_Open();
    ServingWindow window;
    window.handles = false;
    window.show();
    MenuBar1& bar = MenuBar1::Instance();
    bar.UpdateMenus(&window);
    const MenuModel& model = bar.Model();
    EXPECT_TRUE(model.FindItem("FileNew")->Enabled);
    EXPECT_TRUE(model.FindItem("FileClose")->Enabled);  // the palette is open
    EXPECT_TRUE(model.FindItem("FileOpenRecent")->Enabled);
    EXPECT_FALSE(model.FindItem("FileOpenRecent")->Visible);
    EXPECT_FALSE(model.FindItem("FileReverttoSaved")->Enabled);
    EXPECT_FALSE(model.FindItem("FileSave")->Enabled);  // the window's enabling turned it off
    EXPECT_TRUE(model.FindItem("FileQuit")->Enabled);
    window.handles = true;
    bar.UpdateMenus(&window);
    EXPECT_TRUE(model.FindItem("FileSave")->Enabled);
}

TEST_F(AppTest, ListCopyAndPasteReachOnlyTheirOwnWindowClass)
{
    application->Event_Open();
    WinCollection* collection = application->NewCollectionWindow();
    Activate(collection);
    CustomListBoxCollection list;
    rec.Clipboard = "before";
    EXPECT_TRUE(list._EditCopy_Action());
    EXPECT_EQ(rec.Clipboard, "");  // the collection's (empty) text, put even when empty

    // In the search window Copy serves the search window's selected reference (none here).
    Activate(WinSearch::Instance());
    rec.Clipboard = "kept";
    CustomListBoxSearch searchList;
    EXPECT_TRUE(searchList._EditCopy_Action());
    EXPECT_EQ(rec.Clipboard, "");
    EXPECT_TRUE(searchList._EditPaste_Action());
    rec.Clipboard = "kept";
    EXPECT_FALSE(list._EditCopy_Action());  // the front copy window is no collection
    EXPECT_EQ(rec.Clipboard, "kept");
}

TEST_F(AppTest, ToolsPaletteButtons)
{
    application->Event_Open();
    WinTools* tools = WinTools::Existing();

    tools->BvlGraph2D_Action();
    tools->BvlGraph2D_Action();
    EXPECT_EQ(windowRegistry().windowsOf<WinGraph2D>().size(), 1u);

    // Measuring with no collection window makes one, then waits for calibration.
    tools->BvlMeasSpec_Action();
    WinCollection* made = application->GetFrontDocWindow();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(WindowName(made), "Untitled 0");
    EXPECT_EQ(Contents(made), QPoint(110, 48));
    EXPECT_TRUE(application->MeasSpecSelected);
    EXPECT_EQ(WinInstrument::Instance()->pos(), QPoint(151, 40));
    windowRegistry().notifyActivated(made);
    tools->BvlMeasSpec_Action();
    EXPECT_EQ(application->mWinID, 1);

    // A pending specimen measurement: Measure Chart only brings up the connection window.
    tools->BvlMeasChart_Action();
    EXPECT_FALSE(application->MeasChartSelected);

    // Connected, reflective: the measuring window opens at its remembered place.
    application->MeasSpecSelected = false;
    application->InstrumentConnected = true;
    application->SpectrumType = 3;
    application->WMeasSpecReflLeft = 300;
    application->WMeasSpecReflTop = 200;
    tools->BvlMeasSpec_Action();
    EXPECT_TRUE(WinMeasSpecRefl::Instance()->isVisible());
    EXPECT_EQ(WinMeasSpecRefl::Instance()->pos(), QPoint(300, 200));
    application->SpectrumType = 2;  // observer: no measuring window
    tools->BvlMeasChart_Action();
    EXPECT_FALSE(application->MeasChartSelected);

    // Create Light Source always makes a new untitled window.
    application->mWinID = 3;
    tools->BvlMakeLightSource_Action();
    WinCollection* light = windowRegistry().windowsOf<WinCollection>().at(0);
    EXPECT_EQ(WindowName(light), "Untitled 3");
    EXPECT_EQ(Contents(light), QPoint(140, 120));
    EXPECT_EQ(application->mWinID, 4);
    EXPECT_FALSE(light->ListModified() || light->EnableSave);
    EXPECT_TRUE(WinMakeLightSource::Instance()->isVisible());
    tools->BvlMakeLightSource_Action();
    EXPECT_EQ(windowRegistry().windowsOf<WinMakeLightSource>().size(), 1u);
    EXPECT_EQ(application->mWinID, 5);
}

TEST_F(AppTest, StartWindowMeasuringMakesANewWindowEveryTime)
{
    application->Event_Open();
    WinStart* start = WinStart::Existing();
    start->BvlMeasChart_Action();
    EXPECT_TRUE(application->MeasChartSelected);
    EXPECT_FALSE(start->isVisible());
    start->BvlMeasSpecimens_Action();
    EXPECT_FALSE(application->MeasSpecSelected);  // a chart measurement is pending
    EXPECT_EQ(application->mWinID, 2);
    EXPECT_EQ(WindowMenuTexts(), (std::vector<QString>{"Untitled 0", "Untitled 1"}));
}

TEST_F(AppTest, HelpMenuWindowsExistOnce)
{
    application->Event_Open();
    EXPECT_FALSE(application->_HelpAboutVantorel_Action());
    EXPECT_TRUE(WinAbout::Instance()->isVisible());
    // At the place the start gave the hidden window: the main screen's centre.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    WinAbout* about = WinAbout::Instance();
    EXPECT_EQ(about->pos(), QPoint((screen.width() - about->width()) / 2, (screen.height() - about->height()) / 2));
    EXPECT_TRUE(application->_HelpHelp_Action());
    application->_HelpPreferences_Action();
    application->_ImportPRxxx_Action();
    const qsizetype once = QApplication::topLevelWidgets().count();
    // Asked again, each brings its one window back rather than making another.
    EXPECT_FALSE(application->_HelpAboutVantorel_Action());
    EXPECT_TRUE(application->_HelpHelp_Action());
    application->_HelpPreferences_Action();
    application->_ImportPRxxx_Action();
    EXPECT_EQ(QApplication::topLevelWidgets().count(), once);
    EXPECT_EQ(application->mWinID, 0);
}

TEST(Pictures, AreLoadedOnceAndShared)
{
    const QPixmap* first = ab_T25_255x255();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, ab_T25_255x255());
    EXPECT_EQ(first->size(), QSize(255, 255));
    for (auto accessor : {spectrum_background, CVG_Background, by_rows, by_columns, chart1D_icon, chart3D_icon})
        EXPECT_NE(accessor(), nullptr);
    EXPECT_EQ(by_rows()->size(), QSize(30, 30));
    EXPECT_EQ(chart3D_icon()->size(), QSize(48, 48));
}

TEST(Pictures, TheChromaticityPlaneKeepsItsPixels)
{
    const QImage plane = ab_T25_255x255()->toImage().convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(plane.size(), QSize(255, 255));
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (int y = 0; y < plane.height(); ++y)
        digest.addData(QByteArrayView(reinterpret_cast<const char*>(plane.constScanLine(y)), plane.width() * 3));
    EXPECT_EQ(digest.result().toHex().toStdString(), "f921a88c9c47ffb46152926057c1d9c276da929105c92d69a048d4a87fc84230");
}

TEST(WinProgress, IsOneReusedWindow)
{
    WinProgress* progress = WinProgress::Instance();
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->TxtMessage->text(), "Message");
    progress->hide();
    EXPECT_EQ(WinProgress::Instance(), progress);
    delete progress;
}

#include "App_ui_test.moc"
