/*
 * Turns typed text into a specimen's spectrum, with number reading going through ReadNumber so
 * that one decimal separator rules throughout. StoreEntry drives the rest: it runs the checks that
 * leave the specimen alone, compares the listed wavelengths with the range fields, and only then
 * writes, value by value. Reading is lenient while IsNumericText is strict, so a value such as
 * "12abc" reads as 12 but is refused when stored. No window is touched: messages and the field or
 * row to return to travel back in the StoreResult.
 */
#include "collection/EditDataEntry.h"

#include "common/BinaryIO.h"
#include "common/NumberFormat.h"
#include "specimen/Specimen.h"

#include <cmath>

namespace EditDataEntry {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

bool IsAllowedIncrement(int64_t inc)
{
    switch (inc) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 10:
        return true;
    default:
        return false;
    }
}

RangeField CheckRange(int64_t start, int64_t end, int64_t inc)
{
    if (start < kMinNm || start > kMaxNm)
        return RangeField::Start;
    // Start is known to be in range by now, so this also keeps end at 200 or above. The step need
    // not divide the range: 400 to 410 by 4 passes.
    if (end < start || end > kMaxNm)
        return RangeField::End;
    if (!IsAllowedIncrement(inc))
        return RangeField::Inc;
    return RangeField::None;
}

std::string RangeMessage(RangeField field)
{
    switch (field) {
    case RangeField::Start: return "Error found. The starting wavelength must be greater than or equal to 200.";
    case RangeField::End: return "Error found. The ending wavelength must be less than or equal to 1100.";
    case RangeField::Inc: return "Error found. The increment must be one of 1, 2, 3, 4, 5, 10.";
    case RangeField::None: break;
    }
    return {};
}

std::vector<int64_t> RowWavelengths(int64_t start, int64_t end, int64_t inc)
{
    std::vector<int64_t> nm;
    // A zero step would divide by zero below, and an end before start would give a negative count.
    if (inc <= 0 || end < start)
        return nm;
    // The floor drops a step that would pass end: 400 to 410 by 4 gives 2.5, so n is 2 and the
    // rows are 400, 404 and 408.
    const auto n = static_cast<int64_t>(std::floor(static_cast<double>(end - start) / static_cast<double>(inc)));
    nm.reserve(static_cast<std::size_t>(n + 1));
    for (int64_t i = 0; i <= n; ++i)
        nm.push_back(start + inc * i);
    return nm;
}

double ReadNumber(std::string_view text, char decimalSeparator)
{
    const char other = decimalSeparator == ',' ? '.' : ',';
    std::string t(text);
    // Val is handed a point as its decimal mark whatever the user's separator. With a comma in
    // force "1.234,5" becomes "1;234.5" and reads as 1, not as 1234.5.
    for (char& c : t) {
        if (c == other)
            c = ';';  // ends the number, as the separator not in force does
        else if (c == decimalSeparator)
            c = '.';
    }
    return Val(t);
}

int64_t FieldNm(std::string_view text, char decimalSeparator)
{
    // The fraction is cut off, not rounded: with a point in force "400.9" gives 400.
    return TruncateToInt64(ReadNumber(text, decimalSeparator));
}

bool IsNumericText(std::string_view text, char decimalSeparator)
{
    std::size_t i = 0, n = text.size();
    while (i < n && IsBlank(text[i]))
        ++i;
    while (n > i && IsBlank(text[n - 1]))
        --n;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Set by digits on either side of the separator, so "5." and ".5" both pass while a lone
    // separator or sign does not.
    bool digits = false;
    while (i < n && IsDigit(text[i])) {
        ++i;
        digits = true;
    }
    if (i < n && text[i] == decimalSeparator) {
        ++i;
        while (i < n && IsDigit(text[i])) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        bool expDigits = false;
        while (i < n && IsDigit(text[i])) {
            ++i;
            expDigits = true;
        }
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
        if (!expDigits)
            return false;
    }
    // Anything left over, such as a second separator or a unit, keeps i short of n. The finite
    // test catches a text of the right shape whose value is beyond a double, such as "1e999".
    return i == n && std::isfinite(ReadNumber(text, decimalSeparator));
}

std::string RescaleValue(std::string_view text, double factor, char decimalSeparator)
{
    // Twelve decimals undo the rounding noise of * 100 and * 0.01 without
    // costing a value typed to six decimals any of its digits.
    return Format(ReadNumber(text, decimalSeparator) * factor, "0.############", decimalSeparator);
}

std::string ValueText(double value, char decimalSeparator)
{
    return Format(value, "##0.0#####", decimalSeparator);
}

StoreResult StoreEntry(const Entry& entry, char decimalSeparator, Color spotColor, bool drawWithSpecColor,
                       Specimen& s)
{
    StoreResult result;
    auto notice = [&result](bool beep, std::string text) { result.Notices.push_back({beep, std::move(text)}); };

    const int64_t start = FieldNm(entry.StartText, decimalSeparator);
    const int64_t end = FieldNm(entry.EndText, decimalSeparator);
    const int64_t inc = FieldNm(entry.IncText, decimalSeparator);
    const auto rows = static_cast<int64_t>(entry.Rows.size());

    int errors = 0;
    if (!SpectrumType::Known(entry.Type)) {
        notice(true, "Error found. The specimen type has not been selected.");
        ++errors;
    } else if (rows == 0) {
        notice(true, "Error found. The spectral data list is empty.");
        ++errors;
    }
    if (errors == 0) {
        // Looks only for negative numbers and stops at the first. A text that is no number reads
        // as 0 and passes here, to be caught by IsNumericText in the writing loop, which can name
        // its row.
        for (const Row& row : entry.Rows) {
            if (ReadNumber(row.Value, decimalSeparator) < 0) {
                notice(true, "Error found. Spectral values cannot be negative.");
                ++errors;
                break;
            }
        }
    }
    if (errors > 0) {
        // Follows the specific notice without a second beep.
        notice(false, "Errors found. The specimen cannot be saved until the errors are corrected.");
        return result;
    }

    // The sample count is the number of rows; the fields must still describe
    // those rows, or the stored wavelengths would not be the listed ones.
    if (rows > kMaxSamples) {
        notice(true, "Error found. The spectral data list cannot hold more than 3001 values.");
        return result;
    }
    // Only editable fields can be at fault in a way the user can mend, so BadField is set in this
    // branch alone. With fixed fields the limits of 200 and 1100 are not applied, just the step.
    if (entry.FieldsEditable) {
        const RangeField bad = CheckRange(start, end, inc);
        if (bad != RangeField::None) {
            notice(true, RangeMessage(bad));
            result.BadField = bad;
            return result;
        }
    } else if (!IsAllowedIncrement(inc)) {
        notice(true, RangeMessage(RangeField::Inc));
        return result;
    }
    // The count is compared first, then each wavelength. 400 to 410 by 5 needs three rows reading
    // 400, 405 and 410; changing the step to 10 without rebuilding the list expects two and is
    // refused. With fixed fields the count is skipped, but every row must still lie at start + i *
    // inc.
    bool matches = !entry.FieldsEditable || static_cast<int64_t>(RowWavelengths(start, end, inc).size()) == rows;
    for (int64_t i = 0; matches && i < rows; ++i)
        matches = ReadNumber(entry.Rows[static_cast<std::size_t>(i)].Nm, decimalSeparator)
                  == static_cast<double>(start + i * inc);
    if (!matches) {
        notice(true, "Error found. Start, End and Inc. no longer match the spectral data list. "
                     "Set them back, or press Enter to build the list again.");
        return result;
    }

    // Writing starts here. If a value is refused below, s keeps these fields and the samples
    // before BadRow, so its contents count as a finished entry only when Stored is true.
    s.Id1 = entry.Id1;
    s.Type = entry.Type;
    s.DataStart = start;
    s.DataEnd = end;
    s.DataInc = inc;
    s.NumData = rows;

    // Samples are kept against 0-1, so 45.5 listed as a percentage is stored as about 0.455.
    const double factor = entry.Percent ? 0.01 : 1.0;
    for (int64_t i = 0; i < rows; ++i) {
        const Row& row = entry.Rows[static_cast<std::size_t>(i)];
        if (!IsNumericText(row.Value, decimalSeparator)) {
            notice(true, "A numeric format error was discovered for " + row.Nm + " nm.");
            result.BadRow = i;
            return result;
        }
        const double value = ReadNumber(row.Value, decimalSeparator) * factor;
        // A value no document can store would also take the colorimetry's
        // sums past the largest double; it stops at its row as a text that
        // is no number does, so the first bad row is the one named.
        if (!HeldAsSingle(value)) {
            notice(true, "The value at " + row.Nm + " nm is too large to hold.");
            result.BadRow = i;
            return result;
        }
        s.DataOriginal.at(static_cast<std::size_t>(i)) = value;
    }

    s.SpotColor = spotColor;
    s.DrawWithSpecColor = drawWithSpecColor;
    // The values are new: the 1 nm spectrum must be built again from them.
    s.Data1nmAvailable = false;
    result.Stored = true;
    return result;
}

} // namespace EditDataEntry
