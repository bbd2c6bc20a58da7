// What threads keep for themselves: made on a thread's first use, one a
// thread, and none of it in the static TLS every thread zeroes as it starts.
#include "common/ThreadKept.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <link.h>

#include <array>
#include <cstddef>
#include <thread>

namespace {

struct Probe {
    std::array<int, 1024> values{};
};

TEST(ThreadKept, EachThreadMakesItsOwnAtItsFirstUse)
{
    Probe& mine = ThreadKept<Probe>();
    mine.values[3] = 7;
    EXPECT_EQ(ThreadKeptIfMade<Probe>(), &mine);
    EXPECT_EQ(&ThreadKept<Probe>(), &mine);
    const Probe* seenThere = &mine;
    int firstThere = -1;
    std::thread([&] {
        seenThere = ThreadKeptIfMade<Probe>();
        firstThere = ThreadKept<Probe>().values[3];
    }).join();
    EXPECT_EQ(seenThere, nullptr);
    EXPECT_EQ(firstThere, 0);
    EXPECT_EQ(ThreadKept<Probe>().values[3], 7);
}

// The program's thread_local objects together: every thread of the process
// (the pool's, Qt's, the reader's) zeroes this much at its start, and keeps
// the pages.
TEST(ThreadKept, AThreadStartsWithLittleStaticTls)
{
    // The program itself is the first object listed.
    struct Seen {
        bool program = false;
        std::size_t tls = 0;
    } seen;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* into) {
            auto& s = *static_cast<Seen*>(into);
            s.program = true;
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_TLS)
                    s.tls = info->dlpi_phdr[i].p_memsz;
            return 1;
        },
        &seen);
    ASSERT_TRUE(seen.program);
    EXPECT_LT(seen.tls, 4096u);
}

} // namespace
