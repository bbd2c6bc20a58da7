#include "formats/CollectionExport.h"

#include "collection/CollectionSession.h"
#include "common/FailureText.h"
#include "formats/ChartFileExports.h"
#include "formats/SpectrumTextExport.h"
#include "formats/TextExport.h"
#include "formats/Vantorel3Text.h"
#include "formats/Vantorel5Export.h"
#include "specimen/Specimen.h"

#include <exception>

namespace {

CollectionExport Refused(std::string message)
{
    CollectionExport out;
    out.Message = std::move(message);
    return out;
}

CollectionExport Built(bool ok, std::string text, std::string message, std::string extension = ".txt")
{
    CollectionExport out;
    out.Ok = ok;
    if (ok)
        out.Text = std::move(text);
    else
        out.Message = std::move(message);
    out.Extension = std::move(extension);
    return out;
}

ExportHeaderInfo HeaderInfoOf(const CollectionSession& session, const CollectionExportRequest& request)
{
    ExportHeaderInfo info;
    info.Description = session.Description();
    info.observerindex = session.Conditions().observerindex;
    info.illuminantindex = session.Conditions().illuminantindex;
    info.Today = request.Today;
    return info;
}

// A new window's reference slot holds an empty specimen: no reference yet.
const Specimen* Reference(const CollectionSession& session)
{
    const auto& ref = session.Conditions().RelSpec;
    return ref && ref->NumData > 0 ? ref.get() : nullptr;
}

} // namespace

CollectionExport BuildCollectionExport(const CollectionSession& session, const CollectionExportRequest& request)
{
    const CollectionModel& model = session.Model();
    const ExportKind kind = request.Kind;
    const bool textExchange = kind == ExportKind::Vantorel5 || kind == ExportKind::Vantorel3;
    if ((textExchange || kind == ExportKind::InCamera) && session.RowCount() <= 0)
        return {};  // an empty collection exports nothing and says nothing

    if (textExchange) {
        std::vector<int64_t> indices;
        for (int64_t row : request.Rows)
            indices.push_back(model.SpecIndex(row));
        std::string text, message;
        try {
            if (kind == ExportKind::Vantorel5) {
                const bool ok =
                    Vantorel5::ExportText(session.Specimens(), indices, request.Conditions, request.Text, text, message);
                return Built(ok, std::move(text), std::move(message));
            }
            if (indices.empty())
                return Refused(kNothingSelected);
            const std::vector<int64_t> rows = Vantorel3::ExportableRows(session.Specimens(), indices);
            if (rows.empty())
                return Refused(kNoExportableType);
            std::string leftOut;
            if (Vantorel3::SampledRows(session.Specimens(), rows, leftOut).empty())
                return Refused(leftOut);
            CollectionExport out =
                Built(true, Vantorel3::ExportText(session.Specimens(), rows, request.Conditions, request.Text), {});
            out.AfterWrite = std::move(leftOut);
            return out;
        } catch (const std::exception& e) {
            return Refused(std::string(kUnableToOpenExportFile) + "\n" + FailureReason(e));
        }
    }

    std::vector<const Specimen*> chosen;
    for (int64_t row : request.Rows) {
        const Specimen* s = model.RowSpecimen(row);
        if (!s)
            return Refused(kUnableToOpenExportFile);
        chosen.push_back(s);
    }
    std::string text, message;
    switch (kind) {
    case ExportKind::CGATS17: {
        const bool ok = BuildCGATS17Text(chosen, request.Cgats, HeaderInfoOf(session, request), text, message);
        return Built(ok, std::move(text), std::move(message));
    }
    case ExportKind::XRiteCGATS: {
        const bool ok =
            BuildXRiteCGATSText(chosen, request.XRite, HeaderInfoOf(session, request), Reference(session), text, message);
        return Built(ok, std::move(text), std::move(message));
    }
    case ExportKind::DataOnly: {
        const bool ok = BuildDataOnlyText(chosen, session.RowCount(), text, message);
        return Built(ok, std::move(text), std::move(message));
    }
    case ExportKind::SpreadsheetH: {
        const bool ok = BuildSpreadsheetHText(chosen, request.Separator, text, message);
        CollectionExport out = Built(ok, std::move(text), message, request.Separator == "," ? ".csv" : ".tsv");
        // A specimen sampled otherwise ends the file before it, as it says.
        if (ok)
            out.AfterWrite = std::move(message);
        return out;
    }
    case ExportKind::MeasureTool: {
        const bool ok =
            BuildMeasureToolText(chosen, request.Relative, Reference(session), request.TodayShort, text, message);
        return Built(ok, std::move(text), std::move(message));
    }
    case ExportKind::InCamera:
        // The first emissive-light specimen among the rows.
        for (const Specimen* s : chosen)
            if (s->Type == SpectrumType::Light)
                return Built(true, BuildInCameraText(*s), {});
        return Refused(kInCameraNoSelectedLight);
    default:
        return {};
    }
}
