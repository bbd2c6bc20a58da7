// The socket road of the session's one application within one process: a
// later start, on a thread of its own as a second process would block, hands
// its documents to the first; a dead socket is replaced; and what a quitting
// application took but never handed on comes back to it.
#include "ui/SessionHandover.h"

#include "support/TempFolder.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLocalServer>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class SessionSocket : public ::testing::Test {
protected:
    void SetUp() override { fs::permissions(runtime.Path(), fs::perms::owner_all, fs::perm_options::replace); }

    QString Folder() const { return QString::fromStdString(runtime.Path().string()); }
    // A document's name in the test's own folder: only the name is handed on.
    std::string Document(const std::string& name) const { return (runtime.Path() / name).string(); }

    // A later start's Join on a thread of its own, the event loop running here meanwhile.
    Platform::SessionStart StartAgain(const std::vector<std::string>& documents, const QString& key = QString())
    {
        std::atomic<bool> done = false;
        Platform::SessionStart start = Platform::SessionStart::First;
        std::thread later([&] {
            SessionHandover second(Folder(), key);
            std::string said;
            start = second.Join(documents, {}, said);
            done = true;
        });
        QElapsedTimer waited;
        waited.start();
        while (!done && waited.elapsed() < 30000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        later.join();
        return start;
    }

    TempFolder runtime{"session"};
};

} // namespace

TEST_F(SessionSocket, ALaterStartHandsItsDocumentsToTheFirst)
{
    SessionHandover first(Folder());
    std::vector<std::vector<std::string>> handed;
    std::string said;
    ASSERT_EQ(first.Join({}, [&](const std::vector<std::string>& d) { handed.push_back(d); }, said),
              Platform::SessionStart::First);
    ASSERT_EQ(first.Road(), "socket") << "the test's home should reach no session bus";

    const std::vector<std::string> documents = {Document("a.vantorel"), Document("\xff.vt3")};
    EXPECT_EQ(StartAgain(documents), Platform::SessionStart::HandedOver);
    EXPECT_EQ(StartAgain({}), Platform::SessionStart::HandedOver);
    QApplication::processEvents();
    EXPECT_EQ(handed, (std::vector<std::vector<std::string>>{documents, {}}));
}

// The runtime folder one user's sessions on two displays share: each
// display's start finds its own display's application, never the other's.
TEST_F(SessionSocket, EachDisplayHasAnApplicationOfItsOwnInOneRuntimeFolder)
{
    std::vector<std::vector<std::string>> handedOne, handedTwo;
    SessionHandover one(Folder(), "done");
    SessionHandover two(Folder(), "dtwo");
    std::string said;
    ASSERT_EQ(one.Join({}, [&](const std::vector<std::string>& d) { handedOne.push_back(d); }, said),
              Platform::SessionStart::First);
    ASSERT_EQ(two.Join({}, [&](const std::vector<std::string>& d) { handedTwo.push_back(d); }, said),
              Platform::SessionStart::First)
        << "the other display's application is no target";
    EXPECT_NE(one.SocketPath(), two.SocketPath());

    EXPECT_EQ(StartAgain({Document("on-two.vantorel")}, "dtwo"), Platform::SessionStart::HandedOver);
    EXPECT_EQ(StartAgain({Document("on-one.vantorel")}, "done"), Platform::SessionStart::HandedOver);
    QApplication::processEvents();
    EXPECT_EQ(handedOne, (std::vector<std::vector<std::string>>{{Document("on-one.vantorel")}}));
    EXPECT_EQ(handedTwo, (std::vector<std::vector<std::string>>{{Document("on-two.vantorel")}}));
}

TEST_F(SessionSocket, TheSocketOfAnApplicationThatDiedIsReplaced)
{
    // Bound and let go without a listener, as a killed application leaves it.
    const std::string path = runtime.Path() / "org.vantorel.Vantorel6.dgone.socket";
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(s);
    ASSERT_TRUE(fs::exists(path));

    SessionHandover first(Folder(), "dgone");
    std::string said;
    EXPECT_EQ(first.Join({}, {}, said), Platform::SessionStart::First);
    EXPECT_EQ(StartAgain({Document("x.vantorel")}, "dgone"), Platform::SessionStart::HandedOver);
}

TEST_F(SessionSocket, NothingIsHandedOnUnderAModalDialogAndAQuitGivesItBack)
{
    auto first = std::make_unique<SessionHandover>(Folder());
    int handed = 0;
    std::string said;
    ASSERT_EQ(first->Join({}, [&](const std::vector<std::string>&) { ++handed; }, said),
              Platform::SessionStart::First);
    QDialog modal;
    modal.setModal(true);
    modal.show();
    EXPECT_EQ(StartAgain({Document("late.vantorel")}), Platform::SessionStart::HandedOver);
    QApplication::processEvents();
    EXPECT_EQ(handed, 0);

    EXPECT_EQ(first->Leave(), (std::vector<std::vector<std::string>>{{Document("late.vantorel")}}));
    modal.hide();
    // Gone: the next start is the application.
    EXPECT_EQ(StartAgain({Document("next.vantorel")}), Platform::SessionStart::First);
    EXPECT_EQ(handed, 0);
}

// The launcher's token stands in the environment while the request it came
// with opens its windows, and no longer: a program started later must not
// carry it. A later start that passed its own on drops them too.
TEST_F(SessionSocket, TheActivationTokenIsGoneOncePassedOn)
{
    SessionHandover first(Folder());
    QByteArray seen;
    std::string said;
    ASSERT_EQ(first.Join({}, [&](const std::vector<std::string>&) { seen = qgetenv("XDG_ACTIVATION_TOKEN"); }, said),
              Platform::SessionStart::First);
    first.Receive({Document("a.vantorel")}, {{QStringLiteral("activation-token"), QStringLiteral("token-1")}});
    QApplication::processEvents();
    EXPECT_EQ(seen, "token-1");
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));

    qputenv("XDG_ACTIVATION_TOKEN", "token-2");
    qputenv("DESKTOP_STARTUP_ID", "id-2");
    ASSERT_EQ(StartAgain({Document("b.vantorel")}), Platform::SessionStart::HandedOver);
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("DESKTOP_STARTUP_ID"));
}

// A runtime folder others may enter is not used: Qt's own runtime folder is
// then its fallback in the temporary folder, made the user's alone, and the
// socket goes there; where that too is open to others, there is no socket
// and each start is an application of its own.
TEST_F(SessionSocket, ARuntimeFolderOfTheWrongModeFallsBackToQtsOwn)
{
    const fs::path open = runtime.Path() / "open", temporary = runtime.Path() / "tmp";
    fs::create_directories(open);
    fs::create_directories(temporary);
    fs::permissions(open, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace);
    const QByteArray kept = qgetenv("XDG_RUNTIME_DIR"), keptTemporary = qgetenv("TMPDIR");
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(open.string()));
    qputenv("TMPDIR", QByteArray::fromStdString(temporary.string()));
    SessionHandover first;
    const QString socket = first.SocketPath();
    const fs::path fallback = temporary / ("runtime-" + std::string(getpwuid(getuid())->pw_name));
    EXPECT_EQ(socket.toStdString().rfind(fallback.string() + "/org.vantorel.Vantorel6.d", 0), 0u) << socket.toStdString();
    EXPECT_EQ(fs::status(fallback).permissions() & fs::perms::all, fs::perms::owner_all);

    fs::permissions(fallback, fs::perms::owner_all | fs::perms::others_exec, fs::perm_options::replace);
    EXPECT_TRUE(first.SocketPath().isEmpty());
    qputenv("XDG_RUNTIME_DIR", kept);
    qputenv("TMPDIR", keptTemporary);
}
