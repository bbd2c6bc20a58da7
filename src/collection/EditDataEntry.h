#pragma once
// The Data Editor's rules without the window: the wavelength checks of its
// list, rescaling the listed values between 0-1 and 0-100, and turning the
// typed rows into a specimen's spectrum.
#include "common/Color.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Specimen;

namespace EditDataEntry {

constexpr int64_t kMinNm = 200;
constexpr int64_t kMaxNm = 1100;
// The raw spectrum holds at most this many samples.
constexpr int64_t kMaxSamples = 3001;

// The wavelength field a check refused.
enum class RangeField { None, Start, End, Inc };

// Steps the resampling to the 1 nm grid can take. 6 and 8 nm would leave a
// specimen without a 1 nm spectrum, so they are not offered.
bool IsAllowedIncrement(int64_t inc);

// The checks of Enter, in order: start within 200..1100 nm, end within
// start..1100 nm, a step the resampling takes. The first failing field.
RangeField CheckRange(int64_t start, int64_t end, int64_t inc);
std::string RangeMessage(RangeField field);

// The wavelengths of the rows of a checked range: start, start + inc, ...,
// the last one not beyond end.
std::vector<int64_t> RowWavelengths(int64_t start, int64_t end, int64_t inc);

// The leading number of a text with the given decimal separator (the other of
// "." and "," ends the number); 0 when the text does not begin with one.
double ReadNumber(std::string_view text, char decimalSeparator);
// A wavelength field as whole nanometres (empty text reads as 0).
int64_t FieldNm(std::string_view text, char decimalSeparator);

// True when the whole text, blanks aside, is one finite number written with
// this decimal separator; a text holding the other separator is refused.
bool IsNumericText(std::string_view text, char decimalSeparator);

// A listed value times factor, written back as text; a text that is no
// number counts as 0.
std::string RescaleValue(std::string_view text, double factor, char decimalSeparator);
// A stored value as the list shows it: "##0.0#####".
std::string ValueText(double value, char decimalSeparator);

// One row of the list: the wavelength text and the value text.
struct Row {
    std::string Nm;
    std::string Value;
};

// What the window shows when Done is pressed.
struct Entry {
    std::string Id1;
    int64_t Type = -1;  // row of the type popup, -1 when none is chosen
    std::string StartText, EndText, IncText;
    bool FieldsEditable = true;  // a new specimen: the range fields are the user's
    bool Percent = false;        // the values are listed against 0-100
    std::vector<Row> Rows;
};

// A message to show, after a beep when Beep is set.
struct Notice {
    bool Beep = false;
    std::string Text;
};

struct StoreResult {
    bool Stored = false;
    std::vector<Notice> Notices;              // in the order they are shown
    RangeField BadField = RangeField::None;   // the field to focus, if any
    int64_t BadRow = -1;                      // the row whose value to edit, if any
};

// Checks the entry and writes it into s: Id1, Type, the range, one sample
// per row (divided by 100 against 0-100), the line colour settings. Nothing
// is written when a check before the values fails; a value that is not a
// number stops the writing at its row. Stored only when every row was taken;
// s is then marked as not yet resampled.
StoreResult StoreEntry(const Entry& entry, char decimalSeparator, Color spotColor, bool drawWithSpecColor,
                       Specimen& s);

} // namespace EditDataEntry
