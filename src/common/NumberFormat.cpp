#include "common/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

char gDecimalSeparator = '.';

void parseMask(std::string_view mask, NumberMask::Parsed& m)
{
    enum class State { Prefix, Int, Dec, Suffix } state = State::Prefix;
    int firstZero = -1;
    const std::size_t n = mask.size();
    for (std::size_t i = 0; i < n; ++i) {
        char c = mask[i];
        std::string& literal = state == State::Prefix ? m.prefix : m.suffix;
        if (c == '\\') {
            if (i + 1 < n)
                literal += mask[++i];
            continue;
        }
        if (c == '%') {
            m.percent = true;
            literal += c;
            continue;
        }
        switch (state) {
        case State::Prefix:
            if (c == '-' || c == '+') {
                m.signPos = m.prefix.size();
                m.plusAlways = c == '+';
            } else if (c == '0' || c == '#') {
                state = State::Int;
                m.hasBody = true;
                --i;
            } else if (c == '.') {
                state = State::Dec;
                m.hasBody = true;
            } else {
                m.prefix += c;
            }
            break;
        case State::Int:
        case State::Dec:
            if (c == '0' || c == '#') {
                if (state == State::Int) {
                    if (c == '0' && firstZero < 0)
                        firstZero = m.intPositions;
                    ++m.intPositions;
                } else {
                    ++m.decMax;
                    if (c == '0')
                        m.decMin = m.decMax;
                }
            } else if (c == ',' && state == State::Int) {
                m.grouping = true;
            } else if (c == '.' && state == State::Int) {
                state = State::Dec;
            } else if (c == 'E' || c == 'e') {
                m.scientific = true;
                m.expChar = c;
                std::size_t j = i + 1;
                bool explicitSign = j < n && (mask[j] == '+' || mask[j] == '-');
                if (explicitSign) {
                    m.expSignAlways = mask[j] == '+';
                    ++j;
                }
                int zeros = 0;
                bool digits = false;
                while (j < n && (mask[j] == '0' || mask[j] == '#')) {
                    digits = true;
                    if (mask[j] == '0')
                        ++zeros;
                    ++j;
                }
                // A bare "E" writes the sign always; "E00" like "E-00".
                if (!explicitSign)
                    m.expSignAlways = !digits;
                m.expMin = zeros > 0 ? zeros : 1;
                i = j - 1;
                state = State::Suffix;
            } else {
                state = State::Suffix;
                m.suffix += c;
            }
            break;
        case State::Suffix:
            m.suffix += c;
            break;
        }
    }
    if (m.signPos == std::string::npos)
        m.signPos = m.prefix.size();
    m.intMin = firstZero < 0 ? 0 : m.intPositions - firstZero;
}

// The shortest decimal form of |value| > 0: its digits d0 d1 ... (at most
// 17) into `digits`, their number, and the power of ten of d0.
int shortestDigits(double value, char (&digits)[32], int& exponent)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    int n = 0;
    std::size_t i = 0;
    for (; i < s.size() && s[i] != 'e'; ++i)
        if (s[i] != '.')
            digits[n++] = s[i];
    exponent = 0;
    if (i < s.size())
        std::from_chars(s.data() + i + 1 + (s[i + 1] == '+' ? 1 : 0), s.data() + s.size(), exponent);
    return n;
}

// The first `keep` digits of `digits`, rounded half away from zero at that
// place (keep may be 0 or negative: then only a carry can survive). The
// result can be one digit longer than keep after a carry.
std::string roundDigits(std::string_view digits, long keep)
{
    if (keep < 0)
        return "0";
    if (keep == 0)
        return digits[0] >= '5' ? "1" : "0";
    std::string s(digits.substr(0, static_cast<std::size_t>(std::min<long>(keep, static_cast<long>(digits.size())))));
    s.resize(static_cast<std::size_t>(keep), '0');
    if (static_cast<std::size_t>(keep) < digits.size() && digits[static_cast<std::size_t>(keep)] >= '5') {
        long i = keep - 1;
        for (; i >= 0; --i) {
            if (s[static_cast<std::size_t>(i)] == '9') {
                s[static_cast<std::size_t>(i)] = '0';
            } else {
                ++s[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0)
            s.insert(s.begin(), '1');
    }
    return s;
}

bool allZero(std::string_view s)
{
    return s.find_first_not_of('0') == std::string::npos;
}

std::string groupDigits(std::string_view intPart, char groupChar)
{
    std::string out;
    const std::size_t n = intPart.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += groupChar;
        out += intPart[i];
    }
    return out;
}

void appendShortestText(std::string& out, double value, char sep)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    for (const char* c = buf; c != res.ptr; ++c)
        out += *c == '.' ? sep : *c;
}

// Prefix with the sign, the integer digits (after intPad zeros), the
// fraction, the exponent and the suffix.
void appendNumber(std::string& out, const NumberMask::Parsed& m, char sep, bool negative, int intPad,
                  std::string_view intPart, std::string_view frac, std::string_view expText)
{
    out.append(m.prefix, 0, m.signPos);
    if (negative)
        out += '-';
    else if (m.plusAlways)
        out += '+';
    out.append(m.prefix, m.signPos);
    if (m.grouping) {
        out += groupDigits(std::string(static_cast<std::size_t>(intPad), '0') + std::string(intPart),
                           sep == ',' ? '.' : ',');
    } else {
        out.append(static_cast<std::size_t>(intPad), '0');
        out += intPart;
    }
    if (!frac.empty()) {
        out += sep;
        out += frac;
    }
    out += expText;
    out += m.suffix;
}

} // namespace

char DecimalSeparator()
{
    return gDecimalSeparator;
}

void SetDecimalSeparator(char separator)
{
    gDecimalSeparator = separator == ',' ? ',' : '.';
}

std::string Format(double value, std::string_view mask)
{
    return Format(value, mask, gDecimalSeparator);
}

std::string Format(double value, std::string_view mask, char sep)
{
    return NumberMask(mask).Format(value, sep);
}

NumberMask::NumberMask(std::string_view mask)
{
    parseMask(mask, m_);
}

std::string NumberMask::Format(double value) const
{
    return Format(value, gDecimalSeparator);
}

std::string NumberMask::Format(double value, char sep) const
{
    std::string out;
    AppendTo(out, value, sep);
    return out;
}

void NumberMask::AppendTo(std::string& out, double value) const
{
    AppendTo(out, value, gDecimalSeparator);
}

void NumberMask::AppendTo(std::string& out, double value, char sep) const
{
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Inf" : "Inf";
        return;
    }
    const Parsed& m = m_;
    if (!m.hasBody) {
        out += m.prefix;
        appendShortestText(out, value, sep);
        out += m.suffix;
        return;
    }

    // Whole numbers under a mask without decimals (wavelengths, channels,
    // indices): their digits need no rounding.
    if (!m.scientific && !m.percent && m.decMax == 0 && std::fabs(value) < 1e15 && value == std::trunc(value)) {
        char whole[24];
        const auto magnitude = static_cast<uint64_t>(std::fabs(value));
        const auto res = std::to_chars(whole, whole + sizeof whole, magnitude);
        std::string_view intPart = magnitude == 0 ? std::string_view() : std::string_view(whole, res.ptr - whole);
        int intPad = std::max(0, m.intMin - static_cast<int>(intPart.size()));
        if (intPart.empty() && intPad == 0)
            intPart = "0";
        appendNumber(out, m, sep, magnitude != 0 && value < 0, intPad, intPart, {}, {});
        return;
    }

    char digitBuffer[32] = {'0'};
    int digitCount = 1;
    int exp10 = 0;
    const bool isZero = value == 0.0;
    if (!isZero) {
        digitCount = shortestDigits(value, digitBuffer, exp10);
        if (m.percent)
            exp10 += 2;
    }
    const std::string_view digits(digitBuffer, static_cast<std::size_t>(digitCount));

    // s holds the rounded digits; the integer part is s[0, intEnd), the
    // fraction s[intEnd, s.size()).
    std::string s;
    std::size_t intStart = 0;
    std::size_t intEnd = 0;
    int intPad = 0;
    char expText[16];
    std::size_t expLength = 0;
    if (m.scientific) {
        s = isZero ? std::string(static_cast<std::size_t>(1 + m.decMax), '0') : roundDigits(digits, 1 + m.decMax);
        if (!isZero && static_cast<int>(s.size()) > 1 + m.decMax) {
            s.pop_back();
            ++exp10;
        }
        if (isZero)
            exp10 = 0;
        intEnd = 1;
        expText[expLength++] = m.expChar;
        if (exp10 < 0)
            expText[expLength++] = '-';
        else if (m.expSignAlways)
            expText[expLength++] = '+';
        char e[8];
        const auto res = std::to_chars(e, e + sizeof e, std::abs(exp10));
        for (int pad = m.expMin - static_cast<int>(res.ptr - e); pad > 0 && expLength < 12; --pad)
            expText[expLength++] = '0';
        for (const char* c = e; c != res.ptr; ++c)
            expText[expLength++] = *c;
    } else {
        // |value| x 10^decMax as a whole number, rounded.
        s = isZero ? std::string("0") : roundDigits(digits, static_cast<long>(exp10) + 1 + m.decMax);
        const std::size_t k = static_cast<std::size_t>(m.decMax);
        if (s.size() < k + 1)
            s.insert(0, k + 1 - s.size(), '0');
        intEnd = s.size() - k;
        intStart = std::min(s.find_first_not_of('0'), intEnd);
        intPad = std::max(0, m.intMin - static_cast<int>(intEnd - intStart));
    }

    std::size_t fracEnd = s.size();
    while (static_cast<int>(fracEnd - intEnd) > m.decMin && fracEnd > intEnd && s[fracEnd - 1] == '0')
        --fracEnd;
    std::string_view intPart(s.data() + intStart, intEnd - intStart);
    const std::string_view frac(s.data() + intEnd, fracEnd - intEnd);
    if (intPart.empty() && intPad == 0 && frac.empty()) {
        intPart = "0";
        intPad = 0;
    }
    const bool negative = value < 0 && !(allZero(intPart) && allZero(frac));
    appendNumber(out, m, sep, negative, intPad, intPart, frac, std::string_view(expText, expLength));
}

double NumberMask::ShownValue(double value) const
{
    const Parsed& m = m_;
    // "NaN", "Inf" and "-Inf" hold no digits, which read as 0.
    if (!std::isfinite(value))
        return 0.0;
    const bool plain = m.hasBody && !m.scientific && !m.percent && !m.grouping && m.prefix.empty()
                       && m.suffix.empty() && m.decMax <= 22;
    if (plain) {
        // The text rounds the value's shortest decimal form half away from
        // zero at decMax places. Scaled, that is the nearest whole number
        // unless the value lies within a few of its units in the last place
        // of a half, where the shortest form and the value itself could fall
        // either side of it: those take the text's road.
        static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double ten = kTens[m.decMax];
        const double scaled = std::fabs(value) * ten;
        if (scaled < 0x1p52) {
            const double whole = std::floor(scaled);
            const double past = scaled - whole;
            if (std::fabs(past - 0.5) > scaled * 0x1p-48 + 0x1p-60) {
                // Added rather than chosen: a sort's keys fall either side
                // at random, which a branch would guess wrong half the time.
                const double digits = whole + static_cast<double>(past > 0.5);
                // Both exact, so the quotient is the double nearest the
                // decimal the text writes, as reading it back gives; a value
                // that rounds to zero is written without its sign.
                const double shown = digits / ten;
                return value < 0 && digits != 0.0 ? -shown : shown;
            }
        }
    }
    return ValLocal(Format(value));
}

namespace {

enum class Separators { Point, Local, Any };

// The significant digits a double's correct rounding can depend on (767),
// with room to spare: digits past these only tell whether more follow.
constexpr std::size_t kKeptDigits = 800;

// A decimal number held as at most kKeptDigits + 1 digits and a power of
// ten, so that a number of a million digits is read without copying it.
struct Digits {
    std::string kept;       // without leading zeros
    int64_t exponent = 0;   // the value is kept x 10^exponent
    bool dropped = false;   // a nonzero digit was dropped

    void AddInteger(char c)
    {
        if (kept.size() < kKeptDigits) {
            if (!kept.empty() || c != '0')
                kept += c;
        } else {
            ++exponent;
            dropped = dropped || c != '0';
        }
    }

    void AddFraction(char c)
    {
        if (kept.size() < kKeptDigits) {
            if (!kept.empty() || c != '0')
                kept += c;
            --exponent;
        } else {
            dropped = dropped || c != '0';
        }
    }
};

double readLeadingNumber(std::string_view text, Separators which)
{
    auto isSep = [which](char c) {
        switch (which) {
        case Separators::Point: return c == '.';
        case Separators::Local: return c == gDecimalSeparator;
        case Separators::Any: return c == '.' || c == ',';
        }
        return false;
    };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };

    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool neg = false;
    if (i < n && (text[i] == '-' || text[i] == '+'))
        neg = text[i++] == '-';
    Digits digits;
    bool any = false;
    while (i < n && isDigit(text[i])) {
        digits.AddInteger(text[i++]);
        any = true;
    }
    if (i < n && isSep(text[i])) {
        std::size_t j = i + 1;
        while (j < n && isDigit(text[j]))
            digits.AddFraction(text[j++]);
        if (any || j > i + 1) {
            any = true;
            i = j;
        }
    }
    if (!any)
        return 0.0;
    // Far beyond any double, and far from overflowing when the digits' own
    // power of ten is added: a longer exponent only decides the sign.
    constexpr int64_t kExpLimit = int64_t{1} << 40;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        const bool expNeg = j < n && text[j] == '-';
        if (j < n && (text[j] == '-' || text[j] == '+'))
            ++j;
        int64_t expValue = 0;
        bool expDigits = false;
        for (; j < n && isDigit(text[j]); ++j) {
            expValue = std::min(expValue * 10 + (text[j] - '0'), kExpLimit);
            expDigits = true;
        }
        if (expDigits)
            digits.exponent += expNeg ? -expValue : expValue;
    }
    if (digits.kept.empty())
        return neg ? -0.0 : 0.0;
    // A nonzero digit after those kept keeps the value off a halfway point.
    if (digits.dropped) {
        digits.kept += '1';
        --digits.exponent;
    }
    std::string norm = neg ? "-" : "";
    norm += digits.kept;
    norm += 'e';
    norm += std::to_string(digits.exponent);
    double value = 0.0;
    auto res = std::from_chars(norm.data(), norm.data() + norm.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large gives an infinity, too small a zero, each with its sign.
        const int64_t magnitude = digits.exponent + static_cast<int64_t>(digits.kept.size()) - 1;
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        if (neg)
            value = -value;
    }
    return value;
}

} // namespace

double Val(std::string_view text)
{
    return readLeadingNumber(text, Separators::Point);
}

double ValLocal(std::string_view text)
{
    return readLeadingNumber(text, Separators::Local);
}

double ValAnySeparator(std::string_view text)
{
    return readLeadingNumber(text, Separators::Any);
}

bool FiniteAbove(double value, double lower)
{
    return std::isfinite(value) && value > lower;
}

bool FiniteAtLeast(double value, double lower)
{
    return std::isfinite(value) && value >= lower;
}

std::string KeptValueText(double value, std::string_view shown)
{
    if (ValLocal(shown) == value)
        return std::string(shown);
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-7 && magnitude < 1e21);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value,
                                   plain ? std::chars_format::fixed : std::chars_format::scientific);
    std::string out(buf, res.ptr);
    std::replace(out.begin(), out.end(), '.', gDecimalSeparator);
    return out;
}

int64_t TruncateToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double limit = 9223372036854775807.0; // 2^63
    if (value >= limit)
        return std::numeric_limits<int64_t>::max();
    if (value <= -limit)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}
