/*
 * Holds one collection's model, file path, description, modified flag and listeners, and turns
 * requests into model changes framed by notices. Row changes follow one pattern: the request is
 * checked or its storage obtained, an "about to" notice goes out, the model changes, and a closing
 * notice follows. Documents and imports arrive through Open or TakeImport and share AddComputed,
 * which leaves the modified flag to its callers. Saving goes the other way, from the model's row
 * specimens to file_, and clears the flag on success. Tell walks listeners_ directly, so a
 * listener must not be added or removed from inside a notice.
 */
#include "collection/CollectionSession.h"

#include "collection/AppendedAverage.h"

#include "collection/CollectionDefaults.h"
#include "collection/CollectionDocument.h"
#include "colour/ColorTables.h"
#include "colour/WorkingSpace.h"
#include "common/FailureText.h"
#include "common/NumberFormat.h"
#include "specimen/Specimen.h"
#include "specimen/SpecimenMemory.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <new>
#include <optional>
#include <utility>

CollectionConditions NewCollectionConditions(const CollectionDefaults& d, const WorkingSpace& space)
{
    CollectionConditions c;
    c.observerindex = d.CollObserver;
    c.illuminantindex = d.CollIlluminant;
    // Stays all zeros when the default illuminant's index lies outside the table.
    c.CurrentIlluminant.assign(401, 0.0);
    if (d.CollIlluminant >= 0 && static_cast<std::size_t>(d.CollIlluminant) < ColorModule::gcillum.rows()) {
        const auto row = static_cast<std::size_t>(d.CollIlluminant);
        // Bounded by both lengths: a table with fewer columns leaves the tail at zero, and extra
        // columns are ignored.
        for (std::size_t i = 0; i < c.CurrentIlluminant.size() && i < ColorModule::gcillum.cols(); ++i)
            c.CurrentIlluminant[i] = ColorModule::gcillum.at(row, i);
    }

    // The average surround, whatever the application's CIECAM02 settings.
    c.LuminanceAmbient = 200;
    c.Ccoef = 0.69;
    c.ChromInductFactor = 1.0;
    c.DegreeOfAdapt = 1.0;

    c.matXYZtoRGB = space.gXYZtoRGB;
    c.minvgamma = space.ginvgamma;
    c.RGBspace = space.grgbname;
    c.compand = space.gcompand;
    // The reciprocal of minvgamma, so 0.5 gives 2.0; a zero gives 0 instead of a division by zero.
    c.mgamma = c.minvgamma != 0 ? 1.0 / c.minvgamma : 0;

    c.RelCalculate = false;
    c.RelSpec = std::make_shared<Specimen>();
    c.RelRefCalculate = false;
    c.RelRefSpec = std::make_shared<Specimen>();
    c.CustomIlluminant = std::make_shared<Specimen>();
    return c;
}

void CollectionSession::AddListener(CollectionListener* listener)
{
    // Null and repeated pointers are ignored, so a listener added twice is told once and one
    // removal is enough.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void CollectionSession::RemoveListener(CollectionListener* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

std::shared_ptr<Specimen> CollectionSession::SpecimenAt(int64_t index) const
{
    // The range is checked while the index is still signed; a negative one cast to size_t would
    // become a huge position. A slot within range can itself hold null, since AddComputed stores
    // null entries too.
    if (index < 0 || index >= SpecimenCount())
        return nullptr;
    return model_.spec[static_cast<std::size_t>(index)];
}

std::shared_ptr<Specimen> CollectionSession::ReferenceCopy(const std::string& rowText) const
{
    // Without a tab, find gives npos and substr takes the whole text.
    std::string field = rowText.substr(0, rowText.find('\t'));
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    // The test does not depend on the locale.
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!field.empty() && blank(field.back()))
        field.pop_back();
    std::size_t first = 0;
    while (first < field.size() && blank(field[first]))
        ++first;
    // from_chars does not accept a leading plus, so one is stepped over here: "+12" is parsed as
    // "12".
    if (first < field.size() && field[first] == '+')
        ++first;
    // Only a number names a row.
    double number = 0;
    const char* end = field.data() + field.size();
    const auto [stop, status] = std::from_chars(field.data() + first, end, number);
    // The number must fill the field: "12" passes, while "12a" stops before the "a" and gives
    // null, as does an empty field.
    if (first == field.size() || status != std::errc() || stop != end)
        return nullptr;
    const std::shared_ptr<Specimen> source = SpecimenAt(TruncateToInt64(number));
    if (!source)
        return nullptr;
    // Copied before the 1 nm data is prepared, so that Init1nmData works on the copy and leaves
    // the stored specimen alone.
    auto copy = std::make_shared<Specimen>(*source);
    if (!copy->Data1nmAvailable) {
        try {
            copy->Init1nmData();
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    return copy;
}

void CollectionSession::SetFile(std::filesystem::path file)
{
    if (file == file_)
        return;
    file_ = std::move(file);
    Tell([](CollectionListener& l) { l.FileChanged(); });
}

void CollectionSession::SetModified(bool modified)
{
    // Listeners hear of transitions only: editing ten rows of an unmodified collection gives one
    // ModifiedChanged.
    if (modified == modified_)
        return;
    modified_ = modified;
    Tell([modified](CollectionListener& l) { l.ModifiedChanged(modified); });
}

void CollectionSession::SetDescription(std::string description)
{
    if (description == description_)
        return;
    description_ = std::move(description);
    Tell([](CollectionListener& l) { l.DescriptionChanged(); });
}

int64_t CollectionSession::AddSpecimen(std::shared_ptr<Specimen> s)
{
    // Stored before the first notice, so a failure thrown here leaves listeners without an
    // announced row that never comes. The new row's number is the row count before the addition:
    // with 3 rows it is row 3.
    const int64_t index = model_.Append(std::move(s));
    const int64_t row = RowCount();
    Tell([row](CollectionListener& l) { l.RowsAboutToBeAdded(row, 1); });
    model_.AddRow(index);
    Tell([row](CollectionListener& l) { l.RowsAdded(row, 1); });
    SetModified(true);
    return index;
}

bool CollectionSession::AddComputed(const std::vector<std::shared_ptr<Specimen>>& specimens)
{
    if (specimens.empty())
        return true;
    const auto count = static_cast<int64_t>(specimens.size());
    // The first new specimen index, which can differ from the first new row because specimens may
    // be stored without a row.
    const auto base = static_cast<int64_t>(model_.spec.size());
    if (!model_.Grow(count))
        return false;
    // Room for the rows is reserved before listeners are told, while the addition can still be
    // refused. If that fails, spec is cut back to its old size, which undoes Grow.
    try {
        model_.Rows.reserve(model_.Rows.size() + specimens.size());
    } catch (const std::bad_alloc&) {
        model_.spec.resize(static_cast<std::size_t>(base));
        return false;
    }
    const int64_t first = model_.RowCount();
    Tell([first, count](CollectionListener& l) { l.RowsAboutToBeAdded(first, count); });
    for (int64_t i = 0; i < count; ++i) {
        const std::shared_ptr<Specimen>& s = specimens[static_cast<std::size_t>(i)];
        // Computed under the reading conditions, which are this collection's.
        if (s)
            s->IlluminantIndex = model_.Conditions.illuminantindex;
        // With base 5 and two specimens, slots 5 and 6 are filled and get the next two rows in
        // that order. A null entry still takes its slot and row, so the count already announced
        // holds.
        model_.spec[static_cast<std::size_t>(base + i)] = s;
        model_.AddRow(base + i);
    }
    Tell([first, count](CollectionListener& l) { l.RowsAdded(first, count); });
    return true;
}

bool CollectionSession::AppendAverage(const std::vector<int64_t>& rows, std::string& error)
{
    // Rows without a specimen are left out. The pointers are borrowed from the model and serve
    // only for the computation below.
    std::vector<const Specimen*> selected;
    for (int64_t r : rows)
        if (const Specimen* s = model_.RowSpecimen(r))
            selected.push_back(s);
    auto average = std::make_shared<Specimen>();
    if (!MakeAppendedAverage(selected, *average, error))
        return false;
    AddSpecimen(std::move(average));
    return true;
}

TransposePlan CollectionSession::PlanTransposition(TransposeRequest request, const std::vector<int64_t>& selected) const
{
    const int64_t rows = RowCount();
    // RowSelected is rebuilt here, but RowIndex and RowType are appended to, so the request must
    // arrive with those two empty. With 4 rows and a selection of 1, 3 and 9, the flags become
    // false, true, false, true, and 9 is ignored.
    request.RowSelected.assign(static_cast<std::size_t>(rows), false);
    for (int64_t r : selected)
        if (r >= 0 && r < rows)
            request.RowSelected[static_cast<std::size_t>(r)] = true;
    for (int64_t r = 0; r < rows; ++r) {
        request.RowIndex.push_back(r);
        const Specimen* s = model_.RowSpecimen(r);
        // A row without a specimen gets type -1, which keeps the lists the same length.
        request.RowType.push_back(s ? s->Type : -1);
    }
    // The leading :: reaches the free function; the plain name would find this member.
    return ::PlanTransposition(request);
}

void CollectionSession::RemoveRows(std::vector<int64_t> rows)
{
    // Reduced to existing rows first, so both notices carry the list the model removes, and a
    // request that names none changes nothing.
    rows = model_.ExistingRows(std::move(rows));
    if (rows.empty())
        return;
    Tell([&rows](CollectionListener& l) { l.RowsAboutToBeRemoved(rows); });
    model_.RemoveRows(rows);
    Tell([&rows](CollectionListener& l) { l.RowsRemoved(rows); });
    SetModified(true);
}

bool CollectionSession::Reorder(const std::vector<int64_t>& order, bool modifies)
{
    // Checked before anyone is told: a refused order changes nothing.
    if (static_cast<int64_t>(order.size()) != RowCount())
        return false;
    // Equal length, numbers in range and no repeats together prove that each old row appears
    // exactly once. For 3 rows, {2, 0, 1} passes and {0, 0, 2} is refused at the second 0.
    std::vector<bool> seen(order.size(), false);
    for (int64_t r : order) {
        if (r < 0 || r >= RowCount() || seen[static_cast<std::size_t>(r)])
            return false;
        seen[static_cast<std::size_t>(r)] = true;
    }
    Tell([](CollectionListener& l) { l.RowsAboutToBeReordered(); });
    model_.Reorder(order);
    Tell([](CollectionListener& l) { l.RowsReordered(); });
    if (modifies)
        SetModified(true);
    return true;
}

void CollectionSession::MoveRows(std::vector<int64_t> rows, int64_t destination)
{
    if (rows.empty())
        return;
    Tell([](CollectionListener& l) { l.RowsAboutToBeReordered(); });
    model_.MoveRows(std::move(rows), destination);
    Tell([](CollectionListener& l) { l.RowsReordered(); });
    SetModified(true);
}

void CollectionSession::RowEdited(int64_t row)
{
    if (row < 0 || row >= RowCount())
        return;
    Tell([row](CollectionListener& l) { l.RowChanged(row); });
    SetModified(true);
}

int64_t CollectionSession::EditRows(const std::vector<int64_t>& rows, const std::function<void(Specimen&)>& edit)
{
    int64_t edited = 0;
    // Told once with the whole list before the first edit, so listeners can still see the old
    // values of all the rows.
    if (!rows.empty())
        Tell([&rows](CollectionListener& l) { l.SpecimensAboutToChange(&rows); });
    for (int64_t row : rows) {
        if (Specimen* s = model_.RowSpecimen(row)) {
            // A row listed twice is edited and counted twice. If edit throws, the rows before it
            // stay edited and already announced.
            edit(*s);
            RowEdited(row);
            ++edited;
        }
    }
    return edited;
}

ConditionsChange CollectionSession::ChangeConditions(CollectionConditions next)
{
    // Sent before it is known whether anything will differ, so a listener may get this notice with
    // no ConditionsChanged after it.
    Tell([](CollectionListener& l) { l.SpecimensAboutToChange(nullptr); });
    ConditionsChange change = model_.ChangeConditions(std::move(next));
    if (change.Any())
        Tell([&change](CollectionListener& l) { l.ConditionsChanged(change); });
    return change;
}

CollectionConditions CollectionSession::ReadingConditions() const { return ReadingConditions(model_.Conditions); }

// Taken by value, so the weights are prepared in a copy and the conditions passed in stay as they
// were.
CollectionConditions CollectionSession::ReadingConditions(CollectionConditions conditions)
{
    // Worked out once for every specimen the reading computes.
    PrepareWeights(conditions);
    return conditions;
}

bool CollectionSession::Open(const std::filesystem::path& path, std::string& error, CollectionReadOptions options)
{
    // Owns the conditions that options.Conditions points to when the caller gave none; it must
    // outlive the read below.
    std::optional<CollectionConditions> own;
    if (!options.Conditions)
        options.Conditions = &own.emplace(ReadingConditions());
    CollectionDocument document;
    const bool whole = ReadCollectionDocumentFile(path.string(), document, error, options);
    return TakeDocument(path, document, whole, error);
}

bool CollectionSession::Open(BegunCollectionRead& read, std::string& error,
                             const std::function<void(int64_t done, int64_t count)>& progress)
{
    CollectionDocument document;
    const bool whole = read.Finish(document, error, progress);
    return TakeDocument(read.Path(), document, whole, error);
}

bool CollectionSession::TakeDocument(const std::filesystem::path& path, CollectionDocument& document, bool whole,
                                     std::string& error)
{
    readNotice_.clear();
    // Rows come first: if they cannot be stored, the description is left alone and the session
    // ends up without a file.
    if (!AddComputed(document.Specimens)) {
        error = SpecimenMemory::kStorageMessage;
        SetFile({});
        return false;
    }
    SetDescription(std::move(document.Settings.Description));
    readNotice_ = NotFiniteReadMessage(document);
    // Values read as 0 are not the file's: a Save must not write them over it.
    SetFile(whole && readNotice_.empty() ? path : std::filesystem::path());
    // Set last, because it decides the final state. A document read only in part but without a
    // notice is left unmodified, with its complete records and no file.
    SetModified(!readNotice_.empty());
    return whole;
}

void CollectionSession::TakeImport(CollectionRead& read)
{
    // Must precede AddComputed, which stamps each specimen with the illuminant index then in
    // force; afterwards, the imported specimens would carry the old one. A negative index leaves
    // the conditions alone.
    if (!read.Specimens.empty() && read.IlluminantIndex >= 0 && read.IlluminantIndex != Conditions().illuminantindex) {
        // The specimens were computed under the file's illuminant: it comes into force.
        CollectionConditions next = Conditions();
        next.illuminantindex = read.IlluminantIndex;
        CollectionModel::PutIlluminantInForce(next);
        ChangeConditions(std::move(next));
    }
    if (read.DescriptionRead)
        SetDescription(std::move(read.Description));
    // An imported collection is new: saving it must never write over the source.
    SetFile({});
    if (read.Specimens.empty() || !AddComputed(read.Specimens))
        return;
    SetModified(true);
}

bool CollectionSession::Save(int version, std::string& error, const LossesSaid& losses)
{
    if (file_.empty()) {
        error = "The collection has no file to be saved in.";
        return false;
    }
    CollectionSettings settings;
    settings.Description = description_;
    // A failed write returns before the flag is cleared, so the changes still count as unsaved.
    if (!SaveCollectionDocument(file_.string(), version, model_.RowSpecimens(), settings, error, nullptr, losses))
        return false;
    SetModified(false);
    return true;
}

std::string SaveFailureText(const std::exception& failure)
{
    return FailureText("save the collection", failure,
                       "Any file of that name was left as it was, and the collection keeps its changes.");
}

std::string DocumentLossesText(int version, const std::vector<std::string>& losses)
{
    std::string text = "A version-" + std::to_string(version) + " document cannot keep everything. Saving loses:";
    for (const std::string& line : losses)
        text += "\n- " + line;
    return text;
}

bool CollectionSession::Save(const std::filesystem::path& path, int version, std::string& error)
{
    const std::filesystem::path previous = file_;
    // Assigned directly instead of through SetFile, so that listeners hear nothing of a path that
    // may be taken back. On success ModifiedChanged, if the flag was set, comes before
    // FileChanged, and File() already gives the new path by then.
    file_ = path;
    if (!Save(version, error)) {
        file_ = previous;
        return false;
    }
    // Told only now: the file changed for good.
    if (path != previous)
        Tell([](CollectionListener& l) { l.FileChanged(); });
    return true;
}
