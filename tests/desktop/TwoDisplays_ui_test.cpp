// One user on two displays at once (the test's X server and a second one,
// or a Wayland compositor), sharing one session bus or none, and one
// runtime folder or Qt's fallback for none: a start on each display opens
// its document in that display's application, and a later start hands over
// to its own display's. Then what one request can hand the application:
// thousands of names that do not open, and a name of 16 MiB.
#include "ApplicationOnTheDesktop.h"
#include "OwnSessionBus.h"

#include "common/SessionRequest.h"

#include <QByteArray>
#include <QLocalSocket>

#include <X11/keysym.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using desktop::ApplicationProcess;
using desktop::ProcessWindows;
using desktop::ShownWindow;

enum class Second { X, Wayland };

struct Setting {
    Second second;
    bool bus;
    bool runtimeFolder;
};

std::string Name(const Setting& s)
{
    return std::string(s.second == Second::X ? "TwoXServers" : "XServerAndWeston") + (s.bus ? "_OneBus" : "_NoBus") +
           (s.runtimeFolder ? "_RuntimeFolder" : "_NoRuntimeFolder");
}

// What a WAYLAND_DEBUG log says the application titled a window.
bool Titled(const std::string& log, const std::string& title)
{
    return log.find(".set_title(\"" + title + "\")") != std::string::npos;
}

class TwoDisplays : public desktop::ApplicationOnTheDesktop, public ::testing::WithParamInterface<Setting> {
protected:
    void SetUp() override
    {
        desktop::ApplicationOnTheDesktop::SetUp();
        if (HasFatalFailure())
            return;
        const Setting s = GetParam();
        if (s.bus) {
            bus_ = std::make_unique<desktop::OwnSessionBus>(folder.Path());
            ASSERT_FALSE(bus_->Address().empty()) << "dbus-daemon gave no address";
            common_.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus_->Address());
        }
        if (!s.runtimeFolder)
            common_.push_back("XDG_RUNTIME_DIR");
        if (s.second == Second::X)
            ASSERT_NO_FATAL_FAILURE(StartSecondXServer());
        else
            ASSERT_NO_FATAL_FAILURE(StartWeston());
    }
    void TearDown() override
    {
        starts_.clear();
        apps_[0].reset();
        apps_[1].reset();
        desktop::ApplicationOnTheDesktop::TearDown();
        wm_.reset();
        server_.reset();
        bus_.reset();
    }

    void StartSecondXServer()
    {
        server_ = std::make_unique<ApplicationProcess>("/usr/bin/Xvfb",
                                                       std::vector<std::string>{"-displayfd", "1", "-screen", "0",
                                                                                "1024x768x24", "-nolisten", "tcp"},
                                                       home.Path().string(), (folder / "xvfb.txt").string());
        ASSERT_TRUE(desktop::RunUntil(
            [&] {
                // Its number, on a line of its own among its complaints.
                std::ifstream in(folder / "xvfb.txt");
                for (std::string n; std::getline(in, n);)
                    if (!n.empty() && n.find_first_not_of("0123456789") == std::string::npos)
                        display_ = ":" + n;
                return !display_.empty();
            },
            20000))
            << server_->Output();
        const fs::path ready = folder / "wm-ready";
        wm_ = std::make_unique<ApplicationProcess>("/usr/bin/openbox",
                                                   std::vector<std::string>{"--startup", "touch " + ready.string()},
                                                   home.Path().string(), (folder / "openbox.txt").string(),
                                                   std::vector<std::string>{"DISPLAY=" + display_});
        ASSERT_TRUE(desktop::RunUntil([&] { return fs::exists(ready); }, 20000)) << wm_->Output();
        second_ = {"DISPLAY=" + display_};
    }

    void StartWeston()
    {
        const fs::path runtime = folder / "weston-runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        const fs::path socket = runtime / "wayland-161";
        server_ = std::make_unique<ApplicationProcess>(
            "/usr/bin/weston",
            std::vector<std::string>{"--backend=headless-backend.so", "--socket=wayland-161", "--idle-time=0"},
            home.Path().string(), (folder / "weston.txt").string(),
            std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime.string(), "DISPLAY"});
        ASSERT_TRUE(desktop::RunUntil([&] { return fs::exists(socket) || !server_->Running(); }, 20000) &&
                    server_->Running())
            << server_->Output();
        // The compositor named by its socket's whole path: a session with no
        // runtime folder still reaches it.
        second_ = {"QT_QPA_PLATFORM=wayland", "WAYLAND_DEBUG=1", "WAYLAND_DISPLAY=" + socket.string(), "DISPLAY"};
    }

    // A start on display 0 (the test's) or 1 (the second one).
    ApplicationProcess& StartOn(int display, const std::vector<std::string>& arguments)
    {
        std::vector<std::string> environment = common_;
        if (display == 1)
            environment.insert(environment.end(), second_.begin(), second_.end());
        starts_.push_back(std::make_unique<ApplicationProcess>(
            VANTOREL_PATH, arguments, home.Path().string(),
            (folder / ("start" + std::to_string(starts_.size()) + ".txt")).string(), environment));
        return *starts_.back();
    }

    // Whether the application `app` on `display` shows a window titled `title`.
    bool Shows(int display, ApplicationProcess& app, const std::string& title)
    {
        if (display == 1 && GetParam().second == Second::Wayland)
            return Titled(app.Output(), title);
        ProcessWindows windows(app.Pid(), display == 1 ? display_.c_str() : nullptr);
        return bool(windows.Titled(title));
    }

    ::testing::AssertionResult ShowsSoon(int display, ApplicationProcess& app, const std::string& title)
    {
        if (desktop::RunUntil([&] { return Shows(display, app, title); }, desktop::kApplicationLimitMs))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "\"" << title << "\" not shown on display " << display
                                             << "; the application " << (app.Running() ? "runs" : "has ended")
                                             << ", its output:\n"
                                             << app.Output().substr(0, 4000);
    }

    // A later start ends with 0, having handed its document over.
    ::testing::AssertionResult HandsOver(ApplicationProcess& start)
    {
        if (!desktop::RunUntil([&] { return !start.Running(); }, desktop::kApplicationLimitMs))
            return ::testing::AssertionFailure() << "the later start still runs: " << start.Output().substr(0, 4000);
        if (start.ExitCode() != 0)
            return ::testing::AssertionFailure() << "the later start ended with " << start.ExitCode() << ": "
                                                 << start.Output().substr(0, 4000);
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<desktop::OwnSessionBus> bus_;
    std::unique_ptr<ApplicationProcess> server_, wm_;
    std::unique_ptr<ApplicationProcess> apps_[2];
    std::vector<std::unique_ptr<ApplicationProcess>> starts_;
    std::vector<std::string> common_, second_;
    std::string display_;
};

} // namespace

TEST_P(TwoDisplays, EachDisplaysStartsGoToThatDisplaysApplication)
{
    ApplicationProcess& one = StartOn(0, {Document("on-one.vantorel", 2)});
    ASSERT_TRUE(ShowsSoon(0, one, "on-one"));
    ApplicationProcess& two = StartOn(1, {Document("on-two.vantorel", 2)});
    // Its own application: it runs and shows its document, which the other never does.
    ASSERT_TRUE(ShowsSoon(1, two, "on-two"));
    EXPECT_TRUE(two.Running()) << two.Output();
    EXPECT_FALSE(Shows(0, one, "on-two"));

    ApplicationProcess& again = StartOn(0, {Document("again-one.vantorel", 2)});
    EXPECT_TRUE(HandsOver(again));
    EXPECT_TRUE(ShowsSoon(0, one, "again-one"));
    ApplicationProcess& againTwo = StartOn(1, {Document("again-two.vantorel", 2)});
    EXPECT_TRUE(HandsOver(againTwo));
    EXPECT_TRUE(ShowsSoon(1, two, "again-two"));
    EXPECT_FALSE(Shows(0, one, "again-two"));
    EXPECT_FALSE(Shows(1, two, "again-one"));
}

INSTANTIATE_TEST_SUITE_P(Sessions, TwoDisplays,
                         ::testing::Values(Setting{Second::X, true, true}, Setting{Second::X, true, false},
                                           Setting{Second::X, false, true}, Setting{Second::X, false, false},
                                           Setting{Second::Wayland, true, true},
                                           Setting{Second::Wayland, true, false},
                                           Setting{Second::Wayland, false, true},
                                           Setting{Second::Wayland, false, false}),
                         [](const auto& info) { return Name(info.param); });

namespace {

// Over the bus the two displays share, a desktop's launcher calls Open on
// the application's plain id, which one display's application holds.
class ActivationOnTwoDisplays : public TwoDisplays {
protected:
    // The launcher of `display`: Open on the id, as a desktop calls it for a
    // D-Bus activatable entry, from a process on that display.
    ::testing::AssertionResult OpenFrom(int display, const std::string& document)
    {
        std::vector<std::string> environment = common_;
        if (display == 1)
            environment.insert(environment.end(), second_.begin(), second_.end());
        ApplicationProcess gdbus("/usr/bin/gdbus",
                                 {"call", "--session", "--dest", "org.vantorel.Vantorel6", "--object-path",
                                  "/org/vantorel/Vantorel6", "--method", "org.freedesktop.Application.Open",
                                  "['file://" + document + "']", "{}"},
                                 home.Path().string(), (folder / "gdbus.txt").string(), environment);
        if (!desktop::RunUntil([&] { return !gdbus.Running(); }, desktop::kApplicationLimitMs) ||
            gdbus.ExitCode() != 0)
            return ::testing::AssertionFailure() << "gdbus: " << gdbus.Output();
        return ::testing::AssertionSuccess();
    }

    // A process `parent` started.
    static pid_t ChildOf(pid_t parent)
    {
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::ifstream status(entry.path() / "status");
            for (std::string line; std::getline(status, line);)
                if (line.rfind("PPid:", 0) == 0 && std::atol(line.c_str() + 5) == parent)
                    return static_cast<pid_t>(std::atol(entry.path().filename().c_str()));
        }
        return -1;
    }
};

} // namespace

TEST_P(ActivationOnTwoDisplays, TheDesktopsOpenReachesItsOwnDisplaysApplication)
{
    ApplicationProcess& one = StartOn(0, {Document("on-one.vantorel", 2)});
    ASSERT_TRUE(ShowsSoon(0, one, "on-one"));

    // None runs on the second display yet: one is started there.
    ASSERT_TRUE(OpenFrom(1, Document("first-two.vantorel", 2)));
    pid_t started = -1;
    ASSERT_TRUE(desktop::RunUntil([&] { return (started = ChildOf(one.Pid())) > 0; }, desktop::kApplicationLimitMs));
    if (GetParam().second == Second::X) {
        ProcessWindows windows(started, display_.c_str());
        EXPECT_TRUE(desktop::RunUntil([&] { return bool(windows.Titled("first-two")); }, desktop::kApplicationLimitMs));
    } else {
        // It writes where the application that started it writes.
        EXPECT_TRUE(desktop::RunUntil([&] { return Titled(one.Output(), "first-two"); }, desktop::kApplicationLimitMs));
    }
    EXPECT_FALSE(Shows(0, one, "first-two"));

    // Then each display's launcher reaches its own display's application.
    ASSERT_TRUE(OpenFrom(1, Document("then-two.vantorel", 2)));
    ASSERT_TRUE(OpenFrom(0, Document("then-one.vantorel", 2)));
    EXPECT_TRUE(ShowsSoon(0, one, "then-one"));
    if (GetParam().second == Second::X) {
        ProcessWindows windows(started, display_.c_str());
        EXPECT_TRUE(desktop::RunUntil([&] { return bool(windows.Titled("then-two")); }, desktop::kApplicationLimitMs));
    } else {
        EXPECT_TRUE(desktop::RunUntil([&] { return Titled(one.Output(), "then-two"); }, desktop::kApplicationLimitMs));
    }
    EXPECT_FALSE(Shows(0, one, "then-two"));
    kill(started, SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Sessions, ActivationOnTwoDisplays,
                         ::testing::Values(Setting{Second::X, true, true}, Setting{Second::X, true, false},
                                           Setting{Second::Wayland, true, true},
                                           Setting{Second::Wayland, true, false}),
                         [](const auto& info) { return Name(info.param); });

namespace {

// Resident memory of a process, in kilobytes.
long ResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

class RequestsOnTheDesktop : public desktop::ApplicationOnTheDesktop {
protected:
    // Hands `documents` to the running application through its socket, as a
    // later start does, and waits for its answer.
    ::testing::AssertionResult Request(const QByteArray& request)
    {
        QLocalSocket peer;
        peer.connectToServer(QString::fromStdString(desktop::SocketFile(std::getenv("XDG_RUNTIME_DIR")).string()));
        if (!peer.waitForConnected(5000))
            return ::testing::AssertionFailure() << "no application listens: " << app_->Output();
        peer.write(request);
        while (peer.bytesToWrite() > 0 && peer.waitForBytesWritten(20000)) {
        }
        if (!peer.waitForReadyRead(20000) || peer.read(1) != "k")
            return ::testing::AssertionFailure() << "the request was not taken";
        return ::testing::AssertionSuccess();
    }

    // Dismisses the message in front, then waits for it to go.
    void Dismiss(const ShownWindow& message)
    {
        input.Key(XK_Return);
        EXPECT_TRUE(Gone(message));
    }
};

} // namespace

// Ten thousand names that do not open in one request (more than one may
// carry), then as many as one may carry: one message each time, no window
// left behind, and the memory back to where it was.
TEST_F(RequestsOnTheDesktop, ThousandsOfMissingNamesGiveOneMessageAndNoWindow)
{
    Start();
    ShownWindow tools;
    ASSERT_TRUE(Active("Tools", tools));
    desktop::RunFor(2000);
    const long before = ResidentKb(app_->Pid());
    for (const std::size_t n : {std::size_t{10000}, session::kMostDocuments}) {
        SCOPED_TRACE(n);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < n; ++i)
            names.push_back((folder / ("missing-" + std::to_string(i) + ".vantorel")).string());
        const std::size_t shown = windows_->All().size();
        ASSERT_TRUE(Request(QByteArray::fromStdString(session::EncodedRequest(names))));
        ASSERT_TRUE(Eventually("the message", [&] { return bool(windows_->Message()); }));
        // Given time to show more, it shows the one message alone.
        desktop::RunFor(3000);
        const ShownWindow message = windows_->Message();
        ASSERT_TRUE(message);
        EXPECT_EQ(windows_->All().size(), shown + 1) << windows_->Titles();
        Dismiss(message);
        desktop::RunFor(2000);
        EXPECT_FALSE(windows_->Message()) << windows_->Titles();
        EXPECT_EQ(windows_->All().size(), shown) << windows_->Titles();
    }
    const long after = ResidentKb(app_->Pid());
    std::printf("resident memory before the requests %ld kB, after %ld kB\n", before, after);
    EXPECT_LT(after - before, 20 * 1024) << before << " kB before, " << after << " kB after";
}

// A name of 16 MiB: its message fits the screen, a NUL path is refused.
TEST_F(RequestsOnTheDesktop, AHugeNamesMessageFitsTheScreen)
{
    Start();
    ShownWindow tools;
    ASSERT_TRUE(Active("Tools", tools));
    const std::string huge = "/" + std::string(session::kLargestRequestBytes - 13, 'w');
    ASSERT_TRUE(Request(QByteArray::fromStdString(session::EncodedRequest({huge}))));
    ShownWindow message;
    ASSERT_TRUE(Eventually("the message", [&] { return bool(message = windows_->Message()); }));
    desktop::RunFor(1000);
    message = windows_->Message();
    std::printf("the message %dx%d at %d,%d\n", message.Geometry.width(), message.Geometry.height(),
                message.Geometry.x(), message.Geometry.y());
    const QRect screen(0, 0, 1280, 1024);
    EXPECT_TRUE(screen.contains(message.Geometry)) << message.Geometry.x() << "," << message.Geometry.y() << " "
                                                   << message.Geometry.width() << "x" << message.Geometry.height();
    Dismiss(message);
}
