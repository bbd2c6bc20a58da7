// File > Create Report...: the PDF specimen report of the selected rows.
#include "collection/WinCollection.h"

#include "settings/AppDisplayItems.h"
#include "settings/AppReportDefaults.h"
#include "common/FailureText.h"
#include "common/Platform.h"
#include "graph/Graph2D.h"
#include "graph/GraphPicture.h"
#include "reports/ReportText.h"
#include "reports/SpecimenReport.h"
#include "specimen/Specimen.h"
#include "ui/QtPdf.h"
#include "ui/WinProgress.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>

#include <optional>
#include <stdexcept>

namespace {

// Builds one PDF from the selected rows, a call of AddSpecimen for each, all sharing a single
// picture of the spectrum graph. The selection and its memory need are checked before a path is
// asked for, and the document is written out only once every specimen has been added. Failures are
// gathered as text inside the progress scope and shown after it has closed.
constexpr double kInchesPerMetre = 1 / 0.0254;
// The graph's picture at two pixels per point of its place on the page:
// sharp on paper, and a hundred pages stay quick to make.
constexpr int kGraphPixels = 2 * 396;

// Turns dots per metre into dots per inch: 11811 dots per metre divided by 39.37 gives about 300.
// Without a usable picture the report simply has no logo.
std::optional<ReportLogo> Logo(const ReportDefaults& st)
{
    if (!st.PDFReportUseLogo || !st.PDFReportLogo || st.PDFReportLogo->isNull())
        return std::nullopt;
    const QImage& image = *st.PDFReportLogo;
    ReportLogo logo;
    logo.Picture = ToPdfPicture(image);
    logo.HorizontalResolution = image.dotsPerMeterX() / kInchesPerMetre;
    logo.VerticalResolution = image.dotsPerMeterY() / kInchesPerMetre;
    return logo;
}

} // namespace

void WinCollection::CreateSpecimenReportPDF()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty() || !CollectionMemory::ReportFits(rows.size())) {
        platform().MsgBox(rows.empty() ? kNoSpecimenForReport : kReportMemoryMessage);
        return;
    }
    const std::string path = platform().SaveFileDialog(std::string(), WindowName(this).toStdString() + ".pdf",
                                                       {FileType{"PDF", {".pdf"}}});
    if (path.empty())
        return;

    const std::optional<ReportLogo> logo = Logo(AppReportDefaults());
    SpecimenReportSettings settings;
    settings.View = ViewSettings();
    // The settings only point at the logo, so the local optional must outlive the report made from
    // them.
    settings.Logo = logo ? &*logo : nullptr;
    settings.Version = QCoreApplication::applicationVersion().toStdString();

    const int count = static_cast<int>(rows.size());
    std::string failure;
    {
        // Steps are counted from 0 before each specimen is added, so three specimens step through
        // 0, 1 and 2 and the last one meets the maximum of 2.
        ProgressShown progress(QStringLiteral("Creating report for %1 specimens.").arg(count), count - 1);
        std::unique_ptr<PdfDocument> pdf = platform().NewPdfDocument(kLetterWidth, kLetterHeight);
        try {
            SpecimenReport report(*pdf, AppDisplayItems(), settings);
            // The window's spectrum graph as it stands, showing the selected
            // specimens: every page carries the same graph.
            FinishRefresh();
            const PdfPicture graph = GraphPicture(SpectrumGraph, kGraphPixels);
            int written = 0;
            for (int row : rows) {
                WinProgress::Instance()->TxtMessage->setText(QString::number(count));
                progress.Step(written);
                const int64_t index = RowSpecIndex(row);
                // The exception leaves the loop for the handler below, which sets the failure text
                // and so keeps Output from running: no partial report is written. The message
                // counts rows from 1.
                if (!Collection().At(index))
                    throw std::runtime_error("row " + std::to_string(row + 1) + " names no specimen");
                report.AddSpecimen(*Collection().At(index), graph);
                ++written;
            }
        } catch (const std::exception& e) {
            failure = std::string(kUnableToCreateReport) + "\n" + FailureReason(e);
        }
        std::string message;
        try {
            // Output can fail by returning false with a message or by throwing; both end in the
            // same failure text.
            if (failure.empty() && !pdf->Output(path, message))
                failure = std::string(kUnableToWriteReport) + "\n" + message;
        } catch (const std::exception& e) {
            failure = std::string(kUnableToWriteReport) + "\n" + FailureReason(e);
        }
    }
    if (!failure.empty())
        platform().MsgBox(failure);
    else
        platform().FileUsed(path);
}
