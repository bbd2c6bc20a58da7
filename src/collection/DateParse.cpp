/*
 * Checks a typed date of up to ten characters and rewrites it with hyphens and two-digit months
 * and days, keeping a time that follows it. ParseDateISO8601 splits the date by its length and by
 * whether it has hyphens, then CheckDate tests the parts and builds the result. The normalised
 * text is set even when the date is refused, so callers must go by the return value.
 */
#include "collection/DateParse.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Byte length of the first `count` UTF-8 characters of `text` (all of it when
// it holds fewer).
std::size_t Utf8CharsLength(std::string_view text, std::size_t count)
{
    std::size_t i = 0;
    for (std::size_t chars = 0; chars < count && i < text.size(); ++chars) {
        ++i;
        // Bytes of the form 10xxxxxx continue a character, so they are taken along and the cut
        // never falls inside one.
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i;
}

std::size_t Utf8CharCount(std::string_view text)
{
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// DateField `index` (from 1) of `text` split at `sep`; empty when it does not exist.
std::string_view DateField(std::string_view text, char sep, int index)
{
    // For "2024-05-17" and index 2 the loop moves start to 5, the next hyphen is at 7, and the
    // field is "05".
    std::size_t start = 0;
    for (int i = 1; i < index; ++i) {
        const std::size_t p = text.find(sep, start);
        if (p == std::string_view::npos)
            return {};
        start = p + 1;
    }
    const std::size_t end = text.find(sep, start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Plain decimal digits only; an empty text is not a number.
bool ReadNumber(std::string_view text, int64_t& value)
{
    if (text.empty())
        return false;
    // Written before the digits are checked: "12a" returns false but leaves 12 in value.
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        if (value < 1000000000)  // a date part never needs more; keeps it from overflowing
            value = value * 10 + (c - '0');
    }
    return true;
}

// Holds for 0 to 99 only; CheckDate passes months up to 12 and days up to 31.
std::string TwoDigits(int64_t v)
{
    return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10);
}

// Checks year, month and day and builds the normalised date into `n`.
bool CheckDate(std::string_view year, std::string_view month, std::string_view day, std::string& n)
{
    // `n` grows as the parts pass, so a refusal can leave it shortened: "2024-13-01" fails with
    // "2024" in it. A refused year leaves it unchanged.
    int64_t y = 0, m = 0, d = 0;
    if (!ReadNumber(year, y) || y < 1001 || y > 2999)
        return false;
    n = std::to_string(y);
    if (!ReadNumber(month, m))
        return false;
    // Month 0 means a year alone, and the day is then not looked at.
    if (m == 0)
        return true;
    if (m > 12)
        return false;
    n += '-';
    n += TwoDigits(m);
    if (!ReadNumber(day, d))
        return false;
    if (d == 0)
        return true;
    if (d > 31)
        return false;
    n += '-';
    n += TwoDigits(d);
    return true;
}

} // namespace

bool ParseDateISO8601(const std::string& text, std::string& normalised)
{
    const std::string_view all(text);
    const std::string_view date = all.substr(0, Utf8CharsLength(all, 10));
    // The time is the text between the first and second space. It is not checked.
    const std::string_view time = Utf8CharCount(all) > 10 ? DateField(all, ' ', 2) : std::string_view{};

    // Starts as the date as typed, which is what the caller gets back when the length or form
    // cannot be split.
    std::string n(date);
    bool ok = false;
    const bool hyphen = date.find('-') != std::string_view::npos;
    const std::size_t length = Utf8CharCount(date);
    std::string_view year, month, day;
    bool split = true;
    switch (length) {
    case 4:
        year = date;
        month = "0";
        day = "0";
        break;
    case 5:
        break;  // nothing to split: the empty year is refused
    case 6:
        if (hyphen) {
            year = DateField(date, '-', 1);
            month = DateField(date, '-', 2);
        } else {
            year = date.substr(0, 4);
            month = date.substr(4, 2);
        }
        day = "0";
        break;
    case 7:
        if (hyphen) {
            year = DateField(date, '-', 1);
            month = DateField(date, '-', 2);
            day = "0";
        } else {
            split = false;
        }
        break;
    case 8:
        if (hyphen) {
            year = DateField(date, '-', 1);
            month = DateField(date, '-', 2);
            day = DateField(date, '-', 3);
        } else {
            // The text has at least as many bytes as characters, so these offsets stay inside it.
            // "20240507" splits into 2024, 05 and 07.
            year = date.substr(0, 4);
            month = date.substr(4, 2);
            day = date.substr(6, 2);
        }
        break;
    case 9:
    case 10:
        if (hyphen) {
            year = DateField(date, '-', 1);
            month = DateField(date, '-', 2);
            day = DateField(date, '-', 3);
        } else {
            split = false;
        }
        break;
    default:
        split = false;
        break;
    }
    if (split)
        ok = CheckDate(year, month, day, n);

    normalised = n;
    if (!time.empty()) {
        normalised += ' ';
        normalised += time;
    }
    return ok;
}
