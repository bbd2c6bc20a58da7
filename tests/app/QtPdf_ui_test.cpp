// The PDF documents of the running application, written for real.
#include "app/QtPdf.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(QtPdf, TwoPagesOfTextFramesAndAPictureMakeAPdfFile)
{
    QtPdfDocument pdf(612, 792);
    pdf.SetFont("Helvetica", 9, false);
    // Both widths are measured in the font set just above, so SetFont has to come first.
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
    // One value for each of the 2 x 2 = 4 pixels; a change of Width or Height needs a matching
    // count here.
    picture.Pixels = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    pdf.DrawPicture(picture, 54, 115, 234, 108);
    pdf.NextPage();
    // The document starts with a page already open, so one NextPage makes two.
    EXPECT_EQ(pdf.PageCount(), 2);
    pdf.DrawString("Page two", 72, 79);

    const std::filesystem::path out = std::filesystem::temp_directory_path() / "h29_qtpdf.pdf";
    // A file left by an earlier run must not be what the checks below read.
    std::filesystem::remove(out);
    std::string message;
    ASSERT_TRUE(pdf.Output(out.string(), message)) << message;
    const std::string bytes = Slurp(out);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_EQ(PdfPageCount(bytes), 2u);
    std::filesystem::remove(out);
}
