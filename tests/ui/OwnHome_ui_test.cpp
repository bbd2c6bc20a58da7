// A test process has a home folder of its own: what Qt and the toolkit write
// for "the user" (Qt's file dialog history, settings, caches) lands there,
// never among the files of the user running the tests.
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <pwd.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path Resolved(const fs::path& p)
{
    std::error_code ec;
    const fs::path r = fs::weakly_canonical(p, ec);
    return ec ? p : r;
}

bool Within(const fs::path& p, const fs::path& folder)
{
    const fs::path rel = Resolved(p).lexically_relative(Resolved(folder));
    return !rel.empty() && *rel.begin() != "..";
}

} // namespace

TEST(TestProcess, WritesUnderAHomeOfItsOwnNotTheUsers)
{
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_TRUE(user && user->pw_dir && *user->pw_dir);
    const fs::path users = user->pw_dir;
    // The folder tests/own_home.sh made for this process; run by hand, a test
    // program needs the launcher in front of it, as ctest runs it.
    const char* home = std::getenv("VANTOREL_TEST_HOME");
    ASSERT_TRUE(home && *home) << "not run through tests/own_home.sh";
    ASSERT_FALSE(Within(users, home)) << "the test's home " << home << " lies in the home of " << user->pw_name;

    for (const auto location : {QStandardPaths::HomeLocation, QStandardPaths::GenericConfigLocation,
                                QStandardPaths::AppConfigLocation, QStandardPaths::GenericDataLocation,
                                QStandardPaths::AppDataLocation, QStandardPaths::GenericCacheLocation,
                                QStandardPaths::CacheLocation, QStandardPaths::RuntimeLocation}) {
        const QString written = QStandardPaths::writableLocation(location);
        SCOPED_TRACE(written.toStdString());
        EXPECT_TRUE(Within(written.toStdString(), home));
    }
    // Where Qt's own file dialogs keep the folders they were last in.
    const QSettings dialogs(QSettings::UserScope, "QtProject");
    EXPECT_TRUE(Within(dialogs.fileName().toStdString(), home)) << dialogs.fileName().toStdString();
}
