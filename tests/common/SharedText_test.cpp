// The shared text a specimen's fields hold: copies share one object, every
// change gives a text of its own, and copies made and dropped on several
// threads at once leave the text whole.
#include "common/SharedText.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

TEST(SharedText, CopiesShareOneTextAndAChangeIsTheirOwn)
{
    const SharedText empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.Identity(), nullptr);
    EXPECT_EQ(empty.HeapBytes(), 0u);
    EXPECT_EQ(SharedText(std::string()).Identity(), nullptr);

    SharedText a = std::string("Coated paper 115 g/m2");
    SharedText b = a;
    EXPECT_TRUE(b.SharesWith(a));
    EXPECT_EQ(b.size(), 21u);
    b += " (matt)";
    EXPECT_FALSE(b.SharesWith(a));
    EXPECT_EQ(a, "Coated paper 115 g/m2");
    EXPECT_EQ(b, std::string("Coated paper 115 g/m2 (matt)"));
    EXPECT_EQ(std::string_view(a), "Coated paper 115 g/m2");
    const std::string_view held = a;
    EXPECT_EQ(held.data(), a.data());

    // Equal texts compare equal whether or not they share; order is the strings'.
    EXPECT_EQ(SharedText("45/0"), SharedText("45/0"));
    EXPECT_LT(SharedText("A1"), SharedText("A2"));
    EXPECT_EQ("x" + SharedText("y") + "z", "xyz");
    b.clear();
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(a.size(), 21u);
}

TEST(SharedText, CopiesOnManyThreadsLeaveTheTextWhole)
{
    const SharedText text("Print lab");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&text] {
            std::vector<SharedText> copies;
            for (int i = 0; i < 20000; ++i) {
                copies.push_back(text);
                if (i % 3 == 0)
                    copies.pop_back();
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(text, "Print lab");
    EXPECT_EQ(SharedText(text).Identity(), text.Identity());
}

// Of a document read, a text equal to one read before, in its field or
// another, however far back, is that very text; short texts lie within their
// word, long ones are made anew, and after Forget a text is made again.
TEST(SharedText, ARunSharesATextWithAnyEqualTextReadBefore)
{
    TextRun run;
    SharedText a, b, c, d, e;
    run.Assign(0, "Gloss coated", a);
    run.Assign(1, "Gloss coated", b);
    run.Assign(0, "Matt coated", c);
    run.Assign(0, "Gloss coated", d);
    EXPECT_TRUE(b.SharesWith(a));
    EXPECT_TRUE(d.SharesWith(a));
    EXPECT_EQ(c, "Matt coated");
    EXPECT_EQ(a, "Gloss coated");

    const std::string longText(TextRun::kSoughtAtMost + 1, 'n');
    SharedText long1, long2;
    run.Assign(2, longText, long1);
    run.Assign(3, "C40 M0 Y85 K0", e);
    run.Assign(2, "C40 M0 Y85 K0", e);
    run.Assign(2, longText, long2);
    EXPECT_FALSE(long2.SharesWith(long1));
    EXPECT_EQ(long2, longText);

    run.Forget();
    SharedText after;
    run.Assign(5, "Gloss coated", after);
    EXPECT_FALSE(after.SharesWith(a));
    EXPECT_EQ(after, "Gloss coated");
    // A field's last text is still kept.
    SharedText last;
    run.Assign(0, "Gloss coated", last);
    EXPECT_TRUE(last.SharesWith(d));
}

// Runs on several threads given one table share every text any of them
// looked for, whichever made it first; a text handed to record after record
// is held exactly once for each of them, and once the runs and the table let
// go, by those records alone.
TEST(SharedText, RunsGivenOneTableShareEachTextAcrossThreads)
{
    constexpr int kThreads = 4;
    constexpr int kRecords = 3000;
    const auto textOf = [](int field, int record) {
        switch (field) {
        case 0: return std::string("1200345");                                   // every record
        case 1: return "Sheet number " + std::to_string(record / 300);            // runs across the threads' shares
        case 2: return "Ink mix " + std::to_string(record * 37 % 61);              // here and there
        default: return record % 7 ? std::string("Coated") : std::string("Gloss coated");  // short and long
        }
    };
    std::vector<std::array<SharedText, 4>> records(kRecords);
    {
        SharedTextTable table;
        {
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; ++t)
                threads.emplace_back([&, t] {
                    TextRun run;
                    run.ShareAcross(&table);
                    // Each thread its own stretches of records, out of order.
                    for (int i = (kThreads - 1 - t) * (kRecords / kThreads); i < (kThreads - t) * (kRecords / kThreads); ++i) {
                        run.Begin(static_cast<std::size_t>(i), 0);
                        for (int f = 0; f < 4; ++f)
                            run.Assign(static_cast<std::size_t>(f), textOf(f, i), records[static_cast<std::size_t>(i)][static_cast<std::size_t>(f)]);
                        run.End(static_cast<std::size_t>(i));
                    }
                    run.Forget();
                });
            for (std::thread& t : threads)
                t.join();
        }
        table.Clear();
    }
    std::map<const void*, uint32_t> held;
    std::map<std::string, const void*> objects;
    for (int i = 0; i < kRecords; ++i)
        for (int f = 0; f < 4; ++f) {
            const SharedText& text = records[static_cast<std::size_t>(i)][static_cast<std::size_t>(f)];
            ASSERT_EQ(text, textOf(f, i));
            if (text.size() <= SharedText::kInline) {
                EXPECT_EQ(text.Identity(), nullptr);
                continue;
            }
            const auto [at, first] = objects.try_emplace(text.str(), text.Identity());
            ASSERT_EQ(text.Identity(), at->second) << text << " of record " << i;
            ++held[text.Identity()];
        }
    EXPECT_EQ(objects.size(), 1u + 10u + 61u + 1u);
    for (int i = 0; i < kRecords; ++i)
        for (const SharedText& text : records[static_cast<std::size_t>(i)])
            if (text.Identity()) {
                ASSERT_EQ(text.Holders(), held[text.Identity()]) << text;
            }
}

// Thousands of texts put by several threads at once, while the others look
// for them, grow the table's slots under them: still one object for each
// text, held once by each record that has it.
TEST(SharedText, RunsPuttingManyTextsAtOnceStillShareEach)
{
    constexpr std::size_t kThreads = 8;
    constexpr std::size_t kTexts = 12000;
    const auto textOf = [](std::size_t k) { return "Patch " + std::to_string(k * 7919 % 100003); };
    std::vector<std::vector<SharedText>> records(kThreads, std::vector<SharedText>(kTexts));
    {
        SharedTextTable table;
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                TextRun run;
                run.ShareAcross(&table);
                // Every thread every text, each in an order of its own (steps
                // prime to the count), every other record one it had before:
                // seen repeating, the texts stay sought after the trial.
                constexpr std::size_t kSteps[kThreads] = {1, 7, 11, 13, 17, 19, 23, 29};
                for (std::size_t i = 0; i < 2 * kTexts; ++i) {
                    const std::size_t k = ((i % 2 ? i / 4 : i / 2) * kSteps[t] + t * 1777) % kTexts;
                    run.Begin(t * 2 * kTexts + i, 0);
                    run.Assign(0, textOf(k), records[t][k]);
                    run.End(t * 2 * kTexts + i);
                }
                run.Forget();
            });
        for (std::thread& thread : threads)
            thread.join();
        table.Clear();
    }
    for (std::size_t k = 0; k < kTexts; ++k) {
        const SharedText& first = records[0][k];
        ASSERT_EQ(first, textOf(k));
        for (std::size_t t = 1; t < kThreads; ++t)
            ASSERT_TRUE(records[t][k].SharesWith(first)) << first << " of thread " << t;
        ASSERT_EQ(first.Holders(), kThreads) << first;
    }
}

// The first run given a table reads alone; what it made is shared with a run
// that joins later however the first one hands it over: as it leaves, at its
// next record, or taken by the one joining while the first is away (in a
// read's progress) waiting on it.
TEST(SharedText, ARunJoiningLateSharesWhatTheFirstMadeAlone)
{
    enum class Way { Left, NextRecord, Away };
    for (const Way way : {Way::Left, Way::NextRecord, Way::Away}) {
        SCOPED_TRACE(static_cast<int>(way));
        const std::string text = "Sheet number 12";
        SharedText first;
        SharedText second;
        SharedText afterward;
        {
            SharedTextTable table;
            TextRun alone;
            alone.ShareAcross(&table);
            alone.Begin(0, 0);
            alone.Assign(0, text, first);
            alone.End(0);
            if (way == Way::Left)
                alone.Forget();
            std::atomic<bool> joined{false};
            std::thread other;
            const auto join = [&] {
                other = std::thread([&] {
                    TextRun run;
                    run.ShareAcross(&table);
                    joined = true;
                    run.Begin(5, 0);
                    run.Assign(0, text, second);
                    run.End(5);
                    run.Forget();
                });
            };
            if (way != Way::Away)
                join();
            if (way == Way::NextRecord) {
                // Reading on until the other has joined (it waits for this run's next record).
                for (std::size_t i = 1; !joined; ++i) {
                    alone.Begin(i, 0);
                    alone.Assign(1, "Ink mix " + std::to_string(i % 5), afterward);
                    alone.End(i);
                    std::this_thread::yield();
                }
            } else if (way == Way::Away) {
                alone.Away([&] {
                    join();
                    while (!joined)
                        std::this_thread::yield();
                });
            }
            other.join();
            if (way != Way::Left) {
                alone.Begin(100, 0);
                alone.Assign(0, "Another sheet", afterward);
                alone.Assign(0, text, afterward);
                alone.End(100);
                alone.Forget();
            }
            table.Clear();
        }
        EXPECT_TRUE(second.SharesWith(first));
        if (way != Way::Left) {
            EXPECT_TRUE(afterward.SharesWith(first));
        }
        EXPECT_EQ(first.Holders(), way == Way::Left ? 2u : 3u);
    }
}

// A text a pass over the document found equal to its field's last is taken
// as that one without being compared, only where the record before was the
// run's last read whole: a record begun after another, or after one left
// unread, compares as any other.
TEST(SharedText, ARunTrustsWhatAPassFoundOnlyAfterTheRecordBefore)
{
    struct Case {
        const char* what;
        std::size_t before;  // the record read whole last; SIZE_MAX: none, or one left unread
        std::size_t record;
        bool trusted;
    };
    const Case cases[] = {
        {"the record before", 4, 5, true},
        {"another record", 3, 5, false},
        {"the first record", SIZE_MAX, 0, false},
        {"after one left unread", SIZE_MAX, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextRun run;
        SharedText was, got, second;
        if (c.before != SIZE_MAX) {
            run.Begin(c.before, 0);
            run.Assign(0, "Gloss coated", was);
            run.End(c.before);
        } else {
            run.Assign(0, "Gloss coated", was);
            run.Begin(c.record - (c.record > 0), 0);  // begun, never ended
        }
        // Told equal though it is not, to see whether it was compared.
        run.Begin(c.record, 0b1);
        run.Assign(0, "Matt coated", got);
        run.Assign(1, "Matt coated", second);
        run.End(c.record);
        EXPECT_EQ(got.SharesWith(was), c.trusted);
        EXPECT_EQ(got, c.trusted ? "Gloss coated" : "Matt coated");
        EXPECT_EQ(second, "Matt coated");  // its bit not set: compared
    }
}

// Texts short enough lie within the object: no block, the same reads, a
// closing NUL, and a copy or change of one leaves the other as it was.
TEST(SharedText, ShortTextsLieWithinAndReadAsAnyOther)
{
    for (const std::string& text : {std::string("A"), std::string("B12"), std::string("X\0Y", 3), std::string("123456"),
                                   std::string("1234567"), std::string("M1 0/45 d")}) {
        SharedText t(text);
        EXPECT_EQ(t.size(), text.size());
        EXPECT_EQ(t.view(), text);
        EXPECT_EQ(t.str(), text);
        EXPECT_EQ(t.c_str()[text.size()], '\0');
        EXPECT_EQ(t.HeapBytes() == 0, text.size() <= SharedText::kInline) << text;
        SharedText copy = t;
        SharedText moved = std::move(copy);
        EXPECT_EQ(moved, t);
        t += "z";
        EXPECT_EQ(moved.view(), text);
        EXPECT_EQ(t.view(), text + "z");
        EXPECT_LT(moved, t);
    }
}

TEST(SharedText, TextsCompareEqualOnlyWhenEveryByteIs)
{
    // Every length a record's texts take, each byte in turn changed, the
    // texts lying at the very end of their buffers.
    for (std::size_t n = 0; n <= 40; ++n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i)
            text += static_cast<char>('a' + i % 26);
        const std::vector<char> a(text.begin(), text.end());
        std::vector<char> b = a;
        const std::string_view va(a.data(), n);
        EXPECT_TRUE(SameText(va, std::string_view(b.data(), n))) << n;
        for (std::size_t i = 0; i < n; ++i) {
            b[i] ^= 0x20;
            EXPECT_FALSE(SameText(va, std::string_view(b.data(), n))) << n << " at " << i;
            EXPECT_FALSE(SharedText(va) == SharedText(std::string_view(b.data(), n))) << n << " at " << i;
            b[i] ^= 0x20;
        }
        if (n > 0) {
            EXPECT_FALSE(SameText(va, va.substr(0, n - 1))) << n;
        }
    }
}
