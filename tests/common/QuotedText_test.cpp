#include "common/QuotedText.h"

#include <gtest/gtest.h>

TEST(QuotedText, LineBreaksAndQuotesNeverBreakTheLineOrTheValue)
{
    struct Case {
        const char* text;
        QuotedTabs tabs;
        const char* quoted;
    } const cases[] = {
        {"", QuotedTabs::Blank, "\"\""},
        {"a\tb\rc\nd", QuotedTabs::Blank, "\"a b c d\""},
        {"say \"hi\"", QuotedTabs::Blank, "\"say 'hi'\""},
        // The preferences file reads all between the quotes, so a TAB in a path survives.
        {"/tmp/a\tb\r\n.png", QuotedTabs::Keep, "\"/tmp/a\tb  .png\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Quoted(c.text, c.tabs), c.quoted) << c.text;
    EXPECT_EQ(CleanText("a\tb\r\n\"c\""), "a b  \"c\"");
}
