// A second start of the application's own executable while one runs, as a
// file manager's double click, the desktop entry's file list or a terminal
// gives it: over a session bus of the test's own, and with no bus at all
// through the socket in the test's runtime folder. The running application
// opens the documents and comes to the front; the second start shows no
// window, writes nothing and ends with 0.
#include "OwnSessionBus.h"
#include "PreferencesOnTheDesktop.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <X11/keysym.h>

#include <fstream>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using desktop::ApplicationProcess;
using desktop::OwnSessionBus;
using desktop::ProcessWindows;
using desktop::ShownWindow;

// Where the application listens without a session bus: the test's runtime folder.
fs::path SocketFile() { return desktop::SocketFile(std::getenv("XDG_RUNTIME_DIR")); }

enum class Road { OwnBus, NoBus };

void PrintTo(Road road, std::ostream* out) { *out << (road == Road::OwnBus ? "OwnBus" : "NoBus"); }

// What a file's last write left: changed by any write, even of the same bytes.
std::string Written(const fs::path& file)
{
    struct stat info {};
    if (stat(file.c_str(), &info) != 0)
        return "(no file)";
    return std::to_string(info.st_ino) + " " + std::to_string(info.st_size) + " " +
           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

class SecondStartOnTheDesktop : public desktop::PreferencesOnTheDesktop, public ::testing::WithParamInterface<Road> {
protected:
    void SetUp() override
    {
        desktop::PreferencesOnTheDesktop::SetUp();
        // An application an earlier test of this program ended leaves its
        // socket in the runtime folder they share.
        std::error_code ec;
        fs::remove(SocketFile(), ec);
        if (GetParam() == Road::OwnBus) {
            bus_ = std::make_unique<OwnSessionBus>(folder.Path());
            ASSERT_FALSE(bus_->Address().empty()) << "dbus-daemon gave no address";
            environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus_->Address());
        }
    }
    void TearDown() override
    {
        later_.clear();
        desktop::PreferencesOnTheDesktop::TearDown();
        bus_.reset();
    }

    // Another start, beside the one the fixture runs, with the same home,
    // runtime folder and bus.
    ApplicationProcess& StartAgain(const std::vector<std::string>& arguments)
    {
        later_.push_back(std::make_unique<ApplicationProcess>(
            VANTOREL_PATH, arguments, home.Path().string(),
            (folder / ("output" + std::to_string(later_.size() + 2) + ".txt")).string(), environment));
        return *later_.back();
    }

    // Waits for a later start's end, watching meanwhile that it shows no window.
    ::testing::AssertionResult EndsWithoutAWindow(ApplicationProcess& second)
    {
        ProcessWindows shown(second.Pid());
        std::string seen;
        const bool ended = desktop::RunUntil(
            [&] {
                if (!shown.All().empty())
                    seen = shown.Titles();
                return !second.Running();
            },
            desktop::kApplicationLimitMs);
        if (!ended)
            return ::testing::AssertionFailure() << "the second start still runs; its output:\n" << second.Output();
        if (!seen.empty())
            return ::testing::AssertionFailure() << "the second start showed " << seen;
        if (second.ExitCode() != 0)
            return ::testing::AssertionFailure() << "the second start ended with " << second.ExitCode() << ":\n"
                                                 << second.Output();
        return ::testing::AssertionSuccess();
    }

    fs::path PositionsFile() const { return home / ".local" / "share" / "Vantorel 6 Windows"; }

    std::unique_ptr<OwnSessionBus> bus_;
    std::vector<std::unique_ptr<ApplicationProcess>> later_;
};

} // namespace

// The desktop entry's file list with two documents, after a preference was
// changed in the running application; then that application's quit.
TEST_P(SecondStartOnTheDesktop, HandsItsDocumentsToTheRunningApplicationAndWritesNothing)
{
    Start();
    ShownWindow tools;
    ASSERT_TRUE(Active("Tools", tools));
    // The socket is the road only where there is no bus.
    EXPECT_EQ(fs::exists(SocketFile()), GetParam() == Road::NoBus);
    input.Key(XK_comma, {XK_Control_L});
    ShownWindow preferences;
    ASSERT_TRUE(Active("Preferences", preferences));
    ASSERT_NO_FATAL_FAILURE(TypeTheThreshold(preferences));
    input.Key(XK_w, {XK_Control_L});
    ASSERT_TRUE(Eventually("the preferences written", [&] { return FileHoldsTheThreshold(); }));
    const std::string preferencesWritten = Written(PreferencesFile());

    ApplicationProcess& second = StartAgain({Document("one.vantorel", 2), Document("two.vantorel", 3)});
    ASSERT_TRUE(second.Started());
    EXPECT_TRUE(EndsWithoutAWindow(second));
    ShownWindow two;
    EXPECT_TRUE(Active("two", two));
    EXPECT_TRUE(windows_->Titled("one")) << windows_->Titles();
    EXPECT_EQ(Written(PreferencesFile()), preferencesWritten);
    EXPECT_EQ(Written(PositionsFile()), "(no file)");

    ASSERT_TRUE(WindowThreadIdle());
    input.Key(XK_q, {XK_Control_L});
    ASSERT_TRUE(Eventually("the application's end", [&] { return !app_->Running(); }));
    EXPECT_EQ(app_->ExitCode(), 0) << app_->Output();
    EXPECT_TRUE(FileHoldsTheThreshold()) << FileText();
    EXPECT_NE(Written(PositionsFile()), "(no file)");
}

// From a terminal, with a relative name: a document already open comes again
// as its copy, and a missing one gets File > Open's message in the running
// application.
TEST_P(SecondStartOnTheDesktop, AnOpenDocumentComesAgainAsItsCopyAndAMissingOneSaysSo)
{
    const std::string x = Document("X.vantorel", 2);
    Start({x});
    ShownWindow first;
    ASSERT_TRUE(Active("X", first));

    const fs::path here = fs::current_path();
    fs::current_path(folder.Path());
    ApplicationProcess& second = StartAgain({"X.vantorel"});
    fs::current_path(here);
    EXPECT_TRUE(EndsWithoutAWindow(second));
    ShownWindow copy;
    EXPECT_TRUE(Active("X copy", copy));

    const std::vector<ShownWindow> before = windows_->All();
    EXPECT_TRUE(EndsWithoutAWindow(StartAgain({(folder / "Gone.vantorel").string()})));
    ShownWindow message;
    ASSERT_TRUE(NewActive(before, message));
    EXPECT_EQ(message.Title, "Vantorel 6");
    input.Key(XK_Return);
    EXPECT_TRUE(Gone(message));
}

// Two starts at once, each with a document: one application shows both.
TEST_P(SecondStartOnTheDesktop, TwoStartsAtOnceMakeOneApplication)
{
    const std::string a = Document("a.vantorel", 2), b = Document("b.vantorel", 2);
    ApplicationProcess& one = StartAgain({a});
    ApplicationProcess& other = StartAgain({b});
    ASSERT_TRUE(desktop::RunUntil([&] { return !one.Running() || !other.Running(); }, desktop::kApplicationLimitMs));
    ApplicationProcess& ended = one.Running() ? other : one;
    ApplicationProcess& running = one.Running() ? one : other;
    EXPECT_EQ(ended.ExitCode(), 0) << ended.Output();
    ProcessWindows shown(running.Pid());
    EXPECT_TRUE(desktop::RunUntil([&] { return shown.Titled("a") && shown.Titled("b"); }, desktop::kApplicationLimitMs))
        << shown.Titles() << "\n" << running.Output();
}

INSTANTIATE_TEST_SUITE_P(Roads, SecondStartOnTheDesktop, ::testing::Values(Road::OwnBus, Road::NoBus),
                         [](const auto& info) { return info.param == Road::OwnBus ? "OwnBus" : "NoBus"; });

namespace {

class CrashedApplicationOnTheDesktop : public desktop::ApplicationOnTheDesktop {};

} // namespace

// Without a session bus: the socket a killed application left is found dead,
// and the next start is the application, to which the one after hands over.
TEST_F(CrashedApplicationOnTheDesktop, TheNextStartReplacesItsSocket)
{
    Start();
    ShownWindow tools;
    ASSERT_TRUE(Active("Tools", tools));
    Stop(); // killed
    ASSERT_TRUE(fs::exists(SocketFile()));

    Start({Document("after.vantorel", 2)});
    ShownWindow after;
    ASSERT_TRUE(Active("after", after));
    ApplicationProcess third(VANTOREL_PATH, {Document("third.vantorel", 2)}, home.Path().string(),
                             (folder / "third.txt").string());
    ASSERT_TRUE(desktop::RunUntil([&] { return !third.Running(); }, desktop::kApplicationLimitMs)) << third.Output();
    EXPECT_EQ(third.ExitCode(), 0) << third.Output();
    ShownWindow handed;
    EXPECT_TRUE(Active("third", handed));
}

namespace {

class BusActivationOnTheDesktop : public desktop::ApplicationOnTheDesktop {
protected:
    void TearDown() override
    {
        if (started_ > 0)
            kill(started_, SIGKILL);
        desktop::ApplicationOnTheDesktop::TearDown();
    }
    // Open of a document of the test's folder, on the application's id.
    void OpenThroughTheBus(const std::string& address);
    pid_t started_ = -1;
};

} // namespace

// A desktop that opens a document in a D-Bus activatable application calls
// Open on its id; with none running, the bus starts it by its service file.
TEST_F(BusActivationOnTheDesktop, OpenOnTheIdStartsTheApplicationWhichOpensTheDocument)
{
    const fs::path services = folder / "services";
    fs::create_directories(services);
    std::ofstream(services / "org.vantorel.Vantorel6.service")
        << "[D-BUS Service]\nName=org.vantorel.Vantorel6\nExec=" VANTOREL_PATH " --dbus-service\n";
    const fs::path configuration = folder / "bus.conf";
    // A session bus as the system's, that starts services from this folder too.
    std::ofstream(configuration) << "<busconfig><include>/usr/share/dbus-1/session.conf</include><servicedir>"
                                 << services.string() << "</servicedir></busconfig>\n";
    OwnSessionBus bus(folder.Path(), configuration);
    ASSERT_FALSE(bus.Address().empty());
    ASSERT_NO_FATAL_FAILURE(OpenThroughTheBus(bus.Address()));
}

void BusActivationOnTheDesktop::OpenThroughTheBus(const std::string& address)
{
    QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromStdString(address), QStringLiteral("activation"));
    // Closed once the last copy of it is gone.
    struct Closed {
        ~Closed() { QDBusConnection::disconnectFromBus(QStringLiteral("activation")); }
    } closed;
    ASSERT_TRUE(connection.isConnected());

    const std::string document = Document("activated.vantorel", 2);
    QDBusMessage open = QDBusMessage::createMethodCall("org.vantorel.Vantorel6", "/org/vantorel/Vantorel6",
                                                       "org.freedesktop.Application", "Open");
    open << QStringList{"file://" + QString::fromStdString(document)} << QVariantMap{};
    const QDBusMessage reply = connection.call(open, QDBus::Block, desktop::kApplicationLimitMs);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const QDBusReply<uint> pid = connection.interface()->servicePid("org.vantorel.Vantorel6");
    ASSERT_TRUE(pid.isValid()) << pid.error().message().toStdString();
    started_ = static_cast<pid_t>(pid.value());
    ProcessWindows shown(started_);
    EXPECT_TRUE(desktop::RunUntil([&] { return bool(shown.Titled("activated")); }, desktop::kApplicationLimitMs))
        << shown.Titles();
}
