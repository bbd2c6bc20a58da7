/*
 * Turns an export request into a refusal, a finished text or a writer to be run later. Planning
 * collects the specimens of the requested rows, runs the checks of the chosen format and, for the
 * larger formats, captures what the writer needs in a closure. That closure is then run either
 * into a string or while the file is being saved. Texts that are already finished skip the second
 * step and are saved as they stand.
 */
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

// Ok stays false and Write stays unset. An empty message is allowed and makes the refusal a silent
// one, as for a MeasureTool export with no reflective specimen.
CollectionExport Refused(std::string message)
{
    CollectionExport out;
    out.Message = std::move(message);
    return out;
}

// Keeps the text on success and the message on failure. A message that accompanies a success is
// dropped here, so the caller must put it in AfterWrite itself.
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

// An export whose text `write` makes once the file is chosen.
CollectionExport Streamed(std::function<bool(std::string&, std::string&, const TextPieces*)> write)
{
    CollectionExport out;
    // Ok says only that the checks passed; Write can still fail later with a message of its own.
    out.Ok = true;
    out.Write = std::move(write);
    return out;
}

// A text exchange file's text, made by `make`; a failure (a row that names
// no specimen, memory) is said as a file that cannot be made.
bool TextExchange(std::string& message, const std::function<bool()>& make)
{
    try {
        return make();
    } catch (const std::exception& e) {
        message = std::string(kUnableToOpenExportFile) + "\n" + FailureReason(e);
        return false;
    }
}

// Filled while planning and captured by value in the writers, which then need not ask the session
// for these settings.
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
    // The raw pointer does not keep the reference alive; writers that capture it depend on the
    // session still holding that specimen.
    return ref && ref->NumData > 0 ? ref.get() : nullptr;
}

} // namespace

CollectionExport PlanCollectionExport(const CollectionSession& session, const CollectionExportRequest& request)
{
    const CollectionModel& model = session.Model();
    const ExportKind kind = request.Kind;
    const bool textExchange = kind == ExportKind::Vantorel5 || kind == ExportKind::Vantorel3;
    // This tests the whole collection, not the request: an empty selection in a filled collection
    // goes on and is refused with a message.
    if ((textExchange || kind == ExportKind::InCamera) && session.RowCount() <= 0)
        return {};  // an empty collection exports nothing and says nothing

    if (textExchange) {
        std::vector<int64_t> indices;
        // The exchange writers address the session's specimen list by index, so the requested rows
        // are translated into indices first.
        for (int64_t row : request.Rows)
            indices.push_back(model.SpecIndex(row));
        const auto& spec = session.Specimens();
        // This catch covers the checks made while planning. The writers run after this block has
        // been left, which is why they catch for themselves through TextExchange.
        try {
            if (kind == ExportKind::Vantorel5) {
                std::string message;
                if (!Vantorel5::CanExportText(spec, indices, request.Conditions, request.Text, message))
                    return Refused(std::move(message));
                // The specimen list is held by reference, the rest by value, so the writer may
                // outlive the request but not the session.
                return Streamed([&spec, indices, conditions = request.Conditions, options = request.Text](
                                    std::string& text, std::string& message, const TextPieces* pieces) {
                    return TextExchange(message, [&] {
                        return Vantorel5::ExportText(spec, indices, conditions, options, text, message, pieces);
                    });
                });
            }
            if (indices.empty())
                return Refused(kNothingSelected);
            const std::vector<int64_t> rows = Vantorel3::ExportableRows(spec, indices);
            if (rows.empty())
                return Refused(kNoExportableType);
            std::string leftOut;
            // `leftOut` serves two ends: with no sampled row it is the refusal, otherwise it is
            // kept to be said after writing. The writer is given `rows`, not the filtered result.
            if (Vantorel3::SampledRows(spec, rows, leftOut).empty())
                return Refused(leftOut);
            CollectionExport out = Streamed([&spec, rows, conditions = request.Conditions, options = request.Text](
                                                std::string& text, std::string& message, const TextPieces* pieces) {
                return TextExchange(message, [&] {
                    // This exporter returns its text and no failure flag, so only an exception
                    // makes the write fail.
                    text = Vantorel3::ExportText(spec, rows, conditions, options, pieces);
                    return true;
                });
            });
            out.AfterWrite = std::move(leftOut);
            return out;
        } catch (const std::exception& e) {
            return Refused(std::string(kUnableToOpenExportFile) + "\n" + FailureReason(e));
        }
    }

    std::vector<const Specimen*> chosen;
    for (int64_t row : request.Rows) {
        const Specimen* s = model.RowSpecimen(row);
        // One row without a specimen refuses the whole export. The cases below can therefore
        // dereference the pointers in `chosen` without testing them.
        if (!s)
            return Refused(kUnableToOpenExportFile);
        chosen.push_back(s);
    }
    std::string text, message;
    switch (kind) {
    case ExportKind::CGATS17: {
        if (!CanExportCGATS17(chosen, request.Cgats, message))
            return Refused(std::move(message));
        // `chosen` is copied as a list of pointers; the specimens themselves stay in the session.
        // The header info is worked out now, not when the file is written.
        return Streamed([chosen, options = request.Cgats, info = HeaderInfoOf(session, request)](
                            std::string& text, std::string& message, const TextPieces* pieces) {
            return BuildCGATS17Text(chosen, options, info, text, message, pieces);
        });
    }
    case ExportKind::XRiteCGATS: {
        if (!CanExportXRiteCGATS(chosen, request.XRite, Reference(session), message))
            return Refused(std::move(message));
        return Streamed([chosen, options = request.XRite, info = HeaderInfoOf(session, request),
                         reference = Reference(session)](std::string& text, std::string& message,
                                                         const TextPieces* pieces) {
            return BuildXRiteCGATSText(chosen, options, info, reference, text, message, pieces);
        });
    }
    case ExportKind::DataOnly: {
        if (!CanExportSpectra(chosen, message))
            return Refused(std::move(message));
        // The count is that of the whole collection, not of the chosen rows: with 3 rows chosen
        // out of 50, 50 is passed.
        return Streamed([chosen, count = session.RowCount()](std::string& text, std::string& message,
                                                             const TextPieces* pieces) {
            return BuildDataOnlyText(chosen, count, text, message, pieces);
        });
    }
    case ExportKind::SpreadsheetH: {
        const bool ok = BuildSpreadsheetHText(chosen, request.Separator, text, message);
        // The message is copied here, not moved, because a successful build may still need it
        // below. A separator other than a comma gives the .tsv extension.
        CollectionExport out = Built(ok, std::move(text), message, request.Separator == "," ? ".csv" : ".tsv");
        // A specimen sampled otherwise ends the file before it, as it says.
        if (ok)
            out.AfterWrite = std::move(message);
        return out;
    }
    case ExportKind::MeasureTool: {
        // The reference is passed even when relative values are off; the plan then ignores it.
        if (!CanExportMeasureTool(chosen, request.Relative, Reference(session), message))
            return Refused(std::move(message));
        return Streamed([chosen, relative = request.Relative, reference = Reference(session),
                         created = request.TodayShort](std::string& text, std::string& message,
                                                       const TextPieces* pieces) {
            return BuildMeasureToolText(chosen, relative, reference, created, text, message, pieces);
        });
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

CollectionExport BuildCollectionExport(const CollectionSession& session, const CollectionExportRequest& request)
{
    CollectionExport out = PlanCollectionExport(session, request);
    if (!out.Write)
        return out;
    // The writer is taken out before it runs because it fills fields of the same object. Write is
    // then cleared explicitly, as a moved-from function is not sure to be empty, and a later save
    // would otherwise make the text again instead of using Text.
    const auto write = std::move(out.Write);
    out.Write = {};
    out.Ok = write(out.Text, out.Message, nullptr);
    // A writer that fails halfway may have left part of its text behind.
    if (!out.Ok)
        out.Text.clear();
    return out;
}

// Ok is not looked at here. A refused export has neither a Write nor a Text, so callers must test
// Ok first or an empty text is passed on for saving.
bool SaveCollectionExport(const std::string& path, const CollectionExport& out, std::string& message)
{
    if (!out.Write)
        return SaveExportText(path, out.Text, message);
    return SaveExportText(
        path,
        [&out](const TextPieces& pieces, std::string& refusal) {
            std::string rest;  // nothing is left in it: every piece goes to the file
            // Returning false hands the writer's refusal to SaveExportText, which may by then have
            // received some pieces.
            return out.Write(rest, refusal, &pieces);
        },
        message);
}
