#pragma once
// Checks and normalises a typed date: "YYYY-MM-DD", "YYYYMMDD", "YYYY-M-D",
// "YYYY-MM", "YYYYMM" or "YYYY", with a year from 1001 to 2999, a month from
// 1 to 12 and a day from 1 to 31 (no calendar check). A month or day of 0 ends
// the date there. A time after the date (a blank, then a field) is carried
// along unchecked.
#include <string>

// True when the text's first ten characters hold such a date. `normalised`
// always receives the date as far as it was understood ("2021-03-04",
// "2021-03", "2021"), followed by a blank and the time part when there is one.
bool ParseDateISO8601(const std::string& text, std::string& normalised);
