/*
 * Keeps a spectrum as a State that holds either its values or what they are made from, with a null
 * state standing for all zeros. Reading goes through Values, which fills its own room or looks
 * made values up by the state's id, calling MakeInto when they have to be made. Writing goes
 * through Hold, which first turns a made spectrum into a held one and so drops its source.
 */
#include "specimen/TMSpectrum.h"

#include "colour/LightMetrics.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

struct TMSpectrum::State {
    enum class Kind : uint8_t { Held, Reference, Test };
    Kind kind = Kind::Held;
    // Names the made values, the same in every copy (MadeGrids::NewId).
    uint64_t id = 0;
    double cct = 0;     // Reference: the temperature it is made at
    Spectrum1nm grid;   // Test: the grid it is made from; Held: the values
};

TMSpectrum::Values::Values(const TMSpectrum& spectrum)
{
    const State* state = spectrum.state_.get();
    if (!state) {
        const std::span<double, kSize> room = Room();
        std::fill(room.begin(), room.end(), 0.0);
    } else if (state->kind == State::Kind::Held) {
        const Spectrum1nm::Values held = state->grid.Read();
        const std::span<double, kSize> room = Room();
        std::copy(held.begin(), held.end(), room.begin());
    } else {
        // Copies carry the same id, so values made for one can serve another; a new source
        // therefore needs a new id.
        MakeOrFind(state->id, [&](std::span<double, kSize> out) { spectrum.MakeInto(out); });
    }
}

// Defined here, where State is complete, so that the header can own a State it only declares.
void TMSpectrum::Drop::operator()(State* state) const { delete state; }

TMSpectrum::TMSpectrum(const TMSpectrum& other)
{
    if (other.state_)
        state_.reset(new State(*other.state_));
}

TMSpectrum::TMSpectrum(TMSpectrum&& other)
{
    *this = std::move(other);
}

TMSpectrum& TMSpectrum::operator=(const TMSpectrum& other)
{
    if (this != &other)
        state_.reset(other.state_ ? new State(*other.state_) : nullptr);
    return *this;
}

TMSpectrum& TMSpectrum::operator=(TMSpectrum&& other)
{
    if (this == &other)
        return *this;
    state_ = std::move(other.state_);
    // Samples shared in the record it came from stay there: copied.
    if (state_ && state_->grid.SharesSamples())
        state_->grid = Spectrum1nm(state_->grid);
    return *this;
}

TMSpectrum::~TMSpectrum() = default;

TMSpectrum::Element TMSpectrum::at(std::size_t i)
{
    if (i >= kSize)
        throw std::out_of_range("TMSpectrum: index beyond the grid");
    return Element(*this, i);
}

// Needs a state that is Reference or Test: it dereferences state_ unchecked and treats any kind
// but Reference as Test.
void TMSpectrum::MakeInto(std::span<double, kSize> out) const
{
    if (state_->kind == State::Kind::Reference) {
        std::vector<double> made(kSize);
        ColorModule::TM30ReferenceSpectrum(state_->cct, made);
        std::copy(made.begin(), made.end(), out.begin());
    } else {
        const Spectrum1nm::Values grid = state_->grid.Read();
        ColorModule::TM30TestSpectrum(grid, out);
    }
}

std::span<double, TMSpectrum::kSize> TMSpectrum::Hold()
{
    if (!state_) {
        state_.reset(new State);
    } else if (state_->kind != State::Kind::Held) {
        // The values are made into a local array first, because a Test spectrum reads the very
        // grid that is replaced below.
        std::array<double, kSize> made;
        MakeInto(made);
        MadeGrids::CountMade();
        state_->grid = Spectrum1nm();
        std::copy(made.begin(), made.end(), state_->grid.Hold().begin());
        state_->kind = State::Kind::Held;
        state_->id = 0;
    }
    return state_->grid.Hold();
}

void TMSpectrum::Assign(std::span<const double> from, std::size_t first)
{
    // Returns before Hold, so an empty span leaves a made spectrum made, whatever first is.
    if (from.empty())
        return;
    // Testing first beforehand keeps the subtraction from wrapping. With first 400 one value fits
    // (401 - 400 = 1) and two throw.
    if (first > kSize || from.size() > kSize - first)
        throw std::out_of_range("TMSpectrum: values beyond the grid");
    std::copy(from.begin(), from.end(), Hold().begin() + static_cast<std::ptrdiff_t>(first));
}

void TMSpectrum::fill(double v)
{
    // -0.0 compares equal to 0.0, so the sign bit is tested too: a null state reads as +0 and
    // would lose the sign.
    if (v == 0.0 && !std::signbit(v)) {
        state_.reset();
        return;
    }
    const std::span<double, kSize> values = Hold();
    std::fill(values.begin(), values.end(), v);
}

void TMSpectrum::SetReference(double cct)
{
    auto state = std::make_unique<State>();
    state->kind = State::Kind::Reference;
    state->id = MadeGrids::NewId();
    state->cct = cct;
    state_.reset(state.release());
}

void TMSpectrum::SetTest(const Spectrum1nm& grid)
{
    // The new state is complete before it replaces the old one, so an exception on the way leaves
    // the spectrum as it was.
    auto state = std::make_unique<State>();
    state->kind = State::Kind::Test;
    state->id = MadeGrids::NewId();
    state->grid.CopySharing(grid);
    state_.reset(state.release());
}

bool TMSpectrum::IsMade() const { return state_ && state_->kind != State::Kind::Held; }

std::size_t TMSpectrum::HeapBytes() const { return state_ ? sizeof(State) + state_->grid.HeapBytes() : 0; }

std::size_t TMSpectrum::MadeBytes() { return sizeof(State); }
