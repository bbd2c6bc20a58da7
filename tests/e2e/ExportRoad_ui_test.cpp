// File > Export... as a user meets it: the dialog writes a CGATS.17 file that
// File > Import reads back as the same reflective specimens.
#include "Road.h"

#include "app/WinTools.h"
#include "collection/WinExport.h"
#include "specimen/Specimen.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace {

class ExportRoadTest : public RoadTest {};

// Values from 400 to 700 nm every 10 nm, with more decimals than the file keeps.
std::vector<QString> Values(double offset)
{
    std::vector<QString> out;
    // The 31 values match the range typed with them: (700 - 400) / 10 + 1. The largest stays below
    // 1, at about 0.751 for the offset 0.1111111111.
    for (int k = 0; k <= 30; ++k)
        out.push_back(QString::number(offset + 0.0213457891 * k, 'f', 10));
    return out;
}

} // namespace

TEST_F(ExportRoadTest, ACGATS17ExportImportsBackWithTheSameIdsAndSpectra)
{
    WinCollection* w = FileNew(WinTools::Existing());
    ASSERT_NE(w, nullptr);
    TypeSpectrum(*w, "Patch 1", "Reflective", 400, 700, 10, Values(0.1111111111));
    TypeSpectrum(*w, "Patch 2", "Reflective", 400, 700, 10, Values(0.0507070707));
    ASSERT_EQ(RowIds(*w), (std::vector<std::string>{"Patch 1", "Patch 2"}));
    // Drops whatever typing the spectra recorded, so a message found later belongs to the export.
    rec.Messages.clear();

    ASSERT_TRUE(Choose(w, "File", "Export..."));
    WinExport* d = WinExport::Existing();
    ASSERT_TRUE(d && d->isVisible());
    d->PopFileFormat->setCurrentIndex(d->PopFileFormat->findText("CGATS.17 ASCII"));
    const std::string file = TestFile("chart.txt");
    // The file name is queued before the click, since the export asks for it while the click is
    // being handled.
    rec.FileAnswers.push_back(file);
    QTest::mouseClick(d->BtnExport, Qt::LeftButton);
    // The dialog is deleted through a posted event, which must be delivered before it can be seen
    // as gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WinExport::Existing(), nullptr);
    // The text after << is evaluated only when the check fails, so front() isn't called on an
    // empty list.
    EXPECT_TRUE(rec.Messages.empty()) << rec.Messages.front().Text;

    rec.FileAnswers.push_back(file);
    ASSERT_TRUE(Choose(WinTools::Existing(), "File", "Import", "File..."));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::vector<WinCollection*> windows = CollectionWindows();
    ASSERT_EQ(windows.size(), 2u);
    // The imported window is expected first in the list, and the next check makes sure it isn't
    // the source.
    WinCollection* imported = windows.front();
    ASSERT_NE(imported, w);
    ASSERT_EQ(RowIds(*imported), RowIds(*w));
    for (std::size_t k = 0; k < 2; ++k) {
        const Specimen& a = *w->Collection().spec[k];
        const Specimen& b = *imported->Collection().spec[k];
        SCOPED_TRACE(a.Id1);
        EXPECT_EQ(b.Id1, a.Id1);
        EXPECT_EQ(b.Type, 3);
        // Start, step and count must agree before the samples are compared by index, or the loop
        // could read past the imported data.
        ASSERT_EQ(b.DataStart, a.DataStart);
        ASSERT_EQ(b.DataInc, a.DataInc);
        ASSERT_EQ(b.NumData, a.NumData);
        // The tolerance is half a unit of the sixth decimal, plus a little for floating point:
        // 0.1111111111 kept as 0.111111 is off by about 1.1e-7.
        for (int64_t i = 0; i < a.NumData; ++i)
            EXPECT_NEAR(b.DataOriginal[static_cast<std::size_t>(i)], a.DataOriginal[static_cast<std::size_t>(i)],
                        0.5e-6 + 1e-12)
                << "at sample " << i;
    }
}
