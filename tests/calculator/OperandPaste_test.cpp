// Pasted operands are computed under their own record's conditions and keep them.
#include "calculator/OperandPaste.h"

#include "collection/ClipboardRecord.h"
#include "colour/ColorTables.h"
#include "specimen/Specimen.h"
#include "support/CountingSpecimen.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

TEST(OperandPaste, EachRecordIsComputedUnderItsOwnIlluminantAndViewingConditions)
{
    FillTables();
    auto paper = FlatSpecimen("paper", 3, 0.8);
    paper->IlluminantIndex = 2;  // D50
    paper->CIECAM02La = 200;
    paper->CIECAM02ccoef = 0.69;
    paper->CIECAM02Nc = 1;
    paper->CIECAM02F = 1;
    paper->observer = 1;
    auto film = FlatSpecimen("film", 4, 0.3);
    film->IlluminantIndex = 4;  // D65
    const std::string text = ClipboardRecord::WriteRecords({paper, film});

    std::vector<std::shared_ptr<Specimen>> operands;
    std::string message;
    ASSERT_TRUE(OperandPaste::ReadOperands(text, -1, IdentityMatrix(), 1.0, 0, operands, message)) << message;
    ASSERT_EQ(operands.size(), 2u);
    const Specimen& p = *operands[0];
    EXPECT_EQ(p.IlluminantIndex, 2);
    EXPECT_EQ(p.CIECAM02La, 200);
    EXPECT_EQ(p.observer, 1);
    EXPECT_TRUE(p.Data1nmAvailable);
    // A flat 80 % reflector has Y 80 and the chromaticity of the light: D50 under
    // the 10-degree observer, x 0.3478, y 0.3595 (CIE 15:2004, table T.3).
    EXPECT_NEAR(p.Yt, 80.0, 0.01);
    EXPECT_NEAR(p.Derived().xc, 0.3478, 0.0005);
    EXPECT_NEAR(p.Derived().yc, 0.3595, 0.0005);
    // Film under D65 with the 2-degree observer: x 0.3127, y 0.3290.
    EXPECT_NEAR(operands[1]->Derived().xc, 0.3127, 0.0005);
    EXPECT_NEAR(operands[1]->Derived().yc, 0.3290, 0.0005);
}

TEST(OperandPaste, ARecordOutsideTheStandardIlluminantsOrNoRecordIsRefused)
{
    FillTables();
    auto odd = FlatSpecimen("odd", 3, 0.5);
    odd->IlluminantIndex = 30;
    std::vector<std::shared_ptr<Specimen>> operands = {FlatSpecimen("kept", 3, 1)};
    std::string message;
    EXPECT_FALSE(OperandPaste::ReadOperands(ClipboardRecord::WriteRecords({FlatSpecimen("ok", 3, 0.5), odd}), -1,
                                            IdentityMatrix(), 1.0, 0, operands, message));
    EXPECT_NE(message.find("illuminant 30"), std::string::npos) << message;
    EXPECT_FALSE(OperandPaste::ReadOperands("no records here", -1, IdentityMatrix(), 1.0, 0, operands, message));
    ASSERT_EQ(operands.size(), 1u);
    EXPECT_EQ(operands[0]->Id1, "kept");
}
