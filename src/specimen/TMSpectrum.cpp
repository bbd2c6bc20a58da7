#include "specimen/TMSpectrum.h"

#include "colour/LightMetrics.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

struct TMSpectrum::State {
    enum class Kind : uint8_t { Held, Reference, Test };
    Kind kind = Kind::Held;
    // Names the made values, the same in every copy; never reused.
    uint64_t id = 0;
    double cct = 0;     // Reference: the temperature it is made at
    Spectrum1nm grid;   // Test: the grid it is made from; Held: the values
};

namespace {

uint64_t NewId()
{
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// The last few spectra read one element at a time on this thread: a loop
// over one, or over both of a light side by side, makes each once.
struct MadeCache {
    static constexpr int kSlots = 4;
    uint64_t id[kSlots] = {};
    std::array<double, TMSpectrum::kSize> values[kSlots];
    int next = 0;
};

MadeCache& Cache()
{
    thread_local MadeCache cache;
    return cache;
}

} // namespace

TMSpectrum::Values::Values(const TMSpectrum& spectrum)
{
    const State* state = spectrum.state_.get();
    if (!state) {
        room_.fill(0.0);
    } else if (state->kind == State::Kind::Held) {
        const Spectrum1nm::Values held = state->grid.Read();
        std::copy(held.begin(), held.end(), room_.begin());
    } else {
        std::memcpy(room_.data(), spectrum.Cached(), sizeof room_);
    }
    p_ = room_.data();
}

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

double TMSpectrum::at(std::size_t i) const
{
    if (i >= kSize)
        throw std::out_of_range("TMSpectrum: index beyond the grid");
    return Get(i);
}

TMSpectrum::Element TMSpectrum::at(std::size_t i)
{
    if (i >= kSize)
        throw std::out_of_range("TMSpectrum: index beyond the grid");
    return Element(*this, i);
}

double TMSpectrum::Get(std::size_t i) const
{
    if (!state_)
        return 0.0;
    if (state_->kind == State::Kind::Held)
        return state_->grid[i];
    return Cached()[i];
}

const double* TMSpectrum::Cached() const
{
    MadeCache& cache = Cache();
    for (int k = 0; k < MadeCache::kSlots; ++k)
        if (cache.id[k] == state_->id)
            return cache.values[k].data();
    const int k = cache.next;
    cache.next = (cache.next + 1) % MadeCache::kSlots;
    // Named only once made, so that a make that throws leaves no slot named.
    cache.id[k] = 0;
    MakeInto(cache.values[k]);
    cache.id[k] = state_->id;
    return cache.values[k].data();
}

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
        std::array<double, kSize> made;
        MakeInto(made);
        state_->grid = Spectrum1nm();
        std::copy(made.begin(), made.end(), state_->grid.Hold().begin());
        state_->kind = State::Kind::Held;
        state_->id = 0;
    }
    return state_->grid.Hold();
}

void TMSpectrum::Assign(std::span<const double> from, std::size_t first)
{
    if (from.empty())
        return;
    if (first > kSize || from.size() > kSize - first)
        throw std::out_of_range("TMSpectrum: values beyond the grid");
    std::copy(from.begin(), from.end(), Hold().begin() + static_cast<std::ptrdiff_t>(first));
}

void TMSpectrum::fill(double v)
{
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
    state->id = NewId();
    state->cct = cct;
    state_.reset(state.release());
}

void TMSpectrum::SetTest(const Spectrum1nm& grid)
{
    auto state = std::make_unique<State>();
    state->kind = State::Kind::Test;
    state->id = NewId();
    state->grid.CopySharing(grid);
    state_.reset(state.release());
}

bool TMSpectrum::IsMade() const { return state_ && state_->kind != State::Kind::Held; }

std::size_t TMSpectrum::HeapBytes() const { return state_ ? sizeof(State) + state_->grid.HeapBytes() : 0; }

std::size_t TMSpectrum::MadeBytes() { return sizeof(State); }
