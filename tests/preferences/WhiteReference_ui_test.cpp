// The Preferences window's "Open" button of the Photo Research white reference.
#include "support/TestApplication.h"
#include "settings/Preferences.h"
#include "collection/CollectionDocument.h"
#include "testing/RecordingPlatform.h"
#include "preferences/PRxxxWhiteReference.h"
#include "preferences/WinPreferences.h"
#include "specimen/Specimen.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class WhiteReferenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // rec only records messages and file requests and answers from a queue, so no dialog waits
        // for a user.
        setPlatform(&rec);
        application = std::make_unique<TestApplication>();
        application->SetStartUpValues();
        // A preferences file left by an earlier run could bring in a reference of its own.
        std::filesystem::remove(Preferences::Location());
    }
    void TearDown() override
    {
        // The window goes while the application and the platform still exist. The platform is
        // detached last, because rec dies with the fixture and must not stay registered.
        delete WinPreferences::Existing();
        application.reset();
        setPlatform(nullptr);
    }
    void WriteDocument(int64_t type, const std::string& id)
    {
        auto s = std::make_shared<Specimen>();
        s->Id1 = id;
        s->Type = type;
        s->DataStart = 380;
        s->DataEnd = 730;
        s->DataInc = 10;
        // Both ends count: (730 - 380) / 10 + 1 = 36.
        s->NumData = 36;
        for (std::size_t i = 0; i < 36; ++i)
            s->DataOriginal[i] = 0.9;
        std::string error;
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(SaveCollectionDocument(path, 50, {s}, {}, error)) << error;
    }
    // The lookup goes by object name and gives null when nothing matches, so the test checks both
    // widgets before using them.
    QLabel* Label(WinPreferences* w) { return w->Content()->findChild<QLabel*>("TxtPRxxxWhiteReference"); }
    QPushButton* Open(WinPreferences* w) { return w->Content()->findChild<QPushButton*>("BtnOpenPRxxxRef"); }

    RecordingPlatform rec;
    std::unique_ptr<TestApplication> application;
    TempFolder temp{"white_reference_ui"};
    std::string path = (temp / "white.vantorel").string();
};

TEST_F(WhiteReferenceTest, OpenLoadsTheFirstSpecimenAndTheLabelNamesIt)
{
    WinPreferences* w = WinPreferences::Instance();
    ASSERT_TRUE(Label(w) && Open(w));
    // Cancelled: nothing changes, nothing is said.
    Open(w)->click();
    EXPECT_TRUE(Label(w)->text().isEmpty());
    EXPECT_FALSE(application->PR_RefSpecDefined);
    EXPECT_TRUE(rec.Messages.empty());
    // The file was asked for even though no answer was queued, so the click did reach the handler.
    ASSERT_EQ(rec.FileRequests.size(), 1u);

    // In version 50, type 3 is the reflective one; the 4 used further down is refused.
    WriteDocument(3, "White tile 12");
    // The answer has to be queued before the click, since click runs the handler before it
    // returns.
    rec.FileAnswers.push_back(path);
    Open(w)->click();
    EXPECT_EQ(Label(w)->text(), "White tile 12");
    EXPECT_TRUE(application->PR_RefSpecDefined);
    EXPECT_NEAR(application->PR_RefSpecimen->Data1nm.Read()[100], 0.9, 1e-6);

    // A transmissive first specimen is refused; the label keeps the earlier name.
    WriteDocument(4, "Filter");
    rec.FileAnswers.push_back(path);
    Open(w)->click();
    EXPECT_EQ(rec.MessageTexts().back(), kWhiteReferenceNotReflective);
    EXPECT_EQ(Label(w)->text(), "White tile 12");
    // The refusal clears the flag but keeps the specimen, which is why the label can still show
    // its name.
    EXPECT_FALSE(application->PR_RefSpecDefined);
    EXPECT_EQ(application->PR_RefSpecimen->Id1, "White tile 12");
}

} // namespace
