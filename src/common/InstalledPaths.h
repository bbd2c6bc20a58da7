#pragma once
// Where the program finds what it reads beside itself: its data (the
// manual, the screenshots) and its private libraries (the simulated
// instrument libraries, or a maker's library put there).
//
// Both are found from the running program's folder, so an install moved to
// another prefix still finds its own: an installed program at <prefix>/bin
// reads <prefix>/share/vantorel6 and <prefix>/lib/.../vantorel6 (the build
// compiles in the install layout's relative paths). Run from the build tree,
// where those folders do not exist, the data lies in the program's folder and
// the libraries in its Frameworks folder. Nothing is read from the source tree.
#include <string>

// The application's data folder; empty when the platform knows no program folder.
std::string InstalledDataFolder();
// The folder of the application's private libraries; empty as above.
std::string InstalledLibraryFolder();
