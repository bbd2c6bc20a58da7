#pragma once
// The plain data that a Graph2D draws: one plotted item (G2DPoint) and an
// ordered list of items with the attributes of the list as a whole (G2DGroup).
// Sizes and widths are in points, opacities in per cent, rotations in radians.
#include "common/Color.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

// What gives a curve's values: kept, or made whenever they are read, the
// same every time (for curves that keep a few numbers of their own instead
// of every value). Its values never change; it may be read on several
// threads at once.
class CurveMaker {
public:
    virtual ~CurveMaker() = default;
    virtual std::size_t size() const = 0;
    // The size() values where they lie when they are kept; null when made.
    virtual const double* Kept() const { return nullptr; }
    // The size() values into `out`.
    virtual void Make(std::span<double> out) const = 0;
};

// One array of a curve: values kept, or made by a maker when read. Never
// changed in place, so copies share it; copies compare equal when they are
// the same array (not by their values).
class CurveArray {
public:
    CurveArray() = default;
    CurveArray(std::shared_ptr<const std::vector<double>> kept);
    explicit CurveArray(std::shared_ptr<const CurveMaker> made) : values_(std::move(made)) {}
    explicit operator bool() const { return static_cast<bool>(values_); }
    bool operator==(const CurveArray&) const = default;

    std::size_t size() const { return values_ ? values_->size() : 0; }
    // Every value: where they are kept, or made into `room`.
    std::span<const double> Read(std::vector<double>& room) const;
    // Value i, for a reader of a few (a made array makes them all for each).
    double at(std::size_t i) const;
    // The logarithms of the values (SpecModule::Log10): kept ones taken at
    // once, made ones whenever they are read.
    CurveArray Logarithms() const;

private:
    std::shared_ptr<const CurveMaker> values_;
};

class G2DPoint {
public:
    G2DPoint() = default;
    virtual ~G2DPoint() = default;
    // Moves stay moves (a declared destructor would make them copies), so a
    // growing list of points or groups is not copied deep.
    G2DPoint(const G2DPoint&) = default;
    G2DPoint(G2DPoint&&) noexcept = default;
    G2DPoint& operator=(const G2DPoint&) = default;
    G2DPoint& operator=(G2DPoint&&) noexcept = default;
    bool operator==(const G2DPoint&) const = default;

    // The colours and flags come last, side by side: a graph may hold a
    // point for each of many specimens, and padding between them was a
    // tenth of each.
    double X = 0;
    double Y = 0;
    double OutlineWidth = 1;
    double Size = 1;      // marker diameter; the text size of a note label
    double OutlineOpacity = 100;
    double FillOpacity = 100;
    std::string Name;     // pick label, and the item label of dot and bar scales
    int64_t HAlign = 0;   // text-alignment codes, see GraphText
    int64_t VAlign = 0;
    double TextRotation = 0;
    std::string TextFont;
    std::string TextString;
    Color FillColor;      // marker fill; the glyph colour of a note label
    Color OutlineColor;
    bool Visible = true;
    bool ShowName = false;
    bool TextBold = false;
    bool TextItalic = false;
    bool TextUnderline = false;
};

class G2DGroup {
public:
    G2DGroup() = default;
    virtual ~G2DGroup() = default;
    G2DGroup(const G2DGroup&) = default;
    G2DGroup(G2DGroup&&) noexcept = default;
    G2DGroup& operator=(const G2DGroup&) = default;
    G2DGroup& operator=(G2DGroup&&) noexcept = default;
    // Curves compare by identity: their arrays are never changed in place.
    bool operator==(const G2DGroup&) const = default;

    // The colours and flags come last, side by side (as in G2DPoint): a
    // graph holds a group for each curve shown.
    std::vector<G2DPoint> Group;
    std::string Name;
    double LineWidth = 1;
    double LineOpacity = 100;
    int64_t PairGroup = -1;
    double PairLineWidth = 1;
    double ArrowLength = 0;
    double ArrowWidth = 1;
    double PairLineOpacity = 100;
    double OutlineWidth = 1;
    double OutlineOpacity = 100;
    double FillOpacity = 100;
    double Size = 1;
    std::string Font = "System";
    double FontSize = 10;
    double LegendMarkerSize = 1;
    int64_t HAlign = 0;
    int64_t VAlign = 0;
    double TextRotation = 0;
    Color LineColor;
    Color FillColor;
    Color PairLineColor;
    Color OutlineColor;
    Color FontColor;
    bool Visible = true;
    bool DrawWithGroupAttributes = false;
    bool Connect = false;
    bool JoinEnds = false;
    bool Pair = false;
    bool Arrows = false;
    bool TextBold = false;
    bool TextItalic = false;
    bool TextUnderline = false;

    // A curve kept as two plain arrays instead of points, for groups of many
    // samples: sample i is (CurveX[i], CurveY[i]), every sample is visible,
    // drawn with the group's attributes and picked under the group's Name.
    // The arrays are never changed in place, so copies of a group share them
    // (and a drawing away from the window's thread can keep them). A curve
    // of many samples may make its values when read (CurveMaker).
    std::shared_ptr<const std::vector<double>> CurveX;
    CurveArray CurveY;

    // Appends a copy: the caller keeps its point and may reuse it for the next one.
    virtual void AddPoint(const G2DPoint& point);
    virtual void DeleteAllPoints();

    void SetCurve(std::shared_ptr<const std::vector<double>> x, CurveArray y);
    bool HasCurve() const { return CurveX && CurveY; }
    std::size_t CurveSize() const { return HasCurve() ? std::min(CurveX->size(), CurveY.size()) : 0; }
};

// The data groups of a graph, an array of G2DGroup that the pictures drawn
// from it share instead of keeping copies. A write to a shared array (a
// non-const element, iterator or change of the array) copies it first, so a
// shared array never changes; reads through const access copy nothing.
// References to elements do not outlive a sharing (nor a growth of the
// array, as with any vector): shares are taken when the graph is painted.
class G2DGroupList {
public:
    using value_type = G2DGroup;
    using size_type = std::size_t;
    using reference = G2DGroup&;
    using const_reference = const G2DGroup&;
    using iterator = std::vector<G2DGroup>::iterator;
    using const_iterator = std::vector<G2DGroup>::const_iterator;

    G2DGroupList() : groups_(std::make_shared<std::vector<G2DGroup>>()) {}
    G2DGroupList(const G2DGroupList&) = delete;
    G2DGroupList& operator=(const G2DGroupList&) = delete;

    // Reading.
    const std::vector<G2DGroup>& Groups() const { return *groups_; }
    operator const std::vector<G2DGroup>&() const { return *groups_; }
    std::size_t size() const { return groups_->size(); }
    bool empty() const { return groups_->empty(); }
    const G2DGroup& operator[](std::size_t i) const { return (*groups_)[i]; }
    const G2DGroup& at(std::size_t i) const { return groups_->at(i); }
    const G2DGroup& front() const { return groups_->front(); }
    const G2DGroup& back() const { return groups_->back(); }
    const_iterator begin() const { return groups_->cbegin(); }
    const_iterator end() const { return groups_->cend(); }
    const_iterator cbegin() const { return groups_->cbegin(); }
    const_iterator cend() const { return groups_->cend(); }

    // Writing: each makes the array the list's own first.
    G2DGroup& operator[](std::size_t i) { return Own()[i]; }
    G2DGroup& at(std::size_t i) { return Own().at(i); }
    G2DGroup& front() { return Own().front(); }
    G2DGroup& back() { return Own().back(); }
    iterator begin() { return Own().begin(); }
    iterator end() { return Own().end(); }
    template <class... Args>
    G2DGroup& emplace_back(Args&&... args) { return Own().emplace_back(std::forward<Args>(args)...); }
    iterator erase(const_iterator at);
    void reserve(std::size_t n) { Own().reserve(n); }
    // Emptied without copying what a picture shares.
    void clear();

    // The array as it stands, for a picture to keep; never changed after.
    std::shared_ptr<const std::vector<G2DGroup>> Share() const { return groups_; }

private:
    std::vector<G2DGroup>& Own();
    std::shared_ptr<std::vector<G2DGroup>> groups_;
};

// Whether two lists of groups draw alike: the same attributes and points,
// and curves of the same samples, to the bit, whether shared or not.
bool SameDrawing(const std::vector<G2DGroup>& a, const std::vector<G2DGroup>& b);
