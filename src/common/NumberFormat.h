#pragma once
// Numbers to text through the framework's masks, and text to numbers.
//
// Masks: "0" a digit always written (leading or trailing zeros), "#" a digit
// written only where the number has one; the leftmost "0" before the point
// fixes the least number of integer digits ("0#" writes 1 as "01"). "." is
// the place of the decimal separator; a separator with no digits after it
// is dropped. "," in the integer part asks for digit grouping. A leading
// "-" marks where the sign goes; a negative value always keeps its minus
// sign, a value that rounds to zero never has one. "%" multiplies by 100.
// "E"/"e" starts an exponent: "E+" always writes the exponent's sign, "E-"
// and a bare "E" followed by digits only a minus; a bare "E" writes the sign
// always; the "0"s after it give the least number of exponent digits (at
// least one). The mantissa of an exponent mask has one integer digit.
// "\" makes the next character literal; other characters are copied.
// Rounding is half away from zero on the value's shortest decimal form (so
// 1.005 gives "1.01"). A mask of "#" digits alone writes "0" for zero.
// NaN writes "NaN", infinities "Inf" and "-Inf".
#include <cstdint>
#include <string>
#include <string_view>

// The decimal separator ('.' or ','), found at start-up from 1.1 under "0.0".
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// Formats with the start-up decimal separator.
std::string Format(double value, std::string_view mask);
// Formats with an explicit decimal separator.
std::string Format(double value, std::string_view mask, char decimalSeparator);

// A mask parsed once, for writing many numbers with it (exports, lists):
// the same texts as Format.
class NumberMask {
public:
    explicit NumberMask(std::string_view mask);
    // With the start-up decimal separator, or an explicit one.
    std::string Format(double value) const;
    std::string Format(double value, char decimalSeparator) const;
    void AppendTo(std::string& out, double value) const;
    void AppendTo(std::string& out, double value, char decimalSeparator) const;
    // The number the text of `value` reads back as through ValLocal, to the
    // bit, worked out without the text where the mask writes digits alone
    // (no literal text, grouping, percent or exponent): a sort by what a
    // column shows.
    double ShownValue(double value) const;

    struct Parsed {
        std::string prefix;
        std::string suffix;
        std::size_t signPos = std::string::npos;  // where the sign goes in prefix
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

private:
    Parsed m_;
};

// The leading number of a text, 0 when there is none: blanks and TABs may
// come first, then an optional sign, digits with an optional decimal point
// and an optional exponent ("1.5e-3"). Reading stops at the first character
// that cannot continue the number. Val takes "." as the decimal point.
double Val(std::string_view text);
// The same with the start-up decimal separator.
double ValLocal(std::string_view text);
// The same accepting either "." or "," as the decimal separator (readers of
// the application's own files).
double ValAnySeparator(std::string_view text);

// Whether a number read from a typed field may stand as a value above
// `lower` (or at least `lower`): a typed 1e400 reads as an infinity, which no
// field takes, and NaN fails both.
bool FiniteAbove(double value, double lower);
bool FiniteAtLeast(double value, double lower);

// What a field shows again for the value it keeps after refusing a text:
// `shown` (the field's own look for it) where that reads back as the very
// same double, however small or large, else the shortest decimal that does,
// written out from 1e-7 to below 1e21 and with an exponent beyond ("1e-100",
// "1e+308"), with the start-up decimal separator. A mask's rounding would
// hand the next focus loss another number ("0" for 1e-100).
std::string KeptValueText(double value, std::string_view shown);

// Truncates toward zero into the int64 range (NaN gives 0), so counts read
// from outside can be range-checked without undefined conversions.
int64_t TruncateToInt64(double value);
