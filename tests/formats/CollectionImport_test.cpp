// File > Import's core: the file read once, its kind told from its text, and
// one result whatever the importer.
#include "formats/CollectionImport.h"

#include "collection/CollectionModel.h"
#include "specimen/Specimen.h"
#include "support/Files.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

#include <string>

TEST(CollectionImport, EveryKindGivesOneResultAndTheRefusalsSayWhy)
{
    FillTables();
    CollectionConditions c;
    CollectionModel::PutIlluminantInForce(c);
    struct Case {
        std::string text;
        bool refused;
        std::string message;
    } const cases[] = {
        {"Vantorel 2.0\nwhatever\n", true, kOldTextFormat},
        {"nothing known here\n", true, kUnknownImportFormat},
        // A recognised file without specimens reaches its importer, which says why.
        {"CGATS.17\n", false, ""},
    };
    for (const Case& k : cases) {
        const CollectionImport r = ImportCollectionText(k.text, c);
        EXPECT_EQ(r.Refused, k.refused) << k.text;
        if (k.message.empty())
            EXPECT_FALSE(r.Message.empty()) << k.text;
        else
            EXPECT_EQ(r.Message, k.message) << k.text;
        EXPECT_TRUE(r.Specimens.empty());
    }
    const CollectionImport unreadable = ImportCollectionFile("/nonexistent/file.txt", c);
    EXPECT_TRUE(unreadable.Refused);
    EXPECT_FALSE(unreadable.Message.empty());
}

TEST(CollectionImport, AFileIsReadOnceAndItsKindsImporterGivesTheRows)
{
    FillTables();
    CollectionConditions c;
    c.illuminantindex = 4;
    CollectionModel::PutIlluminantInForce(c);
    const std::string path = (TestDataDir() / "imports" / "vantorel5_two_runs.txt").string();
    const CollectionImport r = ImportCollectionFile(path, c);
    EXPECT_FALSE(r.Refused);
    EXPECT_EQ(r.Kind, ImportKind::Vantorel5);
    EXPECT_FALSE(r.Specimens.empty());
    EXPECT_TRUE(r.DescriptionRead);
    EXPECT_EQ(r.Description, "Two runs");
    EXPECT_EQ(r.IlluminantIndex, 2);  // the file's D50
    // Told to, the CGATS.17 importer reads it whatever its first line says.
    const CollectionImport forced = ImportCollectionFileAs(path, ImportKind::CGATS17, c);
    EXPECT_EQ(forced.Kind, ImportKind::CGATS17);
    EXPECT_FALSE(forced.Refused);
}
