#include "testing/RecordingPdf.h"
#include "reports/ReportText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ReportText, ANoteEndsALineOnlyOnceTheLineIsWiderThanItsRoom)
{
    struct Case {
        const char* note;
        double room;
        std::vector<std::string> lines;
    };
    // 4.5 points a byte at 9 points.
    const Case cases[] = {
        {"", 20, {" "}},
        {"aaa bbb ccc", 20, {"aaa bbb ", "ccc "}},   // "aaa " is 18 wide: "bbb " still joins it
        {"aaa bbb ccc", 36, {"aaa bbb ccc "}},       // 36 is not wider than 36
        {"a  b", 20, {"a  b "}},                     // the empty word keeps both blanks
        {"unbrokenwordfarwiderthanitsroom x", 20, {"unbrokenwordfarwiderthanitsroom ", "x "}},
        {"one\ntwo\tthree\r\nfour", 200, {"one two three  four "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        auto record = std::make_shared<PdfRecord>();
        RecordingPdfDocument pdf(kLetterWidth, kLetterHeight, record);
        pdf.SetFont("Helvetica", 9, false);
        EXPECT_EQ(WrapNote(pdf, c.note, c.room), c.lines);
    }
}
