/*
 * Takes apart the text of a stored file's listing and turns a reading into a specimen. The listing
 * yields lines, a line yields an id and a date text, and these with the parsed reading fill the
 * specimen. A relative measurement is then divided by its reference, which must already lie on the
 * 1 nm grid. The functions keep nothing between calls.
 */
#include "dialogs/PRxxxImport.h"

#include "common/TextCompare.h"
#include "instruments/SerialLink.h"
#include "specimen/Specimen.h"

#include <algorithm>

namespace PRxxxImport {

namespace {

// "3" becomes "03"; an empty field becomes "0", and two or more characters stay as they are.
std::string TwoDigitField(const std::string& field)
{
    return field.size() < 2 ? "0" + field : field;
}

} // namespace

std::string StoredTitle(const std::string& name)
{
    // Only the copy is lowered. It keeps the length of `name`, so the place found in it cuts the
    // original: "Tile.MEA" gives "Tile".
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), LowerAscii);
    const std::size_t at = lower.find(".mea");
    return at == std::string::npos ? name : name.substr(0, at);
}

bool StoredFileLines(const std::string& reply, std::vector<std::string>& lines)
{
    lines.clear();
    std::string body = reply;
    if (!body.empty() && body.back() == '>')
        body.pop_back();
    // The first line is the command's echo.
    const std::size_t first = body.find('\n');
    if (first == std::string::npos)
        return false;
    body.erase(0, first + 1);
    const std::size_t statusEnd = body.find('\n');
    // With no line end after the status, substr takes all that is left, so a reply ending at
    // "00000" is accepted with no lines.
    if (TrimWhite(body.substr(0, statusEnd)) != "00000")
        return false;
    if (statusEnd == std::string::npos)
        return true;
    std::size_t start = statusEnd + 1;
    while (start < body.size()) {
        const std::size_t end = body.find('\n', start);
        std::string line = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!TrimWhite(line).empty())
            lines.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

MeasurementLine SplitMeasurementLine(const std::string& line)
{
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos)
        return {line, {}};
    return {line.substr(0, comma), TrimWhite(line.substr(comma + 1))};
}

std::string StoredAcquireDate(const std::string& dateText)
{
    const std::size_t blank = dateText.find(' ');
    const std::string day = blank == std::string::npos ? dateText : dateText.substr(0, blank);
    const std::string time = blank == std::string::npos ? std::string() : dateText.substr(blank + 1);
    const std::string month = NthField(day, "-", 1);
    const std::string dayOfMonth = NthField(day, "-", 2);
    // The year is the last four characters, whatever stands before them. A date without a blank
    // leaves the time empty, and the result then ends in a blank.
    const std::string year = day.size() >= 4 ? day.substr(day.size() - 4) : day;
    return year + "-" + TwoDigitField(month) + "-" + TwoDigitField(dayOfMonth) + " " + time;
}

bool IsLens(const std::string& accessoryName)
{
    return StartsWithIgnoringCase(accessoryName, "MS");
}

bool IsCosineReceptor(const std::string& accessoryName)
{
    return StartsWithIgnoringCase(accessoryName, "CR");
}

std::shared_ptr<Specimen> StoredSpecimen(const PRxxx::Reading& reading, const MeasurementLine& line, int64_t type,
                                         bool lens, const std::string& instrument, const std::string& serial)
{
    auto s = std::make_shared<Specimen>();
    s->Id1 = line.Id;
    s->Instrument = instrument;
    s->InstrSerNum = serial;
    s->AcquireDate = StoredAcquireDate(line.DateText);
    s->Type = type;
    if (lens && type == SpectrumType::Reflective)
        s->Geometry = "45c/0";
    s->DataStart = 380;
    s->DataEnd = reading.LastNm;
    s->DataInc = reading.Increment;
    s->NumData = reading.Points;
    s->NMeasurements = 1;
    s->DataVStart = 380;
    s->DataVEnd = std::min<int64_t>(reading.LastNm, 780);
    // With a last wavelength of 1080 and a step of 2 the visible part ends at 780 and has 400 / 2
    // + 1 = 201 points; a step of 0 counts as 1.
    s->DataVNumData = (s->DataVEnd - 380) / std::max<int64_t>(reading.Increment, 1) + 1;
    for (std::size_t k = 0; k < reading.Values.size(); ++k)
        s->DataOriginal[k] = reading.Values[k];
    return s;
}

void DivideByReference(Specimen& s, std::span<const double> reference1nm)
{
    for (int64_t k = 0; k < s.NumData; ++k) {
        // An offset from the first point, not a wavelength: at a step of 4, point 2 reads element
        // 8.
        const int64_t nm = k * s.DataInc;
        const double ref = nm >= 0 && nm < static_cast<int64_t>(reference1nm.size())
                               ? reference1nm[static_cast<std::size_t>(nm)]
                               : 0.0;
        const auto i = static_cast<std::size_t>(k);
        s.DataOriginal[i] = ref > 0.0 ? s.DataOriginal[i] / ref : 0.0;
    }
}

} // namespace PRxxxImport
