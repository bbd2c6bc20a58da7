// Another program's specimen records (wl-copy, outside the group) pasted
// into the application on a Wayland compositor (weston, its X11 backend on
// the test's own X server, which hands it the test's keys), the application
// in a memory control group of its own: by Ctrl+V into Difference's
// references, the Calculator's first list and a new collection, each reached
// by keys alone. A text the group cannot take in records is refused with the
// window's messages, the offer read once, and what was held given back; a
// small one is added whole; the application is never ended by the system.
// The compositor places windows where it likes and the X server sees none of
// them: what the application shows is read from its own account of what it
// asks the compositor (WAYLAND_DEBUG), windows by their titles. Every size is
// the share of the group's limit that it is of 1 GiB.
#include "ForeignOffer.h"

#include "common/InstalledPaths.h"
#include "ui/WaylandSelection.h"

#include <QElapsedTimer>

#include <X11/keysym.h>

#include <dlfcn.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace waylandpaste {

namespace fs = std::filesystem;
using desktop::AnonymousBytes;
using desktop::InMiB;

using namespace foreignoffer;

constexpr const char* kText = "text/plain;charset=utf-8";

uint64_t Scaled(uint64_t megabytes) { return megabytes * 1000000 * kGroupLimit / (1024 * kMiB); }

// `name` on the PATH; empty where it is not.
std::string Program(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const fs::path candidate = fs::path(folder) / name;
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

// What the application asked the compositor, from its protocol log from
// `from` on: the titles of the top-level windows it shows (by their
// protocol object), and how many times it asked an offer for its bytes.
struct Asked {
    std::map<std::string, std::string> shown;
    int reads = 0;
};

Asked AskedSince(const std::string& log, std::size_t from)
{
    Asked asked;
    // The clipboard's read has a connection of its own, logged beside Qt's:
    // a surface made there under the number of a window shown here is not
    // that window, nor is its end that window's.
    std::map<std::string, int> others;
    std::istringstream lines(log.substr(std::min(from, log.size())));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("-> wl_data_offer@") != std::string::npos && line.find(".receive(") != std::string::npos)
            ++asked.reads;
        if (const std::size_t made = line.find("(new id xdg_toplevel@"); made != std::string::npos) {
            const std::string id = line.substr(made + 8, line.find(')', made) - made - 8);
            if (asked.shown.count(id) != 0)
                ++others[id];
            continue;
        }
        const std::size_t at = line.find("-> xdg_toplevel@");
        if (at == std::string::npos)
            continue;
        const std::size_t dot = line.find('.', at);
        const std::string id = line.substr(at + 3, dot - at - 3);
        if (line.compare(dot, 12, ".set_title(\"") == 0) {
            const std::size_t end = line.rfind("\")");
            asked.shown[id] = line.substr(dot + 12, end - dot - 12);
        } else if (line.compare(dot, 10, ".destroy()") == 0) {
            if (others[id] > 0)
                --others[id];
            else
                asked.shown.erase(id);
        }
    }
    return asked;
}

// Whether a read of the clipboard ended after `from`: its connection lets
// the shell go, which the application's own keeps while it runs.
bool ReadEndedSince(const std::string& log, std::size_t from)
{
    for (std::size_t at = log.find("-> xdg_wm_base@", from); at != std::string::npos;
         at = log.find("-> xdg_wm_base@", at + 1))
        if (log.compare(log.find('.', at), 10, ".destroy()") == 0)
            return true;
    return false;
}

// Whether the application has the keyboard, as the compositor last told it.
bool HasTheKeyboard(const std::string& log)
{
    for (std::size_t at = log.rfind("wl_keyboard@"); at != std::string::npos;
         at = at == 0 ? std::string::npos : log.rfind("wl_keyboard@", at - 1)) {
        const std::size_t dot = log.find('.', at);
        if (log.compare(dot, 7, ".enter(") == 0)
            return true;
        if (log.compare(dot, 7, ".leave(") == 0)
            return false;
    }
    return false;
}

// Whether the compositor has handed the application the keyboard after
// `from` in its log, and not taken it away since.
bool KeyboardHandedSince(const std::string& log, std::size_t from)
{
    for (std::size_t at = log.find("wl_keyboard@", from); at != std::string::npos; at = log.find("wl_keyboard@", at + 1))
        if (log.compare(log.find('.', at), 7, ".enter(") == 0)
            return HasTheKeyboard(log);
    return false;
}

bool Shows(const Asked& asked, const std::string& title)
{
    for (const auto& [id, shown] : asked.shown)
        if (shown == title)
            return true;
    return false;
}

// A target window: the keys that bring it to the front (from a window with
// the application's menus), its title, and its refusal's messages.
struct Target {
    const char* name;
    const char* title;  // of the window shown; "" for a new collection
    uint32_t toolKey;   // its access key in the Tools menu; 0: File New
    int messages;
    bool many;  // its list selects more than one row
};

class ForeignPastesOnWayland : public desktop::PastesInAGroup {
public:
    // Under each compositor.
    void RecordsRefusedOrAddedWhole(bool collectionOnly);
    void EscEndsASlowRead();
    // A new collection in front pastes from an owner that sends a byte every
    // half second; `from` is where the log stood before the paste.
    void BeginASlowRead(std::size_t& from);
    void EscEndsTheReadAfterAnotherProgramTookTheKeyboard();
    void PrimaryReadWhereTheCompositorHasOne(bool has);
    void NothingOfOursRunsInTheWait();

protected:
    // weston, its X11 backend; or mutter nested (ForeignPastesOnMutter).
    virtual bool Mutter() const { return false; }

    void SetUp() override
    {
        desktop::PastesInAGroup::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        for (const char* name : {Mutter() ? "mutter" : "weston", "wl-copy", "wl-paste", "xdotool"}) {
            programs_[name] = Program(name);
            if (programs_[name].empty())
                GTEST_SKIP() << name << " is not installed (scripts/deps installs it)";
        }
        ASSERT_NO_FATAL_FAILURE(StartCompositor());
        environment = {"QT_QPA_PLATFORM=wayland", "WAYLAND_DEBUG=1", "XDG_RUNTIME_DIR=" + runtime_.Path().string(),
                       "WAYLAND_DISPLAY=" + socket_};
    }

    void TearDown() override
    {
        EndOwner();
        desktop::PastesInAGroup::TearDown();
        // dbus-run-session leaves what it started running when it is killed.
        if (compositor_ && compositor_->Running()) {
            const std::string pid = std::to_string(compositor_->Pid());
            std::ifstream children("/proc/" + pid + "/task/" + pid + "/children");
            for (pid_t child = 0; children >> child;)
                ::kill(child, SIGKILL);
        }
        compositor_.reset();
    }

    // Runs `program` with `arguments` in the compositor's session to its end.
    bool Run(const std::string& program, const std::vector<std::string>& arguments, const fs::path& output,
             int ms = 20000)
    {
        desktop::ApplicationProcess run(programs_[program], arguments, home.Path().string(), output.string(),
                                        {"XDG_RUNTIME_DIR=" + runtime_.Path().string(), "WAYLAND_DISPLAY=" + socket_});
        return desktop::RunUntil([&] { return !run.Running(); }, ms) && run.ExitCode() == 0;
    }

    // The application's copy offered on the clipboard since its log held
    // `from` bytes. A long copy takes a while on a busy machine, and
    // wl-paste asked before it finds the clipboard cleared.
    bool Offered(std::size_t from) const
    {
        const std::string log = Log();
        const std::size_t at = log.find(".set_selection(wl_data_source@", std::min(from, log.size()));
        return at != std::string::npos && log.rfind("wl_data_device@", at) != std::string::npos;
    }

    // Whether the keyboard was taken from the application after `from` in
    // its log and handed back since.
    static bool TakenAndHandedBack(const std::string& log, std::size_t from)
    {
        for (std::size_t at = log.find("wl_keyboard@", from); at != std::string::npos;
             at = log.find("wl_keyboard@", at + 1))
            if (log.compare(log.find('.', at), 7, ".leave(") == 0)
                return KeyboardHandedSince(log, at);
        return false;
    }

    // wl-copy and wl-paste take the keyboard for a moment, as they must to
    // reach the clipboard: the keys wait until the compositor hands it back.
    ::testing::AssertionResult KeyboardBack()
    {
        return Eventually("the keyboard back", [&] { return HasTheKeyboard(Log()); });
    }
    // The same once a window of the application's that had it has gone.
    ::testing::AssertionResult KeyboardHandedOn(std::size_t from)
    {
        return Eventually("the keyboard handed on", [&] { return KeyboardHandedSince(Log(), from); });
    }

    void StartCompositor()
    {
        if (Mutter()) {
            // Its window on the test's X server, without a session of X11
            // clients; D-Bus of its own.
            programs_["dbus-run-session"] = Program("dbus-run-session");
            if (programs_["dbus-run-session"].empty())
                GTEST_SKIP() << "dbus-run-session is not installed";
            compositor_ = std::make_unique<desktop::ApplicationProcess>(
                programs_["dbus-run-session"],
                std::vector<std::string>{"--", programs_["mutter"], "--nested", "--wayland", "--no-x11",
                                         "--wayland-display=" + socket_},
                home.Path().string(), (folder / "mutter.txt").string(),
                std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_.Path().string()});
            ASSERT_TRUE(desktop::RunUntil(
                            [&] { return fs::exists(runtime_ / socket_) || !compositor_->Running(); }, 20000) &&
                        compositor_->Running())
                << compositor_->Output();
            // The window manager gives its window the focus as it maps it.
            programs_["sh"] = "/bin/sh";
            ASSERT_TRUE(Run("sh",
                            {"-c", "until [ \"$(\"$0\" getactivewindow getwindowname 2>/dev/null)\" = mutter ]; do "
                                   "sleep 0.2; done",
                             programs_["xdotool"]},
                            folder / "xdotool.txt"))
                << compositor_->Output();
            return;
        }
        compositor_ = std::make_unique<desktop::ApplicationProcess>(
            programs_["weston"],
            std::vector<std::string>{"--backend=x11-backend.so", "--socket=" + socket_, "--width=1200",
                                     "--height=900", "--idle-time=0"},
            home.Path().string(), (folder / "weston.txt").string(),
            std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_.Path().string()});
        ASSERT_TRUE(desktop::RunUntil([&] { return fs::exists(runtime_ / socket_) || !compositor_->Running(); },
                                      20000) &&
                    compositor_->Running())
            << compositor_->Output();
        // Its window on the X server takes the keys.
        ASSERT_TRUE(Run("xdotool", {"search", "--sync", "--class", "^Weston Compositor", "windowactivate", "--sync"},
                        folder / "xdotool.txt"))
            << compositor_->Output();
    }

    std::string Log() const { return app_ ? app_->Output() : std::string(); }

    // Waits until the window titled `title` shows, asked for after `from`.
    ::testing::AssertionResult ShownSince(const std::string& title, std::size_t from)
    {
        return Eventually("\"" + title + "\" shown", [&] { return Shows(AskedSince(Log(), from), title); });
    }

    void StartAtThePalette()
    {
        ASSERT_TRUE(StartInGroup(kGroupLimit));
        ASSERT_TRUE(ShownSince("Tools", 0));
        Settle();
        front_ = nullptr;
        ++starts_;
    }

    // The target's window in front, brought there by keys: a new
    // collection by File New, a tool by its menu from there.
    void Front(const Target& target)
    {
        frontFrom_ = Log().size();
        input.Key(XK_n, {XK_Control_L});
        ASSERT_TRUE(Eventually("a new collection shown", [&] {
            for (const auto& [id, title] : AskedSince(Log(), frontFrom_).shown)
                if (title.rfind("Untitled", 0) == 0)
                    return true;
            return false;
        }));
        Settle();
        if (target.toolKey != 0) {
            // Held until the menu shows: the compositor grants a menu only
            // to the serial of a key still down.
            ASSERT_TRUE(Run("xdotool", {"keydown", "alt+t", "sleep", "0.5", "keyup", "t", "alt"}, folder / "keys.txt"));
            Settle();
            input.Key(target.toolKey);
            ASSERT_TRUE(ShownSince(target.title, frontFrom_));
        }
        front_ = &target;
        Settle();
    }

    // Closes the tool in front, with the specimens it took.
    void Close(const Target& target)
    {
        const std::size_t from = Log().size();
        input.Key(XK_w, {XK_Control_L});
        ASSERT_TRUE(Eventually("\"" + std::string(target.title) + "\" closed",
                               [&] { return !Shows(AskedSince(Log(), frontFrom_), target.title); }));
        // The compositor hands the keyboard to another window a moment later.
        ASSERT_TRUE(KeyboardHandedOn(from));
        front_ = nullptr;
        Settle();
    }

    // wl-copy, outside the group, owning the clipboard with `offer`, once
    // the application has been offered it (the owner before it, ended,
    // leaves the application told of no selection).
    void Own(const Offer& offer)
    {
        Own("/bin/sh", {"-c", "exec \"$0\" --foreground --type \"$1\" < \"$2\"", programs_["wl-copy"], kText,
                        offer.file.string()},
            offer.file.filename());
    }

    // The same with `program` as the owner; `copies`: the name under which
    // wl-copy keeps its copy of what it offers.
    void Own(const std::string& program, const std::vector<std::string>& arguments,
             const std::optional<fs::path>& copies = std::nullopt)
    {
        EndOwner();
        if (copies) {
            copiesBefore_ = WlCopyCopies();
            copies_ = copies;
        }
        const std::string before = Log();
        const auto offers = [](const std::string& log, std::size_t from) {
            std::size_t n = 0;
            for (std::size_t at = log.find("wl_data_device@", from); at != std::string::npos;
                 at = log.find("wl_data_device@", at + 1))
                n += log.compare(log.find('.', at), 25, ".selection(wl_data_offer@") == 0;
            return n;
        };
        owner_ = std::make_unique<desktop::ApplicationProcess>(
            program, arguments, home.Path().string(), (folder / "owner.txt").string(),
            std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_.Path().string(), "WAYLAND_DISPLAY=" + socket_});
        // The owner takes the keyboard for a moment, before or after it
        // sets the selection: both are over before the paste's keys.
        ASSERT_TRUE(Eventually("the application offered the owner's text", [&] {
            const std::string log = Log();
            return offers(log, before.size()) > 0 && TakenAndHandedBack(log, before.size());
        })) << owner_->Output();
        Settle();
    }

    struct Outcome {
        bool killed = false;
        int messages = 0, reads = 0;
        uint64_t before = 0, peak = 0, anonymousBefore = 0, anonymousAfter = 0;
    };

    // Answers every message with Return; how many there were.
    int AnswerMessages(std::size_t from)
    {
        int answered = 0;
        while (app_->Running() && answered < 4 && Shows(AskedSince(Log(), from), "Vantorel 6")) {
            const std::size_t before = Log().size();
            input.Key(XK_Return);
            desktop::RunUntil([&] { return !Shows(AskedSince(Log(), from), "Vantorel 6"); }, 2000);
            ++answered;
            if (!KeyboardHandedOn(before) || !WindowThreadIdle())
                break;
        }
        return answered;
    }

    std::optional<Outcome> Paste(const Target& target, const Offer& offer)
    {
        Outcome o;
        if (!app_ || !app_->Running()) {
            StartAtThePalette();
            if (HasFatalFailure())
                return std::nullopt;
        }
        if (front_ != &target)
            Front(target);
        if (HasFatalFailure())
            return std::nullopt;
        Own(offer);
        if (HasFatalFailure())
            return std::nullopt;
        o.before = Settle();
        o.anonymousBefore = AnonymousBytes(group_);
        const fs::path peak = GroupFile(group_, "memory.peak", "memory.max_usage_in_bytes");
        const bool kept = WriteTo(peak, "0");
        const std::size_t from = Log().size();
        input.Key(XK_v, {XK_Control_L});
        // Until the compositor hands the read's surface the keyboard, the
        // application waits idle: settled only once the offer is asked for.
        EXPECT_TRUE(Eventually("the offer asked for",
                               [&] { return AskedSince(Log(), from).reads > 0 || !app_->Running(); }));
        o.peak = Settle();
        if (kept)
            o.peak = std::max(o.peak, NumberIn(peak));
        o.killed = !app_->Running();
        o.reads = AskedSince(Log(), from).reads;
        if (!o.killed) {
            o.messages = AnswerMessages(from);
            Settle();
            o.anonymousAfter = AnonymousBytes(group_);
        }
        const std::string outcome = o.killed             ? "killed"
                                    : o.messages == 0 ? "added"
                                                      : "refused with " + std::to_string(o.messages) + " messages";
        std::printf("Wayland, %s of %lld records into %s: %s to %s of %s, %s, %d reads; anonymous %s, then %s\n",
                    InMiB(offer.bytes).c_str(), static_cast<long long>(offer.records), target.name,
                    InMiB(o.before).c_str(), InMiB(o.peak).c_str(), InMiB(kGroupLimit).c_str(), outcome.c_str(),
                    o.reads, InMiB(o.anonymousBefore).c_str(), InMiB(o.anonymousAfter).c_str());
        std::fflush(stdout);
        if (o.killed) {
            ADD_FAILURE() << "the application was ended; " << app_->Output().substr(0, 2000);
            return std::nullopt;
        }
        // Once: a second read (a QString of the text, say) would hold it twice.
        EXPECT_EQ(o.reads, 1) << "the offer was read " << o.reads << " times; the protocol log before the paste:\n"
                              << Log().substr(from - std::min<std::size_t>(from, 8000), 8000);
        return o;
    }

    void ExpectRefused(const Target& target, const Offer& offer)
    {
        SCOPED_TRACE(testing::Message() << InMiB(offer.bytes) << " into " << target.name);
        const std::optional<Outcome> pasted = Paste(target, offer);
        if (!pasted)
            return;
        const Outcome& o = *pasted;
        EXPECT_EQ(o.messages, target.messages);
        ExpectWithinTheBound(offer.bytes, o.before, o.peak, o.anonymousBefore, o.anonymousAfter);
    }

    void ExpectAdded(const Target& target, const Offer& offer)
    {
        SCOPED_TRACE(testing::Message() << InMiB(offer.bytes) << " into " << target.name);
        const std::optional<Outcome> pasted = Paste(target, offer);
        if (!pasted)
            return;
        EXPECT_EQ(pasted->messages, 0);
        ExpectAddedWhole(offer, CopiedBack(target), target.many);
    }

    // What the target's list gives back, all its rows selected (or its last
    // one) and copied, read by wl-paste; the clipboard emptied first, so
    // that the owner's text cannot stand in for the copy.
    std::string CopiedBack(const Target& target)
    {
        EndOwner();
        // The keys wait until wl-copy's moment with the keyboard is over:
        // the log may not show it taken yet when wl-copy has ended, and a key
        // the compositor gets before it sees wl-copy gone is lost.
        const std::size_t clearing = Log().size();
        EXPECT_TRUE(Run("wl-copy", {"--clear"}, folder / "cleared.txt"));
        EXPECT_TRUE(Eventually("the keyboard back from wl-copy", [&] { return TakenAndHandedBack(Log(), clearing); }));
        Settle();
        if (target.many)
            input.Key(XK_a, {XK_Control_L});
        else
            input.Key(XK_End, {XK_Control_L});
        Settle();
        const std::size_t beforeCopy = Log().size();
        input.Key(XK_c, {XK_Control_L});
        // An empty list offers nothing: then the wait ends at its limit.
        desktop::RunUntil([&] { return Offered(beforeCopy); }, 5000);
        Settle();
        const fs::path copied = folder / "copied.txt";
        EXPECT_TRUE(Run("wl-paste", {"--no-newline", "--type", kText}, copied));
        EXPECT_TRUE(KeyboardBack());
        std::ifstream in(copied, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // wl-copy keeps a copy of what it offers in a folder of its own under
    // /tmp, whatever TMPDIR says, and leaves it there when it is ended.
    static std::vector<fs::path> WlCopyCopies()
    {
        std::vector<fs::path> folders;
        std::error_code error;
        for (const fs::directory_entry& e : fs::directory_iterator("/tmp", error))
            if (e.path().filename().string().starts_with("wl-copy-buffer-"))
                folders.push_back(e.path());
        return folders;
    }

    // A file of the test's own to offer, named `name`: wl-copy names its
    // copy after it, and a test beside this one (weston's and mutter's run
    // at once) must not take our copy for its own, nor we its copy.
    fs::path OfferFile(const std::string& name) const
    {
        return folder.Path() / (folder.Path().filename().string() + "-" + name);
    }

    // Ends the owner, and takes away the copy wl-copy left of its offer.
    void EndOwner()
    {
        owner_.reset();
        if (!copies_)
            return;
        for (const fs::path& folder : WlCopyCopies()) {
            std::error_code error;
            if (std::find(copiesBefore_.begin(), copiesBefore_.end(), folder) == copiesBefore_.end() &&
                fs::exists(folder / *copies_, error))
                fs::remove_all(folder, error);
        }
        copies_.reset();
        copiesBefore_.clear();
    }

    std::map<std::string, std::string> programs_;
    std::optional<fs::path> copies_;
    std::vector<fs::path> copiesBefore_;
    TempFolder runtime_{"wayland"};  // made for this user alone, as the compositor asks
    const std::string socket_ = "vantorel-test";
    std::unique_ptr<desktop::ApplicationProcess> compositor_, owner_;
    const Target* front_ = nullptr;
    std::size_t frontFrom_ = 0;  // where the log stood before it came to the front
    int starts_ = 0;
};

class ForeignPastesOnMutter : public ForeignPastesOnWayland {
protected:
    bool Mutter() const override { return true; }
};

} // namespace waylandpaste

using waylandpaste::ForeignPastesOnMutter;
using waylandpaste::ForeignPastesOnWayland;

TEST_F(ForeignPastesOnWayland, RecordsTheGroupCannotTakeAreRefusedAndASmallTextIsAddedWhole)
{
    RecordsRefusedOrAddedWhole(false);
}
// Under mutter into a new collection alone, which keeps to the time a test has.
TEST_F(ForeignPastesOnMutter, RecordsTheGroupCannotTakeAreRefusedAndASmallTextIsAddedWhole)
{
    RecordsRefusedOrAddedWhole(true);
}

void ForeignPastesOnWayland::RecordsRefusedOrAddedWhole(bool collectionOnly)
{
    namespace wp = waylandpaste;
    const wp::Offer large = wp::WriteOffer(OfferFile("large"), wp::Scaled(700));
    const wp::Offer middle = wp::WriteOffer(OfferFile("middle"), wp::Scaled(360));
    const wp::Offer small = wp::WriteOffer(OfferFile("small"), wp::Scaled(20));
    // Just above a power of two, where an array grown by doubling copies
    // holds twice the largest power below the text: past the bound.
    const wp::Offer aboveTwo = wp::WriteOffer(OfferFile("above"), 129 * wp::kMiB);
    // A collection's refusal also says that there is not enough memory.
    const wp::Target collection{"a new collection", "", 0, 2, true};
    const wp::Target difference{"Difference's references", "Difference", XK_d, 1, true};
    const wp::Target calculator{"the Calculator", "Calculate", XK_c, 1, false};
    // Each window in an application of its own: what an earlier one took
    // stays, and Qt's read of the largest text comes within a tenth of the
    // group's limit.
    std::vector<const wp::Target*> targets{&difference, &calculator, &collection};
    if (collectionOnly)
        targets = {&collection};
    for (const wp::Target* target : targets) {
        ASSERT_NO_FATAL_FAILURE(StartAtThePalette());
        ASSERT_NO_FATAL_FAILURE(ExpectRefused(*target, large));
        if (target == &difference) {
            ASSERT_NO_FATAL_FAILURE(ExpectRefused(*target, aboveTwo));
        }
        ASSERT_NO_FATAL_FAILURE(ExpectRefused(*target, middle));
        ASSERT_NO_FATAL_FAILURE(ExpectAdded(*target, small));
        if (target->toolKey != 0) {
            ASSERT_NO_FATAL_FAILURE(Close(*target));
        }
    }
    EXPECT_EQ(starts_, static_cast<int>(targets.size())) << "started anew after the system ended it";
}

TEST_F(ForeignPastesOnWayland, EscEndsTheReadOfAnOwnerThatSendsSlowlyAndNothingIsPasted) { EscEndsASlowRead(); }
TEST_F(ForeignPastesOnMutter, EscEndsTheReadOfAnOwnerThatSendsSlowlyAndNothingIsPasted) { EscEndsASlowRead(); }

void ForeignPastesOnWayland::BeginASlowRead(std::size_t& from)
{
#ifdef WAYLAND_OWNER_PATH
    namespace wp = waylandpaste;
    const wp::Target collection{"a new collection", "", 0, 2, true};
    ASSERT_NO_FATAL_FAILURE(StartAtThePalette());
    ASSERT_NO_FATAL_FAILURE(Front(collection));
    // A byte every half second: never the 5 s without one that ends a read.
    ASSERT_NO_FATAL_FAILURE(Own(WAYLAND_OWNER_PATH, {"--every-ms=500", "--piece=1", wp::kText, "not records "}));
    from = Log().size();
    input.Key(XK_v, {XK_Control_L});
    ASSERT_TRUE(Eventually("the offer asked for", [&] { return wp::AskedSince(Log(), from).reads > 0; }));
    ASSERT_TRUE(Eventually("a few bytes sent", [&] { return owner_->Output().find("sent") != std::string::npos; }));
#else
    (void)from;
#endif
}

void ForeignPastesOnWayland::EscEndsASlowRead()
{
#ifndef WAYLAND_OWNER_PATH
    GTEST_SKIP() << "no owner of the Wayland clipboard was built (libwayland-dev, wayland-protocols)";
#else
    namespace wp = waylandpaste;
    std::size_t from = 0;
    ASSERT_NO_FATAL_FAILURE(BeginASlowRead(from));
    // The window that asked has the keyboard again while the text comes.
    ASSERT_TRUE(KeyboardHandedOn(from)) << "the read kept the keyboard";
    Settle();
    const auto pressed = std::chrono::steady_clock::now();
    input.Key(XK_Escape);
    ASSERT_TRUE(Eventually("the owner's pipe closed", [&] {
        return owner_->Output().find("let go") != std::string::npos;
    })) << "the read went on after Esc; the owner: " << owner_->Output();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed).count();
    // The owner writes every half second: it learns of the end at its next write.
    std::printf("Wayland (%s), a text sent a byte every 0.5 s: Esc ended the read, the owner told within %lld ms\n",
                Mutter() ? "mutter" : "weston", static_cast<long long>(ms));
    // It answers, and said nothing of the text.
    const std::size_t answering = Log().size();
    input.Key(XK_n, {XK_Control_L});
    EXPECT_TRUE(Eventually("a second collection shown", [&] {
        for (const auto& [id, title] : wp::AskedSince(Log(), answering).shown)
            if (title.rfind("Untitled", 0) == 0)
                return true;
        return false;
    }));
    EXPECT_FALSE(wp::Shows(wp::AskedSince(Log(), from), "Vantorel 6")) << "a message about the text";
    EXPECT_TRUE(app_->Running());
#endif
}

TEST_F(ForeignPastesOnWayland, TheReadTakesTheBestTextFormOrOnlyTheFormAskedFor)
{
#if !defined(WAYLAND_OWNER_PATH) || !defined(WAYLAND_READ_MODULE)
    GTEST_SKIP() << "no owner of the Wayland clipboard or no read of ours was built (libwayland-dev, wayland-protocols)";
#else
    struct Case {
        const char* what;
        const char* type; // the one the owner offers
        std::string text;
        const char* form; // asked for instead of text
        SelectionRead read;
        std::string got;
    };
    const std::vector<Case> cases = {
        {"UTF-8 text", waylandpaste::kText, "a\tb\xc3\xa9\n", nullptr, SelectionRead::Read, "a\tb\xc3\xa9\n"},
        {"Latin-1 text", "STRING", "caf\xe9", nullptr, SelectionRead::Read, "caf\xc3\xa9"},
        {"text of no charset", "text/plain", "x y", nullptr, SelectionRead::Read, "x y"},
        {"HTML asked for", "text/html", "<b>x</b>", "text/html", SelectionRead::Read, "<b>x</b>"},
        {"HTML alone, text asked for", "text/html", "<b>x</b>", nullptr, SelectionRead::Empty, ""},
        {"text alone, HTML asked for", waylandpaste::kText, "x", "text/html", SelectionRead::Empty, ""},
    };
    // This process reads the compositor's clipboard itself.
    struct Variable {
        const char* name;
        std::optional<std::string> was;
        Variable(const char* n, const std::string& value) : name(n)
        {
            if (const char* v = std::getenv(n))
                was = v;
            ::setenv(n, value.c_str(), 1);
        }
        ~Variable() { was ? (void)::setenv(name, was->c_str(), 1) : (void)::unsetenv(name); }
    };
    const Variable runtime("XDG_RUNTIME_DIR", runtime_.Path().string());
    Variable display("WAYLAND_DISPLAY", socket_);
    QElapsedTimer clock;
    clock.start();
    const SelectionWait wait{[&] { return clock.elapsed() * 60 / 1000; }, [] { return true; }};
    const auto own = [&](const Case& c) {
        owner_ = std::make_unique<desktop::ApplicationProcess>(
            WAYLAND_OWNER_PATH, std::vector<std::string>{"--once", c.type, c.text}, home.Path().string(),
            (folder / "owner.txt").string(),
            std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_.Path().string(), "WAYLAND_DISPLAY=" + socket_});
        return desktop::RunUntil([&] { return owner_->Output().find("owned") != std::string::npos; }, 20000);
    };
    // The read's module not where this program's private libraries lie:
    // the platform's own read is left.
    namespace fs = std::filesystem;
    const fs::path libraries = InstalledLibraryFolder();
    ASSERT_FALSE(libraries.empty());
    ASSERT_TRUE(own(cases.front())) << owner_->Output();
    // A test run before this one in the process may have loaded it, and a
    // module once loaded stays.
    if (void* loaded = ::dlopen(WAYLAND_READ_MODULE, RTLD_NOW | RTLD_NOLOAD)) {
        ::dlclose(loaded);
    } else {
        SpecimenMemory::IncomingText text;
        EXPECT_EQ(ReadWaylandSelection(text, wait), SelectionRead::Unavailable);
    }
    // Put there, as the install lays it out, it is loaded at the next read.
    fs::create_directories(libraries);
    std::error_code linked;
    fs::create_symlink(WAYLAND_READ_MODULE, libraries / fs::path(WAYLAND_READ_MODULE).filename(), linked);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(own(c)) << owner_->Output();
        SpecimenMemory::IncomingText text;
        EXPECT_EQ(ReadWaylandSelection(text, wait, c.form), c.read);
        EXPECT_EQ(std::string(text.Text()), c.got);
    }
    // Styled text handed on as it comes, to a reader that counts it: once
    // it wants no more, the read ends, though the owner would send forever.
    {
        owner_ = std::make_unique<desktop::ApplicationProcess>(
            WAYLAND_OWNER_PATH, std::vector<std::string>{"--every-ms=1", "--piece=65536", "text/html", "<p>x</p>"},
            home.Path().string(), (folder / "owner.txt").string(),
            std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_.Path().string(), "WAYLAND_DISPLAY=" + socket_});
        ASSERT_TRUE(desktop::RunUntil([&] { return owner_->Output().find("owned") != std::string::npos; }, 20000));
        constexpr uint64_t enough = 4 * waylandpaste::kMiB;
        uint64_t handed = 0;
        SpecimenMemory::IncomingText pieces(std::function<bool(std::string_view)>([&](std::string_view piece) {
            handed += piece.size();
            return handed < enough;
        }));
        EXPECT_EQ(ReadWaylandSelection(pieces, wait, "text/html"), SelectionRead::Read);
        EXPECT_TRUE(pieces.Stopped());
        EXPECT_GE(handed, enough);
        EXPECT_LT(handed, enough + waylandpaste::kMiB) << "read on after the reader had enough";
        EXPECT_TRUE(pieces.Text().empty()) << "held beside the reader";
        EXPECT_TRUE(desktop::RunUntil([&] { return owner_->Output().find("let go") != std::string::npos; }, 5000));
    }
    // Without a compositor the platform's own read is left.
    ::setenv("WAYLAND_DISPLAY", "vantorel-no-such-display", 1);
    SpecimenMemory::IncomingText text;
    EXPECT_EQ(ReadWaylandSelection(text, wait), SelectionRead::Unavailable);
#endif
}

// Another program's long plain text pasted by Ctrl+A, Ctrl+V into the Meas.
// Note, the Note and Identifier 1 of a collection in edit mode, each
// reached by Shift+Tab from its Edit button, and three times in a row into
// Identifier 1: the control takes the start it shows, the group's rise
// stays within the text once and a little, what stays held is what the
// control shows and little more, and the system never ends the application.
TEST_F(ForeignPastesOnWayland, EachTextControlHoldsWhatItShowsOfALongPaste)
{
    namespace wp = waylandpaste;
    const wp::Target collection{"a new collection", "", 0, 2, true};
    const wp::Offer record = wp::WriteOffer(OfferFile("record"), 1);
    const wp::Offer large = wp::WriteLines(OfferFile("large"), wp::Scaled(280));
    const wp::Offer middle = wp::WriteLines(OfferFile("middle"), wp::Scaled(150));
    ASSERT_NO_FATAL_FAILURE(StartAtThePalette());
    ASSERT_NO_FATAL_FAILURE(Front(collection));
    ASSERT_NO_FATAL_FAILURE(Own(record));
    input.Key(XK_v, {XK_Control_L});
    Settle();
    // Through the read-only inspector to its Edit button, which turns edit
    // mode on and keeps the focus.
    for (int i = 0; i < 20; ++i)
        input.Key(XK_Tab);
    input.Key(XK_space);
    Settle();
    const struct {
        const char* name;
        int back;  // Shift+Tab from the control before
        const wp::Offer* offer;
        int times;
    } steps[] = {
        {"Meas. Note", 1, &large, 1},
        {"Note", 10, &large, 1},
        {"Identifier 1", 11, &large, 1},
        {"three pastes in a row into Identifier 1", 0, &middle, 3},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        for (int i = 0; i < step.back; ++i)
            input.Key(XK_Tab, {XK_Shift_L});
        ASSERT_NO_FATAL_FAILURE(Own(*step.offer));
        const uint64_t before = Settle();
        const uint64_t anonymousBefore = desktop::AnonymousBytes(group_);
        const std::filesystem::path peakFile = GroupFile(group_, "memory.peak", "memory.max_usage_in_bytes");
        const bool kept = WriteTo(peakFile, "0");
        const std::size_t from = Log().size();
        input.Key(XK_a, {XK_Control_L});
        for (int i = 0; i < step.times; ++i) {
            const std::size_t asked = Log().size();
            input.Key(XK_v, {XK_Control_L});
            EXPECT_TRUE(Eventually("the offer asked for",
                                   [&] { return wp::AskedSince(Log(), asked).reads > 0 || !app_->Running(); }));
            Settle();
        }
        uint64_t peak = Settle();
        if (kept)
            peak = std::max(peak, NumberIn(peakFile));
        ASSERT_TRUE(app_->Running()) << "the application was ended at the paste into " << step.name;
        EXPECT_EQ(AnswerMessages(from), 0);
        Settle();
        const uint64_t anonymousAfter = desktop::AnonymousBytes(group_);
        // A line field's copy is offered as text/plain alone.
        EndOwner();
        EXPECT_TRUE(Run("wl-copy", {"--clear"}, folder / "cleared.txt"));
        // wl-copy's moment with the keyboard may end after the log last
        // showed ours: keys sent then are lost, and are sent again.
        bool offered = false;
        for (int attempt = 0; attempt < 3 && !offered; ++attempt) {
            EXPECT_TRUE(KeyboardBack());
            const std::size_t beforeCopy = Log().size();
            input.Key(XK_a, {XK_Control_L});
            input.Key(XK_c, {XK_Control_L});
            offered = desktop::RunUntil([&] { return Offered(beforeCopy); }, 5000);
        }
        EXPECT_TRUE(offered) << "the field's copy was never offered";
        Settle();
        const std::filesystem::path copied = folder / "shown.txt";
        EXPECT_TRUE(Run("wl-paste", {"--no-newline", "--type", "text/plain"}, copied));
        EXPECT_TRUE(KeyboardBack());
        std::string shown;
        {
            std::ifstream in(copied, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            shown = text.str();
        }
        std::printf("Wayland, %s of text, %d pastes into %s: %s to %s of %s; anonymous %s, then %s; %zu bytes shown\n",
                    desktop::InMiB(step.offer->bytes).c_str(), step.times, step.name, desktop::InMiB(before).c_str(), desktop::InMiB(peak).c_str(),
                    desktop::InMiB(wp::kGroupLimit).c_str(), desktop::InMiB(anonymousBefore).c_str(), desktop::InMiB(anonymousAfter).c_str(),
                    shown.size());
        std::fflush(stdout);
        EXPECT_LE(peak, before + step.offer->bytes * 13 / 10 + wp::kBesideTheText) << desktop::InMiB(peak - before) << " rise";
        EXPECT_LE(anonymousAfter, anonymousBefore + 2 * shown.size() + 20 * 1000 * 1000)
            << "kept " << desktop::InMiB(anonymousAfter - std::min(anonymousAfter, anonymousBefore));
        EXPECT_EQ(shown.rfind("Line 0 of another program's text", 0), 0u) << shown.substr(0, 80);
        EXPECT_LT(shown.size(), step.offer->bytes);
    }
}

TEST_F(ForeignPastesOnWayland, EscInAWindowOfOursEndsTheReadAfterAnotherProgramTookTheKeyboard)
{
    EscEndsTheReadAfterAnotherProgramTookTheKeyboard();
}
TEST_F(ForeignPastesOnMutter, EscInAWindowOfOursEndsTheReadAfterAnotherProgramTookTheKeyboard)
{
    EscEndsTheReadAfterAnotherProgramTookTheKeyboard();
}

void ForeignPastesOnWayland::EscEndsTheReadAfterAnotherProgramTookTheKeyboard()
{
#ifndef WAYLAND_OWNER_PATH
    GTEST_SKIP() << "no owner of the Wayland clipboard was built (libwayland-dev, wayland-protocols)";
#else
    namespace wp = waylandpaste;
    const std::string terminalProgram = wp::Program("weston-terminal");
    if (terminalProgram.empty())
        GTEST_SKIP() << "weston-terminal is not installed (scripts/deps installs weston)";
    std::size_t from = 0;
    ASSERT_NO_FATAL_FAILURE(BeginASlowRead(from));
    // Once the offer is asked for, the window that had the keyboard has it back.
    EXPECT_TRUE(KeyboardHandedOn(from)) << "the read kept the keyboard";
    // Another program's window takes the keyboard in the middle of the read.
    const std::size_t taken = Log().size();
    auto terminal = std::make_unique<desktop::ApplicationProcess>(
        terminalProgram, std::vector<std::string>{}, home.Path().string(), (folder / "terminal.txt").string(),
        std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_.Path().string(), "WAYLAND_DISPLAY=" + socket_});
    ASSERT_TRUE(Eventually("the keyboard taken by the terminal", [&] {
        const std::string log = Log();
        return log.find(".leave(", taken) != std::string::npos && !wp::HasTheKeyboard(log);
    })) << terminal->Output();
    ASSERT_EQ(owner_->Output().find("let go"), std::string::npos) << "the read ended by itself";
    // The terminal gone, the compositor hands the keyboard to a window of
    // ours, where the user presses Esc.
    const std::size_t gone = Log().size();
    terminal.reset();
    ASSERT_TRUE(KeyboardHandedOn(gone));
    // Shown in front again, it is drawn so in the middle of the read.
    EXPECT_TRUE(Eventually("a window of ours drawn again", [&] {
        const std::string log = Log();
        for (std::size_t at = log.find("-> wl_surface@", gone); at != std::string::npos;
             at = log.find("-> wl_surface@", at + 1))
            if (log.compare(log.find('.', at), 9, ".commit()") == 0)
                return true;
        return false;
    }));
    Settle();
    ASSERT_EQ(owner_->Output().find("let go"), std::string::npos) << "the read ended by itself";
    const std::size_t escaped = Log().size();
    const auto pressed = std::chrono::steady_clock::now();
    input.Key(XK_Escape);
    std::optional<long long> ms;
    if (desktop::RunUntil([&] { return wp::ReadEndedSince(Log(), escaped); }, 3000))
        ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed).count();
    ASSERT_TRUE(ms) << "Esc in a window of ours did not end the read; the owner: " << owner_->Output()
                    << "\nthe log since the terminal went:\n" << Log().substr(gone, 8000);
    // How soon is a figure for the notes, not a check: the check is that
    // Esc in our window ended the read at all.
    std::printf("Wayland (%s), another program's window took the keyboard mid-read: Esc in ours ended it in %lld ms\n",
                Mutter() ? "mutter" : "weston", *ms);
    EXPECT_TRUE(Eventually("the owner's pipe closed", [&] {
        return owner_->Output().find("let go") != std::string::npos;
    })) << owner_->Output();
    EXPECT_FALSE(wp::Shows(wp::AskedSince(Log(), from), "Vantorel 6")) << "a message about the text";
    EXPECT_TRUE(app_->Running());
#endif
}

TEST_F(ForeignPastesOnWayland, NothingOfOursRunsInTheReadsWait) { NothingOfOursRunsInTheWait(); }
TEST_F(ForeignPastesOnMutter, NothingOfOursRunsInTheReadsWait) { NothingOfOursRunsInTheWait(); }

// This program again, on Qt's Wayland platform on the compositor, pastes an
// owner's text that comes a moment after it is asked for
// (WaylandReadsWait_ui_test.cpp): its read's wait runs nothing of its own.
void ForeignPastesOnWayland::NothingOfOursRunsInTheWait()
{
#if !defined(WAYLAND_OWNER_PATH) || !defined(WAYLAND_READ_MODULE)
    GTEST_SKIP() << "no owner of the Wayland clipboard or no read of ours was built (libwayland-dev, wayland-protocols)";
#else
    namespace fs = std::filesystem;
    // The read's module where this program, run again, looks for it: beside
    // it in the build tree, where the platform's folder is this program's.
    const fs::path program = fs::read_symlink("/proc/self/exe");
    const fs::path libraries = program.parent_path() / "Frameworks";
    fs::create_directories(libraries);
    std::error_code linked;
    fs::create_symlink(WAYLAND_READ_MODULE, libraries / fs::path(WAYLAND_READ_MODULE).filename(), linked);
    owner_ = std::make_unique<desktop::ApplicationProcess>(
        WAYLAND_OWNER_PATH, std::vector<std::string>{"--once", "--every-ms=300", kText, "7531"}, home.Path().string(),
        (folder / "owner.txt").string(),
        std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_.Path().string(), "WAYLAND_DISPLAY=" + socket_});
    ASSERT_TRUE(desktop::RunUntil([&] { return owner_->Output().find("owned") != std::string::npos; }, 20000))
        << owner_->Output();
    // Run as the image this process runs, though the build replaced the file;
    // not as a part of a run in parts, which would leave it no test to run.
    desktop::ApplicationProcess child(
        "/proc/self/exe", {"--gtest_filter=WaylandReadsWait.ThePasteByMenuOrKeysRunsNothingOfOursInTheWait"}, home.Path().string(),
        (folder / "child.txt").string(),
        {"VANTOREL_TEST_ON_WAYLAND=1", "XDG_RUNTIME_DIR=" + runtime_.Path().string(), "WAYLAND_DISPLAY=" + socket_,
         "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"});
    ASSERT_TRUE(desktop::RunUntil([&] { return !child.Running(); }, 60000)) << child.Output();
    std::printf("%s", child.Output().c_str());
    EXPECT_EQ(child.ExitCode(), 0) << child.Output();
    EXPECT_NE(child.Output().find("[  PASSED  ] 1 test"), std::string::npos) << child.Output();
#endif
}

// weston 10 has no primary selection; mutter has one.
TEST_F(ForeignPastesOnWayland, ThePrimarySelectionIsLeftToQtWhereTheCompositorHasNone)
{
    PrimaryReadWhereTheCompositorHasOne(false);
}
TEST_F(ForeignPastesOnMutter, ThePrimarySelectionIsReadByTheCountedRoad) { PrimaryReadWhereTheCompositorHasOne(true); }

void ForeignPastesOnWayland::PrimaryReadWhereTheCompositorHasOne(bool has)
{
#ifndef WAYLAND_READ_MODULE
    (void)has;
    GTEST_SKIP() << "no read of ours was built (libwayland-dev, wayland-protocols)";
#else
    namespace fs = std::filesystem;
    const fs::path libraries = InstalledLibraryFolder();
    ASSERT_FALSE(libraries.empty());
    fs::create_directories(libraries);
    std::error_code linked;
    fs::create_symlink(WAYLAND_READ_MODULE, libraries / fs::path(WAYLAND_READ_MODULE).filename(), linked);
    // This process reads the compositor's selections itself.
    const std::string runtimeWas = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    ::setenv("XDG_RUNTIME_DIR", runtime_.Path().string().c_str(), 1);
    ::setenv("WAYLAND_DISPLAY", socket_.c_str(), 1);
    // The clipboard holds another text: the primary selection's is the one read.
    ASSERT_TRUE(Run("wl-copy", {"clipboard text"}, folder / "clipboard.txt"));
    if (has) {
        ASSERT_TRUE(Run("wl-copy", {"--primary", "primary \xc3\xa9"}, folder / "primary.txt"));
    }
    QElapsedTimer clock;
    clock.start();
    const SelectionWait wait{[&] { return clock.elapsed() * 60 / 1000; }, [] { return true; }};
    SpecimenMemory::IncomingText text;
    const SelectionRead read = ReadWaylandSelection(text, wait, nullptr, true);
    SpecimenMemory::IncomingText clipboard;
    const SelectionRead clipboardRead = ReadWaylandSelection(clipboard, wait);
    ::unsetenv("WAYLAND_DISPLAY");
    runtimeWas.empty() ? (void)::unsetenv("XDG_RUNTIME_DIR") : (void)::setenv("XDG_RUNTIME_DIR", runtimeWas.c_str(), 1);
    if (has) {
        EXPECT_EQ(read, SelectionRead::Read);
        EXPECT_EQ(std::string(text.Text()), "primary \xc3\xa9");
    } else {
        EXPECT_EQ(read, SelectionRead::Unavailable);
        EXPECT_TRUE(text.Text().empty());
    }
    EXPECT_EQ(clipboardRead, SelectionRead::Read);
    EXPECT_EQ(std::string(clipboard.Text()), "clipboard text");
    if (!has)
        return;
    // A long primary selection comes by the counted road: held once, as it
    // comes, never an array grown by copying.
    const Offer large = WriteOffer(OfferFile("primary-large"), 64 * kMiB);
    ::setenv("XDG_RUNTIME_DIR", runtime_.Path().string().c_str(), 1);
    ::setenv("WAYLAND_DISPLAY", socket_.c_str(), 1);
    ASSERT_TRUE(Run("wl-copy", {"--primary", "--clear"}, folder / "cleared.txt"));
    copiesBefore_ = WlCopyCopies();
    copies_ = large.file.filename();
    owner_ = std::make_unique<desktop::ApplicationProcess>(
        "/bin/sh",
        std::vector<std::string>{"-c", "exec \"$0\" --foreground --primary --type \"$1\" < \"$2\"",
                                 programs_["wl-copy"], kText, large.file.string()},
        home.Path().string(), (folder / "owner.txt").string(),
        std::vector<std::string>{"XDG_RUNTIME_DIR=" + runtime_.Path().string(), "WAYLAND_DISPLAY=" + socket_,
                                 "WAYLAND_DEBUG=1"});
    // The owner's own protocol log says when it has taken the selection.
    ASSERT_TRUE(desktop::RunUntil(
        [&] { return owner_->Output().find("zwp_primary_selection_device_v1@") != std::string::npos &&
                     owner_->Output().find(".set_selection(zwp_primary_selection_source_v1@") != std::string::npos; },
        20000))
        << owner_->Output().substr(0, 4000);
    const auto status = [](const char* field) {
        std::ifstream in("/proc/self/status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind(field, 0) == 0)
                return std::stoull(line.substr(std::strlen(field))) * 1024;
        return 0ULL;
    };
    // The peak counted from here.
    std::ofstream("/proc/self/clear_refs") << "5";
    const uint64_t before = status("VmRSS:");
    SpecimenMemory::IncomingText long_;
    EXPECT_EQ(ReadWaylandSelection(long_, wait, nullptr, true), SelectionRead::Read);
    const uint64_t peak = status("VmHWM:");
    ::unsetenv("WAYLAND_DISPLAY");
    runtimeWas.empty() ? (void)::unsetenv("XDG_RUNTIME_DIR") : (void)::setenv("XDG_RUNTIME_DIR", runtimeWas.c_str(), 1);
    EXPECT_EQ(long_.Text().size(), large.bytes);
    std::printf("Wayland (mutter), %s of the primary selection read: %s to %s resident\n", InMiB(large.bytes).c_str(),
                InMiB(before).c_str(), InMiB(peak).c_str());
    EXPECT_LE(peak - before, large.bytes * 13 / 10 + 48 * kMiB);
#endif
}
