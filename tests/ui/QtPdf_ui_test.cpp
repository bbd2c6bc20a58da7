// The PDF documents of the running application, written for real.
#include "support/Files.h"
#include "ui/QtPdf.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>


// Draws text, a frame and a picture over two pages, then reads the written file back to check its
// header and page count.
TEST(QtPdf, TwoPagesOfTextFramesAndAPictureMakeAPdfFile)
{
    QtPdfDocument pdf(612, 792);
    // The size stays 9 for the measures below; dividing the title's width by 9 and multiplying by
    // 14 gives its width at 14 points, accepted from 240 to 360.
    pdf.SetFont("Helvetica", 9, false);
    const double narrow = pdf.StringWidth("il");
    const double wide = pdf.StringWidth("WMWM");
    EXPECT_GT(wide, narrow);
    // Helvetica's widths at 9 points, give or take a substituted face.
    EXPECT_NEAR(pdf.StringWidth("ANSI/IES TM-30-20 Color Rendition Report") / 9 * 14, 300, 60);
    pdf.DrawString("Source:", 72, 79);
    pdf.DrawRect(450, 666, 117, 79, false);
    PdfPicture picture;
    picture.Width = 2;
    picture.Height = 2;
    picture.Pixels = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    pdf.DrawPicture(picture, 54, 115, 234, 108);
    pdf.NextPage();
    // One NextPage call makes two pages, as a new document already has its first.
    EXPECT_EQ(pdf.PageCount(), 2);
    pdf.DrawString("Page two", 72, 79);

    const TempFolder temp("qtpdf");
    const std::filesystem::path out = temp / "two pages.pdf";
    std::string message;
    ASSERT_TRUE(pdf.Output(out.string(), message)) << message;
    const std::string bytes = Slurp(out);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_EQ(PdfPageCount(bytes), 2u);
}

TEST(QtPdf, PicturesAreEncodedLosslesslyAtTheirOwnResolution)
{
    // A picture of many colours, as a graph with its texts is: the kind a
    // writer would otherwise store as JPEG.
    PdfPicture picture;
    picture.Width = 300;
    picture.Height = 200;
    // Pixels go in row by row. The sum stays below 24 million, so int holds it, and the mask keeps
    // the low 24 bits: x = 1, y = 0 gives 0xFF001EEF.
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
            picture.Pixels.push_back(0xFF000000u | static_cast<uint32_t>((x * 7919 + y * 104729) & 0xFFFFFF));
    QtPdfDocument pdf(612, 792);
    pdf.DrawPicture(picture, 54, 115, 100, 100);  // not its proportions

    const TempFolder temp("qtpdf");
    const std::filesystem::path out = temp / "lossless.pdf";
    std::string message;
    ASSERT_TRUE(pdf.Output(out.string(), message)) << message;
    const std::string bytes = Slurp(out);
    // DCTDecode is the name PDF gives its JPEG filter, so its absence shows that no picture was
    // stored that way.
    EXPECT_EQ(bytes.find("DCTDecode"), std::string::npos);
    // The stored size stays 300 by 200 although the picture is drawn into a 100 by 100 square.
    EXPECT_NE(bytes.find("/Width 300"), std::string::npos);
    EXPECT_NE(bytes.find("/Height 200"), std::string::npos);
}

TEST(QtPdf, APictureDrawnOnEveryPageIsStoredOnce)
{
    // The seed shifts every pixel, so seeds 1 and 2 differ from the first one on: 0xFF000001
    // against 0xFF000002. The cast makes the product unsigned, where overflow wraps by definition.
    auto pictureOf = [](uint32_t seed) {
        PdfPicture picture;
        picture.Width = 64;
        picture.Height = 32;
        for (int i = 0; i < picture.Width * picture.Height; ++i)
            picture.Pixels.push_back(0xFF000000u | ((static_cast<uint32_t>(i) * 2654435761u + seed) & 0xFFFFFF));
        return picture;
    };
    const PdfPicture graph = pictureOf(1), other = pictureOf(2);
    QtPdfDocument pdf(612, 792);
    for (int page = 0; page < 5; ++page) {
        // The first page is there already, so four calls make the five pages.
        if (page > 0)
            pdf.NextPage();
        // A picture equal to the one before, not the same object.
        const PdfPicture again = graph;
        pdf.DrawPicture(again, 72, 90, 396, 162);
    }
    // Drawn on the fifth page, still the current one. A second, different picture shows that
    // sharing depends on the content and does not merge all pictures.
    pdf.DrawPicture(other, 72, 300, 396, 162);

    const TempFolder temp("qtpdf");
    const std::filesystem::path out = temp / "once.pdf";
    std::string message;
    ASSERT_TRUE(pdf.Output(out.string(), message)) << message;
    const std::string bytes = Slurp(out);
    EXPECT_EQ(PdfPageCount(bytes), 5u);
    // Counts the image objects in the file. Six draws would give 6 if each stored its own copy,
    // and 1 if different pictures were taken for the same.
    std::size_t images = 0;
    for (std::size_t at = bytes.find("/Subtype /Image"); at != std::string::npos;
         at = bytes.find("/Subtype /Image", at + 1))
        ++images;
    EXPECT_EQ(images, 2u);  // the graph once, the other picture once
}
