#include "collection/CollectionSession.h"

#include "collection/CollectionDocument.h"
#include "specimen/Specimen.h"

#include <algorithm>
#include <new>
#include <utility>

void CollectionSession::SetFile(std::filesystem::path file)
{
    if (file == file_)
        return;
    file_ = std::move(file);
    if (listener_)
        listener_->FileChanged();
}

void CollectionSession::SetModified(bool modified)
{
    if (modified == modified_)
        return;
    modified_ = modified;
    if (listener_)
        listener_->ModifiedChanged(modified_);
}

void CollectionSession::SetDescription(std::string description)
{
    if (description == description_)
        return;
    description_ = std::move(description);
    if (listener_)
        listener_->DescriptionChanged();
}

int64_t CollectionSession::AddSpecimen(std::shared_ptr<Specimen> s)
{
    const int64_t index = model_.Append(std::move(s));
    const int64_t row = model_.AddRow(index);
    if (listener_)
        listener_->RowsAdded(row, 1);
    SetModified(true);
    return index;
}

bool CollectionSession::AddComputed(const std::vector<std::shared_ptr<Specimen>>& specimens)
{
    if (specimens.empty())
        return true;
    const auto count = static_cast<int64_t>(specimens.size());
    const auto base = static_cast<int64_t>(model_.spec.size());
    if (!model_.Grow(count))
        return false;
    try {
        model_.Rows.reserve(model_.Rows.size() + specimens.size());
    } catch (const std::bad_alloc&) {
        model_.spec.resize(static_cast<std::size_t>(base));
        return false;
    }
    const int64_t first = model_.RowCount();
    for (int64_t i = 0; i < count; ++i) {
        model_.spec[static_cast<std::size_t>(base + i)] = specimens[static_cast<std::size_t>(i)];
        model_.AddRow(base + i);
    }
    if (listener_)
        listener_->RowsAdded(first, count);
    return true;
}

void CollectionSession::RemoveRows(std::vector<int64_t> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int64_t r) { return r < 0 || r >= RowCount(); }),
               rows.end());
    if (rows.empty())
        return;
    model_.RemoveRows(rows);
    if (listener_)
        listener_->RowsRemoved(rows);
    SetModified(true);
}

bool CollectionSession::Reorder(const std::vector<int64_t>& order)
{
    if (!model_.Reorder(order))
        return false;
    if (listener_)
        listener_->RowsReordered();
    SetModified(true);
    return true;
}

void CollectionSession::MoveRows(std::vector<int64_t> rows, int64_t destination)
{
    if (rows.empty())
        return;
    model_.MoveRows(std::move(rows), destination);
    if (listener_)
        listener_->RowsReordered();
    SetModified(true);
}

void CollectionSession::RowEdited(int64_t row)
{
    if (row < 0 || row >= RowCount())
        return;
    if (listener_)
        listener_->RowChanged(row);
    SetModified(true);
}

ConditionsChange CollectionSession::ChangeConditions(CollectionConditions next)
{
    ConditionsChange change = model_.ChangeConditions(std::move(next));
    if (change.Any() && listener_)
        listener_->ConditionsChanged(change);
    return change;
}

CollectionConditions CollectionSession::ReadingConditions() const
{
    CollectionConditions conditions = model_.Conditions;
    // Worked out once for every specimen the reading computes.
    PrepareWeights(conditions);
    return conditions;
}

bool CollectionSession::Open(const std::filesystem::path& path, std::string& error)
{
    const CollectionConditions conditions = ReadingConditions();
    CollectionReadOptions options;
    options.Conditions = &conditions;
    CollectionDocument document;
    const bool whole = ReadCollectionDocumentFile(path.string(), document, error, options);
    if (!AddComputed(document.Specimens)) {
        error = kCollectionReadError;
        return false;
    }
    SetDescription(std::move(document.Settings.Description));
    SetFile(whole ? path : std::filesystem::path());
    SetModified(false);
    return whole;
}

void CollectionSession::TakeImport(CollectionRead& read)
{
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

bool CollectionSession::Save(const std::filesystem::path& path, int version, std::string& error)
{
    CollectionSettings settings;
    settings.Description = description_;
    if (!SaveCollectionDocument(path.string(), version, model_.RowSpecimens(), settings, error))
        return false;
    SetFile(path);
    SetModified(false);
    return true;
}
