// The shown part of a stored text: whole when ordinary, its first characters
// when longer than a screen can show, never a character cut in two.
#include "common/ShownText.h"

#include <gtest/gtest.h>

#include <string>

TEST(ShownText, AnOrdinaryTextIsShownWholeAndALongOneToItsFirstCharacters)
{
    const std::string e = "\xC3\xA9";  // one character, two bytes
    std::string many;
    for (std::size_t i = 0; i < ShownChars + 1; ++i)
        many += e;
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"", ""},
        {"Tile 1", "Tile 1"},
        {std::string(ShownChars, 'a'), std::string(ShownChars, 'a')},
        {std::string(ShownChars + 1, 'a'), std::string(ShownChars, 'a')},
        {many, many.substr(0, 2 * ShownChars)},
        {"x" + many, "x" + many.substr(0, 2 * (ShownChars - 1))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(ShownPart(c.text)), c.shown) << c.text.size();
}
