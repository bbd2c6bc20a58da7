#pragma once
// One open collection without its window: the model (specimens, rows,
// conditions), the note, the document's file and whether there are changes
// not yet saved. Every change goes through the session, which tells its
// listener what changed; windows refresh from those notices instead of being
// refreshed by hand by whoever made the change.
#include "collection/CollectionModel.h"
#include "collection/CollectionRead.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class Specimen;

// What a session tells about its changes. Rows are row numbers at the time of
// the notice.
class CollectionListener {
public:
    virtual ~CollectionListener() = default;
    // Rows first .. first + count - 1 are new, at the end of the list.
    virtual void RowsAdded(int64_t /*first*/, int64_t /*count*/) {}
    // These rows, in ascending order, are gone.
    virtual void RowsRemoved(const std::vector<int64_t>& /*rows*/) {}
    // The rows stand in a new order (their specimens are unchanged).
    virtual void RowsReordered() {}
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

    // One listener (the window); null for none.
    void SetListener(CollectionListener* listener) { listener_ = listener; }

    CollectionModel& Model() { return model_; }
    const CollectionModel& Model() const { return model_; }
    const CollectionConditions& Conditions() const { return model_.Conditions; }
    int64_t RowCount() const { return model_.RowCount(); }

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
    void RemoveRows(std::vector<int64_t> rows);
    bool Reorder(const std::vector<int64_t>& order);
    void MoveRows(std::vector<int64_t> rows, int64_t destination);
    // Says that a row's specimen was edited in place.
    void RowEdited(int64_t row);

    // The conditions' one entry; tells the listener what changed.
    ConditionsChange ChangeConditions(CollectionConditions next);

    // Reads a document under the conditions in force into an empty session:
    // its rows, note and file; not modified. False with `error` set when it
    // could not be read whole; the complete records read before the damage
    // are kept then, without the file.
    bool Open(const std::filesystem::path& path, std::string& error);
    // The conditions a reader computes specimens under for this session.
    CollectionConditions ReadingConditions() const;
    // Takes what an import read (ImportCollectionFile under ReadingConditions()):
    // the file's illuminant when it names one, the rows, the note when the
    // file has one. The collection has no file, and is modified when anything
    // was read.
    void TakeImport(CollectionRead& read);
    // Writes the rows' specimens as a document of `version`; on success the
    // session's file is `path` and it is no longer modified.
    bool Save(const std::filesystem::path& path, int version, std::string& error);

private:

    CollectionModel model_;
    std::filesystem::path file_;
    std::string description_;
    bool modified_ = false;
    CollectionListener* listener_ = nullptr;
};
