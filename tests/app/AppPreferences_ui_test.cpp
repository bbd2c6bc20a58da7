/*
 * Checks that App loads and saves its preferences through a file on disk, with a RecordingPlatform
 * collecting the messages a user would see. A test writes tab-separated lines to
 * Preferences::Location(), or lets one App save them, then calls Open_Preferences and compares the
 * App's fields and rec.Messages. Every App here gets SetStartUpValues before it reads the file.
 */
#include "app/App.h"
#include "settings/Preferences.h"
#include "testing/RecordingPlatform.h"
#include "support/Files.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class AppPreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setPlatform(&rec);
        application = std::make_unique<App>();
        application->SetStartUpValues();
        // Unequal sides, so that a width and height swapped in loading would fail the size checks.
        QImage logo(24, 12, QImage::Format_RGB32);
        logo.fill(Qt::red);
        ASSERT_TRUE(logo.save(QString::fromStdString(LogoPath().string()), "PNG"));
    }
    void TearDown() override
    {
        // The App goes first, while rec is still the platform its destructor would find.
        application.reset();
        setPlatform(nullptr);
    }
    fs::path LogoPath() { return fs::path(rec.ApplicationDataFolder()) / "logo.png"; }
    void PutPreferences(const std::string& text)
    {
        Put(Preferences::Location(), text);
    }

    RecordingPlatform rec;
    std::unique_ptr<App> application;
};

} // namespace

TEST_F(AppPreferencesTest, StartUpLoadsTheLogoPictureOnlyWhenTheLogoIsInUse)
{
    PutPreferences("REPORT_USE_LOGO_IMAGE\t\"TRUE\"\nREPORT_LOGO_FILE\t\"" + LogoPath().string() + "\"\n");
    application->Open_Preferences();
    ASSERT_TRUE(application->PDFReportLogo);
    EXPECT_EQ(application->PDFReportLogo->width(), 24);
    EXPECT_EQ(application->PDFReportLogo->height(), 12);

    // A fresh App: the first one already holds a picture, which could not show that nothing was
    // loaded.
    App off;
    off.SetStartUpValues();
    PutPreferences("REPORT_USE_LOGO_IMAGE\t\"FALSE\"\nREPORT_LOGO_FILE\t\"" + LogoPath().string() + "\"\n");
    off.Open_Preferences();
    EXPECT_EQ(off.PDFReportLogoFile, LogoPath());
    EXPECT_FALSE(off.PDFReportLogo);
}

TEST_F(AppPreferencesTest, AMissingOrUnreadableLogoCostsOnlyThePicture)
{
    const fs::path notAPicture = fs::path(rec.ApplicationDataFolder()) / "notes.png";
    Put(notAPicture, "not a picture");
    // One path has no file, the other a file that is no image. The tolerance line follows the
    // logo's, so 0.25 shows that reading went on past the bad logo.
    for (const fs::path& logo : {fs::path(rec.ApplicationDataFolder()) / "gone.png", notAPicture}) {
        PutPreferences("REPORT_USE_LOGO_IMAGE\t\"TRUE\"\nREPORT_LOGO_FILE\t\"" + logo.string() +
                       "\"\nSEARCH_TOLERANCE\t2.5E-1\n");
        application->Open_Preferences();
        EXPECT_FALSE(application->PDFReportLogo) << logo;
        EXPECT_EQ(application->PDFReportLogoFile, logo);
        EXPECT_EQ(application->SearchTolerance, 0.25);
    }
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(AppPreferencesTest, SavingWritesTheApplicationsSettings)
{
    application->CollIlluminant = 2;
    application->Save_Preferences();
    // A second App has only the file to take the 2 from.
    App next;
    next.SetStartUpValues();
    next.Open_Preferences();
    EXPECT_EQ(next.CollIlluminant, 2);
}

TEST_F(AppPreferencesTest, TheApplicationSaysABadReferenceAndAFailedSave)
{
    PutPreferences("PRxxx_REF_INC\t0\nPRxxx_REF_NPTS\t2\nPRxxx_REF_DEC\t1\t2\n");
    application->Open_Preferences();
    EXPECT_FALSE(application->PR_RefSpecDefined);
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{Preferences::kBadReferenceMessage});

    // MessageTexts is compared whole, so the reference's message must go before the save adds its
    // own.
    rec.Messages.clear();
    rec.FoldersUnavailable = true;  // nowhere to write the file
    application->Save_Preferences();
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{"** Error ** Unable to save the preferences file."});
}
