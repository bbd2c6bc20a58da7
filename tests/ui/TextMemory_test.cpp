// What a text control is counted to hold for a pasted text, before any
// window: the units of UTF-8 text as UTF-16 counts them, and counts that stop
// at the largest instead of wrapping round.
#include "ui/TextMemory.h"
#include "support/SmallMachine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(TextMemory, UnitsAreThoseOfUtf16)
{
    const struct {
        const char* Name;
        std::string Text;
        uint64_t Units;
    } cases[] = {
        {"empty", "", 0},
        {"ASCII with CR LF", "ab\r\ncd", 6},
        {"two-byte é", "\xC3\xA9", 1},
        {"three-byte …", "\xE2\x80\xA6", 1},
        {"four-byte emoji, a surrogate pair", "\xF0\x9F\x98\x80", 2},
        {"a cut sequence counts its lead byte", "a\xE2\x80", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextMemory::UnitsOf(c.Text), c.Units) << c.Name;
}

TEST(TextMemory, ATextIsCountedByWhatIsPastedAndWhatIsLaidOutAndNeverWrapsRound)
{
    const TextMemory::Cost cost{5, 24};
    // 50 MB pasted into an area that lays out its first million characters.
    EXPECT_EQ(TextMemory::HeldBytes(50000000, 1000000, cost), 50000000ull * 5 + 1000000ull * 24);
    // An area that cannot lay out so much at all.
    EXPECT_EQ(TextMemory::HeldBytes(10, SIZE_MAX, cost), UINT64_MAX);
    EXPECT_EQ(TextMemory::HeldBytes(UINT64_MAX / 2, 0, cost), UINT64_MAX);
}

TEST(TextMemory, AnHtmlOfferIsCountedByItsBytesAndItsElements)
{
    const struct {
        const char* Html;
        uint64_t Bytes, Elements;
    } cases[] = {
        {"", 0, 0},
        {"plain", 5, 0},
        {"<p>a</p>", 8, 1},
        {"<table><tr><td>1</td><TD>2</TD></tr></table>", 44, 4},
        {"a < b, <!-- note --></p>", 24, 0},
        {"<", 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextMemory::HtmlBytes(c.Html), c.Bytes * TextMemory::kHtmlPerByte + c.Elements * TextMemory::kHtmlPerElement)
            << c.Html;
}

// An offer counted as it comes, cut at every place, counts as the whole.
TEST(TextMemory, AnHtmlOfferInPiecesIsCountedAsWhole)
{
    const std::string html = "<p>a<b>b</b></p><<i>i</i>x<";
    for (std::size_t cut = 0; cut <= html.size(); ++cut)
        for (std::size_t second = cut; second <= html.size(); ++second) {
            TextMemory::HtmlCount count;
            count.Add(std::string_view(html).substr(0, cut));
            count.Add(std::string_view(html).substr(cut, second - cut));
            count.Add(std::string_view(html).substr(second));
            EXPECT_EQ(count.Bytes(), TextMemory::HtmlBytes(html)) << cut << " " << second;
        }
    EXPECT_EQ(TextMemory::HtmlBytes(html), html.size() * TextMemory::kHtmlPerByte + 3 * TextMemory::kHtmlPerElement);
}

TEST(TextMemory, WhatFitsIsWhatTheGuardHasLeft)
{
    SmallMachine small(1000);
    EXPECT_TRUE(TextMemory::Fits(1000));
    EXPECT_FALSE(TextMemory::Fits(1001));
    EXPECT_FALSE(TextMemory::Fits(TextMemory::HeldBytes(40, 40, TextMemory::kTextArea)));
}

} // namespace
