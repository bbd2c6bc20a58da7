// The drag text of collection list rows: decimal indices joined by TABs.
#include "collection/DragRowText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(DragRowText, TakesOnlyDecimalIndicesJoinedByTabs)
{
    struct Case {
        std::string text;
        bool ok;
        std::vector<int64_t> indices;
    };
    // Every 18-digit number fits an int64_t, whose maximum has 19 digits, so the length limit
    // rules out overflow by itself; 1234567890123456789 would still fit and is refused all the
    // same.
    const std::vector<Case> cases = {
        {"3\t0", true, {3, 0}},
        {"0", true, {0}},
        {"123456789012345678", true, {123456789012345678}},
        {"1234567890123456789", false, {}},  // more than 18 digits
        {"", false, {}},
        {"2\t", false, {}},
        {"\t2", false, {}},
        {"-1", false, {}},
        {" 1", false, {}},
        {"1.5", false, {}},
        {"hello", false, {}},
        {"1\tx", false, {}},
    };
    for (const Case& c : cases) {
        // The leftover 99 shows that parsing replaces the vector's old content and empties it on
        // refusal.
        std::vector<int64_t> indices = {99};
        EXPECT_EQ(ParseDragRowText(c.text, indices), c.ok) << c.text;
        EXPECT_EQ(indices, c.indices) << c.text;
    }
}
