#pragma once
// The name a collection document shows as its window title.
#include <string>

// Removes the first ".vantorel", then ".vt3", ".vtc" and ".vtl" (each compared
// without regard to case, wherever it stands) from a file's display name.
std::string RemoveDocumentExtensions(std::string displayName);
