#include "common/InstalledPaths.h"

#include "testing/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

// Run from the build tree: the data beside the program, the libraries in its
// Frameworks folder. Installed: the prefix's share/vantorel6 and lib/.../vantorel6,
// found from the program's folder whatever the prefix is.
TEST(InstalledPaths, TheBuildTreesLayoutUntilTheInstalledFoldersExist)
{
    RecordingPlatform rec;
    setPlatform(&rec);
    const fs::path program = rec.ApplicationFolder();
    EXPECT_EQ(InstalledDataFolder(), program.string());
    EXPECT_EQ(InstalledLibraryFolder(), (program / "Frameworks").string());

    const fs::path data = (program / VANTOREL_TEST_BIN_TO_DATA).lexically_normal();
    const fs::path libraries = (program / VANTOREL_TEST_BIN_TO_LIBRARIES).lexically_normal();
    fs::create_directories(data);
    EXPECT_EQ(InstalledDataFolder(), data.string());
    EXPECT_EQ(InstalledLibraryFolder(), (program / "Frameworks").string());
    fs::create_directories(libraries);
    EXPECT_EQ(InstalledLibraryFolder(), libraries.string());
    // Neither lies inside the program's folder: a user's install has its
    // program in <prefix>/bin beside other programs.
    EXPECT_NE(data.parent_path(), program);
    fs::remove_all(program.parent_path());

    rec.FoldersUnavailable = true;
    EXPECT_EQ(InstalledDataFolder(), "");
    EXPECT_EQ(InstalledLibraryFolder(), "");
    setPlatform(nullptr);
}
