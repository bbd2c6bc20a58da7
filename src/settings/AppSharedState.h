#pragma once
// The running application's state that belongs to no settings part: the
// locale's decimal separator and the recent collections.
#include <filesystem>
#include <string>
#include <vector>

// The decimal separator found at start-up; null while there is no application object.
const std::string* appDecimalChar();
// The recent collections, newest first; null while there is no application object.
std::vector<std::filesystem::path>* appRecentCollections();
