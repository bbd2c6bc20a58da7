#pragma once
// One open collection without its window: the model (specimens, rows,
// conditions), the note, the document's file and whether there are changes
// not yet saved. Every change goes through the session, which tells its
// listener what changed; windows refresh from those notices instead of being
// refreshed by hand by whoever made the change.
#include "collection/CollectionDocument.h"
#include "collection/CollectionModel.h"
#include "collection/CollectionReadResult.h"
#include "collection/Transposition.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Specimen;
struct CollectionDefaults;
struct WorkingSpace;

// The conditions a new collection starts under: the application's observer,
// illuminant and working space, the average CIECAM02 surround, no reference.
CollectionConditions NewCollectionConditions(const CollectionDefaults& defaults, const WorkingSpace& space);

// What the user is told before a document of `version` is written without
// what it cannot keep.
std::string DocumentLossesText(int version, const std::vector<std::string>& losses);

// What the user is told when saving the collection failed with `failure`:
// why, in the application's words, and that nothing was lost.
std::string SaveFailureText(const std::exception& failure);

// What a session tells about its changes. Rows are row numbers at the time of
// the notice. The "about to" notices come just before the rows change, for
// item views that must be told beforehand.
class CollectionListener {
public:
    virtual ~CollectionListener() = default;
    virtual void RowsAboutToBeAdded(int64_t /*first*/, int64_t /*count*/) {}
    // Rows first .. first + count - 1 are new, at the end of the list.
    virtual void RowsAdded(int64_t /*first*/, int64_t /*count*/) {}
    virtual void RowsAboutToBeRemoved(const std::vector<int64_t>& /*rows*/) {}
    // These rows, in ascending order, are gone.
    virtual void RowsRemoved(const std::vector<int64_t>& /*rows*/) {}
    virtual void RowsAboutToBeReordered() {}
    // The rows stand in a new order (their specimens are unchanged).
    virtual void RowsReordered() {}
    // The specimens' values are about to change in place (new conditions, an
    // edit): those of `rows`, or of every row where it is null.
    virtual void SpecimensAboutToChange(const std::vector<int64_t>* /*rows*/) {}
    // A row's specimen changed in place.
    virtual void RowChanged(int64_t /*row*/) {}
    virtual void ConditionsChanged(const ConditionsChange& /*change*/) {}
    virtual void ModifiedChanged(bool /*modified*/) {}
    virtual void FileChanged() {}
    virtual void DescriptionChanged() {}
};

class CollectionSession {
public:
    CollectionSession() = default;
    CollectionSession(const CollectionSession&) = delete;
    CollectionSession& operator=(const CollectionSession&) = delete;

    // Listeners are told in the order they were added; each must be removed
    // before it goes.
    void AddListener(CollectionListener* listener);
    void RemoveListener(CollectionListener* listener);

    CollectionModel& Model() { return model_; }
    const CollectionModel& Model() const { return model_; }
    const CollectionConditions& Conditions() const { return model_.Conditions; }
    int64_t RowCount() const { return model_.RowCount(); }
    // The specimen stored under `index` (rows and drags name specimens so);
    // null when there is none.
    std::shared_ptr<Specimen> SpecimenAt(int64_t index) const;
    // A copy, with its 1 nm data prepared, of the specimen a dragged row's
    // text names by the index in its first tab-separated field; null when
    // the text names none (text dragged from elsewhere) or the copy cannot be
    // prepared. A collection keeps its own copy of a reference: its source
    // may close or change.
    std::shared_ptr<Specimen> ReferenceCopy(const std::string& rowText) const;
    // Every stored specimen, by index, with or without a row.
    const std::vector<std::shared_ptr<Specimen>>& Specimens() const { return model_.spec; }
    // How many specimens are stored, with or without a row.
    int64_t SpecimenCount() const { return static_cast<int64_t>(model_.spec.size()); }

    const std::filesystem::path& File() const { return file_; }
    void SetFile(std::filesystem::path file);
    bool Modified() const { return modified_; }
    void SetModified(bool modified);
    const std::string& Description() const { return description_; }
    void SetDescription(std::string description);

    // Stores the specimen, computes it under the conditions in force and
    // gives it the last row; its index in the model. Marks the collection
    // modified. A colorimetry failure propagates with the specimen stored
    // without a row, as CollectionModel::Add does.
    int64_t AddSpecimen(std::shared_ptr<Specimen> s);
    // Specimens already computed (a document or an import) as new last rows,
    // with one notice. False, nothing added, when the memory cannot be had.
    bool AddComputed(const std::vector<std::shared_ptr<Specimen>>& specimens);
    // Appends the average of the rows' specimens as a new last row. False,
    // with `error` (possibly empty) to be said, when there is none to add.
    bool AppendAverage(const std::vector<int64_t>& rows, std::string& error);
    // The new row order of a transposition of `request` (its counts, mode
    // and direction) over the rows as they stand, `selected` among them.
    // The plan's order gives the old row of every new row.
    TransposePlan PlanTransposition(TransposeRequest request, const std::vector<int64_t>& selected) const;
    void RemoveRows(std::vector<int64_t> rows);
    // order[i] is the old row of new row i. A reorder the user asked for
    // modifies the collection; one that only shows the rows in another
    // order (a sort of the list) leaves that to the caller.
    bool Reorder(const std::vector<int64_t>& order, bool modifies = true);
    void MoveRows(std::vector<int64_t> rows, int64_t destination);
    // Says that a row's specimen was edited in place.
    void RowEdited(int64_t row);
    // Applies `edit` to the specimen of each row that has one and says so;
    // how many were edited.
    int64_t EditRows(const std::vector<int64_t>& rows, const std::function<void(Specimen&)>& edit);

    // The conditions' one entry; tells the listener what changed.
    ConditionsChange ChangeConditions(CollectionConditions next);

    // Reads a document into an empty session: its rows, note and file; not
    // modified unless ReadNotice says why. The specimens are computed under
    // `options.Conditions`, or under ReadingConditions() when it is null.
    // False with `error` set when it could not be read whole; the complete
    // records read before the damage are kept then, without the file. When
    // the rows cannot be stored, none is, and `error` is the storage message.
    bool Open(const std::filesystem::path& path, std::string& error, CollectionReadOptions options = {});
    // Open, for a read of the document begun under the conditions it computes
    // the specimens under; `progress` as CollectionReadOptions says.
    bool Open(BegunCollectionRead& read, std::string& error,
              const std::function<void(int64_t done, int64_t count)>& progress);
    // What the last Open has to tell besides its error: values of the file
    // that are not numbers, read as 0 (NotFiniteReadMessage); empty when none.
    // The collection then differs from its file: it counts as modified and
    // has no file, so the zeros are never saved over the file's values.
    const std::string& ReadNotice() const { return readNotice_; }
    // The conditions a reader computes specimens under for this session, or
    // for a session whose conditions are `conditions`.
    CollectionConditions ReadingConditions() const;
    static CollectionConditions ReadingConditions(CollectionConditions conditions);
    // Takes what an import read (ImportCollectionFile under ReadingConditions()):
    // the file's illuminant when it names one, the rows, the note when the
    // file has one. The collection has no file, and is modified when anything
    // was read.
    void TakeImport(CollectionRead& read);
    // Writes the rows' specimens, in row order, as a document of `version`
    // to the session's file; then it is no longer modified. What that version
    // cannot keep is handed to `losses` before the file replaces the old
    // one. False with `error` set when nothing was written (the old file
    // stays whole).
    using LossesSaid = SaveLossesSaid;
    bool Save(int version, std::string& error, const LossesSaid& losses = {});
    // Save to `path`, which becomes the session's file once it is written.
    bool Save(const std::filesystem::path& path, int version, std::string& error);

private:
    // What a read of the document at `path` gave, `whole` or not, as Open takes it.
    bool TakeDocument(const std::filesystem::path& path, CollectionDocument& document, bool whole,
                      std::string& error);

    template <typename Notice>
    void Tell(const Notice& notice)
    {
        for (CollectionListener* l : listeners_)
            notice(*l);
    }

    CollectionModel model_;
    std::filesystem::path file_;
    std::string description_;
    bool modified_ = false;
    std::string readNotice_;
    std::vector<CollectionListener*> listeners_;
};
