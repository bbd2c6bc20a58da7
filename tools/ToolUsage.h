// What every command of tools/ does with its usage: asked for (--help or -h)
// it goes to standard output and the command ends well; after an argument
// the command does not take, to standard error with exit status 2.
#pragma once

#include <cstdio>
#include <string_view>

namespace ToolUsage {

inline bool AsksForHelp(std::string_view arg)
{
    return arg == "--help" || arg == "-h";
}

inline int Asked(const char* usage)
{
    std::fputs(usage, stdout);
    return 0;
}

inline int Refused(const char* usage)
{
    std::fputs(usage, stderr);
    return 2;
}

// For an argument met where the command takes none such: the usage asked
// for, or a refusal.
inline int For(std::string_view arg, const char* usage)
{
    return AsksForHelp(arg) ? Asked(usage) : Refused(usage);
}

} // namespace ToolUsage
