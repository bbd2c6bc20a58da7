// The shared text a specimen's fields hold: copies share one object, every
// change gives a text of its own, and copies made and dropped on several
// threads at once leave the text whole.
#include "common/SharedText.h"

#include <gtest/gtest.h>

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

// Of a document read, a text equal to its field's last is that very text.
TEST(SharedText, ARunSharesATextWithItsFieldsLast)
{
    TextRun run;
    SharedText a, b, c, d;
    run.Assign(0, "Gloss", a);
    run.Assign(1, "Gloss", b);
    run.Assign(0, "Gloss", c);
    run.Assign(0, "Matt", d);
    EXPECT_TRUE(c.SharesWith(a));
    EXPECT_FALSE(b.SharesWith(a));
    EXPECT_EQ(d, "Matt");
    EXPECT_EQ(a, "Gloss");
}
