// Another program's text held as it comes: each size counted before its
// bytes are held, a text that cannot be held let go whole, Latin-1 held as
// UTF-8, and a text cut at its first record.
#include "specimen/PasteMemory.h"
#include "specimen/SpecimenMemory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class IncomingTextTest : public ::testing::Test {
protected:
    void TearDown() override { SpecimenMemory::SetAvailableBytesForTesting(0); }
};

TEST_F(IncomingTextTest, ATextToldBeforeItComesIsHeldInTheRoomMadeForIt)
{
    SpecimenMemory::IncomingText text;
    ASSERT_TRUE(text.Expect(3000));
    const char* room = text.Text().data();
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(text.Append(std::string(100, static_cast<char>('a' + i % 26))));
    EXPECT_EQ(text.Text().size(), 3000u);
    EXPECT_EQ(text.Text().data(), room) << "grown and copied inside the room it was told";
    EXPECT_EQ(text.Text().substr(2900, 3), "ddd");
}

TEST_F(IncomingTextTest, WhatCannotBeHeldIsRefusedBeforeItIsHeldAndTheRestLetGo)
{
    SpecimenMemory::SetAvailableBytesForTesting(1000000);
    // Told too much at once.
    SpecimenMemory::IncomingText told;
    EXPECT_FALSE(told.Expect(1000001));
    EXPECT_TRUE(told.Refused());
    EXPECT_FALSE(told.Append("more"));
    EXPECT_TRUE(told.Text().empty());

    // Piece after piece, told nothing: the piece past the room is refused
    // and what came before is let go.
    SpecimenMemory::IncomingText pieces;
    const std::string piece(300000, 'x');
    ASSERT_TRUE(pieces.Append(piece));
    ASSERT_TRUE(pieces.Append(piece));
    ASSERT_TRUE(pieces.Append(piece));
    EXPECT_FALSE(pieces.Append(piece));
    EXPECT_TRUE(pieces.Refused());
    EXPECT_TRUE(pieces.Text().empty());
}

TEST_F(IncomingTextTest, ATextOfNoToldSizeKeepsEveryByteAsItsRoomGrows)
{
    // Pieces of many sizes across many growths of the room, each one past
    // the last (the room may move; what it holds goes with it).
    SpecimenMemory::IncomingText text;
    std::string expected;
    for (std::size_t i = 0; expected.size() < 40'000'000; ++i) {
        const std::string piece((i * 7919) % 300'000 + 1, static_cast<char>('a' + i % 26));
        ASSERT_TRUE(text.Append(piece));
        expected += piece;
    }
    EXPECT_TRUE(text.Text() == expected);
    text.Clear();
    EXPECT_TRUE(text.Text().empty());
    // Let go, it takes a new text.
    ASSERT_TRUE(text.Append("again"));
    EXPECT_EQ(text.Text(), "again");
}

TEST_F(IncomingTextTest, Latin1IsHeldAsUtf8AndCountedSo)
{
    SpecimenMemory::IncomingText text;
    ASSERT_TRUE(text.AppendLatin1("Gr\xFCn \xB0"));
    ASSERT_TRUE(text.Append(" \xC3\xA9"));
    EXPECT_EQ(text.Text(), "Gr\xC3\xBCn \xC2\xB0 \xC3\xA9");

    // Twice the bytes where every one is above 127.
    SpecimenMemory::SetAvailableBytesForTesting(1000);
    SpecimenMemory::IncomingText high;
    EXPECT_FALSE(high.AppendLatin1(std::string(600, '\xE9')));
    EXPECT_TRUE(high.Refused());
}

// A text handed on as it comes holds nothing itself, and what its reader
// wants no more of is not read: the rest of a transfer is passed over.
TEST_F(IncomingTextTest, ATextHandedOnAsItComesHoldsNothingAndStopsWhereItsReaderDoes)
{
    SpecimenMemory::SetAvailableBytesForTesting(1000);
    std::string got;
    SpecimenMemory::IncomingText text([&](std::string_view piece) {
        got.append(piece);
        return got.size() < 6;
    });
    ASSERT_TRUE(text.Expect(1 << 30));  // no room is made for what is handed on
    ASSERT_TRUE(text.AppendLatin1("Gr\xFC"));
    ASSERT_TRUE(text.Append("n <b>"));
    EXPECT_TRUE(text.Stopped());
    EXPECT_TRUE(text.Complete());
    ASSERT_TRUE(text.Append("never read"));
    EXPECT_EQ(got, "Gr\xC3\xBCn <b>");
    EXPECT_TRUE(text.Received());
    EXPECT_TRUE(text.Text().empty());
    EXPECT_FALSE(text.Refused());
}

TEST_F(IncomingTextTest, ATextCutAtItsFirstRecordHoldsThatRecordOnly)
{
    SpecimenMemory::SetAvailableBytesForTesting(1000);
    SpecimenMemory::IncomingText text('\f');
    // The size told is the whole text's, of which only the first record is kept.
    EXPECT_TRUE(text.Expect(500000000));
    ASSERT_TRUE(text.Append("first "));
    EXPECT_FALSE(text.Complete());
    ASSERT_TRUE(text.Append("record\fsecond\f"));
    EXPECT_TRUE(text.Complete());
    EXPECT_TRUE(text.Append(std::string(100000, 'x')));
    EXPECT_EQ(text.Text(), "first record\f");
}

} // namespace
