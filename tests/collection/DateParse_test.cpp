/*
 * Runs typed dates through ParseDateISO8601 and checks both its verdict and the text it leaves in
 * the output argument, which is written on failure too.
 */
#include "collection/DateParse.h"

#include <gtest/gtest.h>

TEST(DateParse, TypedDatesAreCheckedAndNormalised)
{
    struct Case {
        const char* typed;
        bool ok;
        const char* output;
    };
    // Years from 1001 to 2999 pass, and a day is checked against 31 whatever the month. A zero
    // month or day shortens the date to the part before it. On a range error the output keeps the
    // parts accepted so far (month 13 leaves "2021", day 32 leaves "2021-03"); text with an
    // unreadable shape mostly comes back as typed.
    const Case cases[] = {
        {"2021-03-04", true, "2021-03-04"},
        {"2021-3-4", true, "2021-03-04"},
        {"20210304", true, "2021-03-04"},
        {"202103", true, "2021-03"},
        {"2021-3", true, "2021-03"},
        {"2021-03", true, "2021-03"},
        {"2021", true, "2021"},
        {"2021-00-15", true, "2021"},
        {"2021-02-31", true, "2021-02-31"},
        {"2021-03-00", true, "2021-03"},
        {"2021-13-01", false, "2021"},
        {"2021-03-32", false, "2021-03"},
        {"1000-01-01", false, "1000-01-01"},
        {"1001-01-01", true, "1001-01-01"},
        {"2999-12-31", true, "2999-12-31"},
        {"3000-01-01", false, "3000-01-01"},
        {"21-3-4", false, "21-3-4"},
        {"2021x03", false, "2021x03"},
        {"20213", false, "20213"},
        {"2021-", false, "2021-"},
        {"2021-03-04 10:15:00", true, "2021-03-04 10:15:00"},
        {"2021-03-04T10:15", true, "2021-03-04"},
        {"2021-3-4 10:15", false, "2021-03 10:15"},
        {"abc", false, "abc"},
        {"", false, ""},
        {"2021--3-04", false, "2021"},
        {"202113", false, "2021"},
        {"2021123", false, "2021123"},
        {"202103041", false, "202103041"},
        {"12345-1-1", false, "12345-1-1"},
        {"2021-1-1-9", true, "2021-01-01"},
        {"+021-03-04", false, "+021-03-04"},
        {"2021-03-04   x", true, "2021-03-04"},  // the second blank field is empty
        {"2021-03-04 \xC3\xA9t\xC3\xA9", true, "2021-03-04 \xC3\xA9t\xC3\xA9"},
        {"2021-03-0\xC3\xA9", false, "2021-03"},  // ten characters, eleven bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A marker no case expects, so a call that does not write its output fails, even for empty
        // input.
        std::string out = "unchanged";
        EXPECT_EQ(ParseDateISO8601(c.typed, out), c.ok);
        EXPECT_EQ(out, c.output);
    }
}
