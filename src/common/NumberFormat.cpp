#include "common/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

char gDecimalSeparator = '.';

struct ParsedMask {
    std::string prefix;
    std::string suffix;
    std::size_t signPos = std::string::npos; // where the sign goes in prefix
    bool plusAlways = false;
    bool hasBody = false;
    int intPositions = 0;
    int intMin = 0;
    bool grouping = false;
    int decMax = 0;
    int decMin = 0;
    bool scientific = false;
    char expChar = 'E';
    bool expSignAlways = true;
    int expMin = 1;
    bool percent = false;
};

ParsedMask parseMask(std::string_view mask)
{
    enum class State { Prefix, Int, Dec, Suffix } state = State::Prefix;
    ParsedMask m;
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
    return m;
}

// The shortest decimal form of |value| > 0: digits d0 d1 ... and the power of
// ten of d0.
void shortestDigits(double value, std::string& digits, int& exponent)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    digits.clear();
    std::size_t i = 0;
    for (; i < s.size() && s[i] != 'e'; ++i)
        if (s[i] != '.')
            digits += s[i];
    exponent = 0;
    if (i < s.size())
        std::from_chars(s.data() + i + 1 + (s[i + 1] == '+' ? 1 : 0), s.data() + s.size(), exponent);
}

// The first `keep` digits of `digits`, rounded half away from zero at that
// place (keep may be 0 or negative: then only a carry can survive). The
// result can be one digit longer than keep after a carry.
std::string roundDigits(const std::string& digits, long keep)
{
    if (keep < 0)
        return "0";
    if (keep == 0)
        return digits[0] >= '5' ? "1" : "0";
    std::string s = digits.substr(0, static_cast<std::size_t>(std::min<long>(keep, static_cast<long>(digits.size()))));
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

bool allZero(const std::string& s)
{
    return s.find_first_not_of('0') == std::string::npos;
}

std::string groupDigits(const std::string& intPart, char groupChar)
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

std::string shortestText(double value, char sep)
{
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, res.ptr);
    for (char& c : s)
        if (c == '.')
            c = sep;
    return s;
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
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Inf" : "Inf";

    const ParsedMask m = parseMask(mask);
    if (!m.hasBody)
        return m.prefix + shortestText(value, sep) + m.suffix;

    std::string digits = "0";
    int exp10 = 0;
    const bool isZero = value == 0.0;
    if (!isZero) {
        shortestDigits(value, digits, exp10);
        if (m.percent)
            exp10 += 2;
    }

    std::string intPart;
    std::string frac;
    std::string expText;
    if (m.scientific) {
        std::string s = isZero ? std::string(static_cast<std::size_t>(1 + m.decMax), '0')
                               : roundDigits(digits, 1 + m.decMax);
        if (!isZero && static_cast<int>(s.size()) > 1 + m.decMax) {
            s.pop_back();
            ++exp10;
        }
        if (isZero)
            exp10 = 0;
        intPart = s.substr(0, 1);
        frac = s.substr(1);
        std::string e = std::to_string(std::abs(exp10));
        if (static_cast<int>(e.size()) < m.expMin)
            e.insert(0, static_cast<std::size_t>(m.expMin) - e.size(), '0');
        expText += m.expChar;
        if (exp10 < 0)
            expText += '-';
        else if (m.expSignAlways)
            expText += '+';
        expText += e;
    } else {
        // |value| x 10^decMax as a whole number, rounded.
        std::string s = isZero ? "0" : roundDigits(digits, static_cast<long>(exp10) + 1 + m.decMax);
        const std::size_t k = static_cast<std::size_t>(m.decMax);
        if (s.size() < k + 1)
            s.insert(0, k + 1 - s.size(), '0');
        intPart = s.substr(0, s.size() - k);
        frac = s.substr(s.size() - k);
        std::size_t nz = intPart.find_first_not_of('0');
        intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
        if (static_cast<int>(intPart.size()) < m.intMin)
            intPart.insert(0, static_cast<std::size_t>(m.intMin) - intPart.size(), '0');
    }

    while (static_cast<int>(frac.size()) > m.decMin && !frac.empty() && frac.back() == '0')
        frac.pop_back();
    if (intPart.empty() && frac.empty())
        intPart = "0";
    const bool negative = value < 0 && !(allZero(intPart) && allZero(frac));
    if (m.grouping)
        intPart = groupDigits(intPart, sep == ',' ? '.' : ',');

    std::string number = intPart;
    if (!frac.empty()) {
        number += sep;
        number += frac;
    }
    number += expText;

    std::string out = m.prefix.substr(0, m.signPos);
    if (negative)
        out += '-';
    else if (m.plusAlways)
        out += '+';
    out += m.prefix.substr(m.signPos);
    out += number;
    out += m.suffix;
    return out;
}

namespace {

enum class Separators { Point, Local, Any };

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
    std::string norm;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-')
            norm += '-';
        ++i;
    }
    bool any = false;
    while (i < n && isDigit(text[i])) {
        norm += text[i++];
        any = true;
    }
    if (i < n && isSep(text[i])) {
        std::size_t j = i + 1;
        std::string fraction;
        while (j < n && isDigit(text[j]))
            fraction += text[j++];
        if (any || !fraction.empty()) {
            norm += '.';
            norm += fraction;
            any = true;
            i = j;
        }
    }
    if (!any)
        return 0.0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        std::string e = "e";
        if (j < n && (text[j] == '-' || text[j] == '+'))
            e += text[j++];
        bool expDigits = false;
        while (j < n && isDigit(text[j])) {
            e += text[j++];
            expDigits = true;
        }
        if (expDigits)
            norm += e;
    }
    double value = 0.0;
    auto res = std::from_chars(norm.data(), norm.data() + norm.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large gives an infinity, too small a zero, each with its sign.
        const bool neg = norm[0] == '-';
        const std::size_t e = std::min(norm.find('e'), norm.size());
        // Far beyond any double, and far from overflowing when the position
        // of the first digit is added: a 19-digit exponent only decides the sign.
        constexpr long kExpLimit = 1L << 40;
        long expValue = 0;
        if (e < norm.size()) {
            const char* first = norm.data() + e + 1 + (norm[e + 1] == '+' ? 1 : 0);
            if (std::from_chars(first, norm.data() + norm.size(), expValue).ec != std::errc())
                expValue = norm[e + 1] == '-' ? -kExpLimit : kExpLimit;
            expValue = std::clamp(expValue, -kExpLimit, kExpLimit);
        }
        // Power of ten of the first significant digit.
        const std::size_t point = std::min(norm.find('.'), e);
        const std::size_t firstSig = norm.find_first_of("123456789");
        long magnitude = firstSig < point ? static_cast<long>(point - firstSig) - 1
                                          : -static_cast<long>(firstSig - point);
        const bool big = magnitude + expValue > 0;
        value = big ? std::numeric_limits<double>::infinity() : 0.0;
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
