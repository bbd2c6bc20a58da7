#pragma once
// A collection without its window: the specimens, the list rows that show
// them, the viewing conditions and the recalculation under them.
//
// `spec` only grows: rows hold indices into it, so deleting, sorting and
// reordering move rows and never renumber a specimen, and a specimen added
// after a delete still gets the next index. The row order is the order of
// display, saving and export.
#include "common/Color.h"
#include "specimen/CollectionConditions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Specimen;

// A row's texts, held apart: a row holds none until it has some (most rows
// of a large collection show their specimen's Id1 and hold none).
class HeldRowCells {
public:
    HeldRowCells() = default;
    HeldRowCells(const HeldRowCells& other) : p_(other.p_ ? std::make_unique<std::vector<std::string>>(*other.p_) : nullptr) {}
    HeldRowCells(HeldRowCells&&) noexcept = default;
    HeldRowCells& operator=(const HeldRowCells& other)
    {
        if (this != &other)
            p_ = other.p_ ? std::make_unique<std::vector<std::string>>(*other.p_) : nullptr;
        return *this;
    }
    HeldRowCells& operator=(HeldRowCells&&) noexcept = default;

    std::size_t size() const { return p_ ? p_->size() : 0; }
    bool empty() const { return size() == 0; }
    const std::string& operator[](std::size_t i) const { return (*p_)[i]; }
    std::string& operator[](std::size_t i) { return (*p_)[i]; }
    void assign(std::size_t n, const std::string& text) { Held().assign(n, text); }
    void resize(std::size_t n)
    {
        if (p_ || n > 0)
            Held().resize(n);
    }
    void clear() { p_.reset(); }
    // The texts, to change; made empty where none were held.
    std::vector<std::string>& Held()
    {
        if (!p_)
            p_ = std::make_unique<std::vector<std::string>>();
        return *p_;
    }

private:
    std::unique_ptr<std::vector<std::string>> p_;
};

// One list row: the index of its specimen in `spec` and the texts the list
// last showed for it (column 1 onwards; the index column is not stored).
struct CollectionRow {
    int64_t Index = -1;
    HeldRowCells Cells;
    Color Swatch;
    bool HasSwatch = false;
    // The swatch is still to be worked out from the specimen, under the
    // monitor the list keeps for it, when the row is first shown or asked for.
    bool SwatchDue = false;
    // A new row shows its specimen's Id1 in column 1 and nothing else until
    // its texts are set; it holds no cells till then (100,000 rows would
    // otherwise hold 8 MB of copies of their identifiers).
    bool ShowsId1 = false;
    // Its quantity columns are still to be filled, under the columns and
    // view the list keeps for them, when the row is first shown or asked for.
    bool ColumnsDue = false;
};

// What a change of conditions changed, so a window refreshes each display once.
struct ConditionsChange {
    bool Observer = false;
    bool Illuminant = false;        // the index or the spectrum in force
    bool CustomIlluminant = false;  // the custom light specimen (in force only once chosen)
    bool Units = false;
    bool Appearance = false;        // CIECAM02 La, c, Nc, F
    bool Relative = false;          // relative mode or a reference specimen
    bool RGBSpace = false;
    bool Recalculated = false;      // every specimen with a row was computed once
    std::string Failure;            // the first specimen that could not be computed, with why

    bool Any() const
    {
        return Observer || Illuminant || CustomIlluminant || Units || Appearance || Relative || RGBSpace;
    }
    // Changes after which the window rebuilds its observer/illuminant/mode label.
    bool Label() const { return Observer || Illuminant || Relative || RGBSpace || CustomIlluminant; }
    // The list swatches follow XYZ, which the RGB space and CIECAM02 leave alone.
    bool Swatches() const { return Recalculated && (Observer || Illuminant || Relative); }
};

class CollectionModel {
public:
    std::vector<std::shared_ptr<Specimen>> spec;
    std::vector<CollectionRow> Rows;
    CollectionConditions Conditions;

    int64_t RowCount() const { return static_cast<int64_t>(Rows.size()); }
    // The index in `spec` of a row's specimen; -1 for a row that does not exist.
    int64_t SpecIndex(int64_t row) const;
    // A row's specimen; null when the row or its entry holds none.
    Specimen* RowSpecimen(int64_t row) const;
    Specimen* At(int64_t index) const;
    // The specimens of the rows in row order (null for a row without one):
    // what writers and exporters write.
    std::vector<std::shared_ptr<Specimen>> RowSpecimens() const;

    // Keeps `s` itself at the end of `spec`, computes it under the conditions
    // in force and gives it the last row; its index. Failures of the
    // colorimetry propagate with the specimen already stored, without a row.
    int64_t Add(std::shared_ptr<Specimen> s);
    // The first half of Add: stored and computed, no row yet.
    int64_t Append(std::shared_ptr<Specimen> s);
    // Extends `spec` by n empty entries for a reader that fills them; false,
    // with nothing changed, when the memory cannot be had.
    bool Grow(int64_t n);
    // A new last row for entry `index`.
    int64_t AddRow(int64_t index);

    // The rows of a list that exist, each once, in ascending order.
    std::vector<int64_t> ExistingRows(std::vector<int64_t> rows) const;
    // Removes the given rows; their specimens stay in `spec`.
    void RemoveRows(std::vector<int64_t> rows);
    void RemoveAllRows() { Rows.clear(); }
    // Puts the rows into a new order: order[i] is the old row of new row i,
    // each old row once.
    bool Reorder(const std::vector<int64_t>& order);
    // Moves rows to stand before `destination` (a row number before the move), keeping their order.
    void MoveRows(std::vector<int64_t> rows, int64_t destination);

    // The one entry for a change of conditions: `next` comes into force, and
    // when anything a specimen's colorimetry depends on changed, every
    // specimen that has a row is computed once under it.
    ConditionsChange ChangeConditions(CollectionConditions next);
    // Computes every specimen that has a row, in row order, under the
    // conditions in force. Goes on past a specimen that fails; the first
    // failure's text, empty when none. `spectraAsComputed`: only the
    // conditions changed since every specimen was last computed, so what
    // reads a spectrum alone is kept (CollectionConditions::SpectraAsComputed).
    std::string Recalculate(bool spectraAsComputed = false);

    // Puts the spectrum of the conditions' illuminant into CurrentIlluminant:
    // the standard table's row, or the custom light's grid spectrum for
    // "Custom" once one is defined. Another code leaves zeros.
    static void PutIlluminantInForce(CollectionConditions& c);
    // Makes a named RGB space (or "Custom" with its nine values) the
    // conditions' working space: matrix, inverse gamma, gamma and companding.
    static void SetRGBSpace(CollectionConditions& c, const std::string& name, double xr, double yr, double xg,
                            double yg, double xb, double yb, double xw, double yw, double gamma);
};
