/*
 * Answers the connection window's questions from plain text and fixed tables, keeping no state
 * between calls. A chosen list row is first reduced to an instrument name, and that name together
 * with a specimen type then selects option lists, a calibration prompt or an illuminant. Most of
 * the table lookups pass the name through Family, so that a Photo Research model shares the
 * family's entries; IlluminantChoice compares it unchanged. Apart from that widening, table names
 * are matched exactly, including case. A nullopt result tells the caller to leave a control alone,
 * which differs from an empty text.
 */
#include "instruments/InstrumentRules.h"
#include "common/TextCompare.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace InstrumentRules {

// Cuts at each comma and takes the rest of the text as the last entry, so n commas give n + 1
// entries: "M0,,M1," yields "M0", "", "M1" and "".
std::vector<std::string> SplitOptionList(std::string_view list)
{
    std::vector<std::string> entries;
    if (list.empty())
        return entries;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        entries.emplace_back(list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return entries;
}

// Without a blank, find gives npos and the whole row is the word. "i1Pro3(LA) 123" becomes
// "i1Pro3(LA)", dropping the serial number, while "Photo Research" is cut to "Photo" and has to be
// widened again.
std::string InstrumentNameFromRow(std::string_view row)
{
    const std::string_view word = row.substr(0, row.find(' '));
    if (EqualsIgnoringCase(word, "ColorEye"))
        return "ColorEye XTH";
    if (EqualsIgnoringCase(word, "Photo"))
        return "Photo Research";
    return std::string(word);
}

bool IsPhotoResearchFamily(std::string_view instrumentName)
{
    return EqualsIgnoringCase(instrumentName, "Photo Research")
        || (instrumentName.size() >= 2 && EqualsIgnoringCase(instrumentName.substr(0, 2), "PR"));
}

bool IsI1Pro3(std::string_view instrumentName)
{
    return EqualsIgnoringCase(instrumentName, "i1Pro3(LA)") || EqualsIgnoringCase(instrumentName, "i1Pro3(SA)");
}

std::optional<std::int64_t> SpectrumTypeCode(std::string_view typeName)
{
    if (typeName == "Emissive-Monitor")
        return 1;
    // Both types share code 0, so the stored code alone cannot tell them apart. As 0 is a valid
    // code, callers must test whether the optional holds a value, not whether the code is nonzero.
    if (typeName == "Emissive-Light" || typeName == "Emissive-Flash")
        return 0;
    if (typeName == "Reflective")
        return 3;
    if (typeName == "Transmissive")
        return 4;
    return std::nullopt;
}

// The search ignores case. The order fixes the rows of the type list: with "ambient" among the
// modes Reflective is row 3, without it row 1, while Emissive-Monitor stays row 0.
std::string I1ProSpecimenTypes(std::string_view modes)
{
    std::string lower(modes);
    // std::tolower is undefined for negative values other than EOF, hence the step through
    // unsigned char.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string types = "Emissive-Monitor,";
    if (lower.find("ambient") != std::string::npos)
        types += "Emissive-Light,Emissive-Flash,";
    return types + "Reflective,Transmissive";
}

std::int64_t ExpireMinutes(std::string_view secondsText)
{
    // strtod needs a terminated string, which a string_view does not promise, so the text is
    // copied first.
    const std::string text(secondsText);
    const double seconds = std::strtod(text.c_str(), nullptr);
    // strtod also accepts "inf" and "nan", and converting either to an integer is undefined, so
    // they read as 0. For ordinary answers, 299 seconds give 4 minutes, below kMinExpireMinutes,
    // and 300 give 5, which is not.
    if (!std::isfinite(seconds))
        return 0;
    return static_cast<std::int64_t>(std::trunc(seconds / 60.0));
}

bool AcceptedDeviceType(DeviceRow::Family family, std::string_view typeText)
{
    if (family == DeviceRow::Family::I1Pro)
        return EqualsIgnoringCase(typeText, "i1Pro");
    return IsI1Pro3(typeText);
}

std::string InstrumentList(const std::vector<DeviceRow>& rows)
{
    // Each device row ends in a comma because the fixed names follow. With no comma inside a row's
    // text, list position equals index in rows: after two devices, "MYIRO-1" is at position 2. No
    // devices leaves just the fixed names.
    std::string list;
    for (const DeviceRow& row : rows)
        list += row.Text() + ',';
    return list + std::string(kFixedInstrumentNames);
}

}  // namespace InstrumentRules

namespace InstrumentRules {

namespace {

// The family name the type and filter handlers compare against.
std::string_view Family(std::string_view instrumentName)
{
    // The result may be a view of the argument itself, so it must not outlive the caller's text.
    return IsPhotoResearchFamily(instrumentName) ? std::string_view("Photo Research") : instrumentName;
}

OptionLists Lists(std::string_view f, std::string_view g, std::string_view a, std::string_view i)
{
    return {std::string(f), std::string(g), std::string(a), std::string(i)};
}

}  // namespace

// Three outcomes have to stay apart: nullopt touches no control, an empty text is installed as an
// empty list, and a filled text offers entries. Spectrolino with Emissive-Light installs four
// empty lists, whereas FD-7 with Emissive-Monitor gives nullopt.
std::optional<OptionLists> EmissiveOptionLists(std::string_view typeName, std::string_view instrumentName,
    std::string_view prApertures)
{
    const std::string_view name = Family(instrumentName);
    // Only the i1Pro has flash lists; its i1Pro3 relatives get nullopt here.
    if (typeName == "Emissive-Flash")
        return name == "i1Pro" ? std::optional(Lists("Ambient", "0:d", "4 mm", "")) : std::nullopt;
    const bool monitor = typeName == "Emissive-Monitor";
    if (!monitor && typeName != "Emissive-Light")
        return std::nullopt;
    if (name == "ColorEye XTH" || name == "eXact")
        return Lists(monitor ? "" : "None", "", "", "");
    if (name == "Photo Research")
        return Lists("None", "d:0", prApertures, "");
    if (name == "Spectrolino")
        return monitor ? Lists("None", "", "4 mm", "") : Lists("", "", "", "");
    std::string_view aperture;
    if (name == "i1Pro" || name == "i1Pro3(SA)")
        aperture = "4 mm";
    else if (name == "i1Pro3(LA)")
        aperture = "8 mm";
    else if (name == "FD-7" && !monitor)
        aperture = "3.5 mm";
    else
        return std::nullopt;
    // The remaining instruments differ only in aperture. An i1Pro3(LA) gets "None" and "8 mm" for
    // a monitor, but "Ambient", "0:d" and "8 mm" for a light.
    return monitor ? Lists("None", "", aperture, "") : Lists("Ambient", "0:d", aperture, "");
}

std::string_view ReflectiveFilterOptionKey(std::string_view instrumentName)
{
    if (instrumentName == "i1Pro")
        return "HasUVcutFilter";
    if (instrumentName == "i1Pro3(LA)")
        return "HasPolarizer";
    return {};
}

// For "1" the i1Pro gets "UV-Cut" as its sole entry, while other names get a choice of two. An
// empty or different answer gives nullopt, so the filter control stays as it is.
std::optional<std::string> ReflectiveFilterFromAnswer(std::string_view instrumentName, std::string_view answer)
{
    if (answer == "0")
        return "None";
    if (answer == "1")
        return instrumentName == "i1Pro" ? "UV-Cut" : "None,Polarizer";
    return std::nullopt;
}

// The instrument name decides both the lists and the controls to enable. A name without a branch,
// such as MYIRO-1, gets four absent lists and no enabled control; eXact also gets no lists but has
// its illuminant control enabled.
OptionLists ReflectiveOptionLists(std::string_view instrumentName, std::string_view i1Revision,
    std::string_view prApertures, std::optional<std::string> deviceFilter, EnabledControls* enabled)
{
    const std::string_view name = Family(instrumentName);
    EnabledControls on;
    OptionLists lists;
    if (name == "ColorEye XTH") {
        lists = Lists("None", "Sphere-SCI,Sphere-SCE,Sphere-SCI+SCE", "5 mm,10 mm", "Xenon");
        on.geometry = on.aperture = true;
    } else if (name == "eXact") {
        on.illuminant = true;
    } else if (name == "FD-7") {
        lists = Lists("", "45:0", "3.5 mm", "M0 (Illum. A),M1 (D50),M2 (UV Cut)");
        // Lists fills all four members, so the filter is cleared here to leave that control alone
        // instead of emptying it.
        lists.filter.reset();
        on.illuminant = true;
    } else if (name == "i1Pro") {
        lists = Lists("", "45:0", "4 mm",
            i1Revision == "E" ? "M0 (Illum. A),M1 (D50),M2 (UV Cut),M0+M1+M2" : "M0 (Illum. A)");
        // The filter depends on the device's answer; if that was nullopt, the control keeps its
        // entries.
        lists.filter = std::move(deviceFilter);
        on.illuminant = true;
    } else if (name == "i1Pro3(LA)") {
        lists = Lists("", "45:0", "8 mm", "M0 (Illum. A),M1 (D50),M2 (UV Cut),M3 (Polarized),M0+M1+M2");
        lists.filter = std::move(deviceFilter);
        on.illuminant = true;
    } else if (name == "i1Pro3(SA)") {
        lists = Lists("None", "45:0", "4 mm", "M0 (Illum. A),M1 (D50),M2 (UV Cut),M0+M1+M2");
        on.illuminant = true;
    } else if (name == "Photo Research") {
        lists = Lists("None", "45a/0,45c/0,45x/0", prApertures, "M0,M1,M2,M3,FSLED,FS-ULED,LED,Daylight");
        on.illuminant = on.geometry = true;
    } else if (name == "Spectrolino") {
        lists = Lists("None,D65,Polarizer,UV-Cut", "45:0", "4 mm", "");
        // Resetting keeps the illuminant control unchanged, where the empty text given above would
        // have emptied it.
        lists.illuminant.reset();
    }
    if (enabled)
        *enabled = on;
    return lists;
}

// Photo Research gets fewer conditions here than for Reflective: M3 and Daylight are not offered.
// FD-7, eXact and ColorEye XTH have no transmissive lists.
std::optional<OptionLists> TransmissiveOptionLists(std::string_view instrumentName, std::string_view prApertures)
{
    const std::string_view name = Family(instrumentName);
    if (name == "i1Pro" || name == "i1Pro3(SA)" || name == "Spectrolino")
        return Lists("None", "d:0", "4 mm", "");
    if (name == "i1Pro3(LA)")
        return Lists("None", "d:0", "8 mm", "");
    if (name == "Photo Research")
        return Lists("None", "d:0", prApertures, "M0,M1,M2,FSLED,FS-ULED,LED");
    return std::nullopt;
}

// An empty result makes CalibrationStep call StepWithoutPrompt, so adding a prompt here for
// another name bypasses that hook for its family. The views refer to string literals and stay
// valid.
std::string_view CalibrationPrompt(std::string_view instrumentName)
{
    const std::string_view name = Family(instrumentName);
    if (name == "ColorEye XTH")
        return kXTHPrompt;
    if (name == "FD-7")
        return "Place the FD-7 on the white calibration tile, then click Calibrate.";
    if (name == "i1Pro")
        return "Place the i1Pro on the white calibration tile, then click Calibrate.";
    if (name == "MYIRO-1")
        return "Place the calibration tile on the MYIRO's aperture, then click Calibrate.";
    if (name == "Spectrolino")
        return "Place the Spectrolino on the white calibration tile, then click Calibrate.";
    return {};
}

ConditionEffect IlluminantChoice(std::string_view instrumentName, std::string_view entry)
{
    struct Row {
        const char* instrument;
        const char* entry;
        const char* illuminant;
        const char* filter;
        const char* stored;  // App.InstrumentIlluminant, or nullptr
        int fdMode;          // -1: none
    };
    // Each pair of instrument and entry occurs once. The same entry can mean different labels: "M2
    // (UV Cut)" gives "A" with "UV-Cut" on an i1Pro, but "No UV" with "None" on an i1Pro3(LA).
    static const Row rows[] = {
        {"i1Pro", "M0 (Illum. A)", "A", "None", nullptr, -1},
        {"i1Pro", "M1 (D50)", "D50", "None", nullptr, -1},
        {"i1Pro", "M2 (UV Cut)", "A", "UV-Cut", nullptr, -1},
        {"i1Pro", "M0+M1+M2", "M0+M1+M2", "None", nullptr, -1},
        {"i1Pro3(LA)", "M0 (Illum. A)", "A", "None", "M0", -1},
        {"i1Pro3(LA)", "M1 (D50)", "D50", "None", "M1", -1},
        {"i1Pro3(LA)", "M2 (UV Cut)", "No UV", "None", "M2", -1},
        {"i1Pro3(LA)", "M3 (Polarized)", "M3", "Polarizer", nullptr, -1},
        {"i1Pro3(LA)", "M0+M1+M2", "M0+M1+M2", "None", "M0+M1+M2", -1},
        {"i1Pro3(SA)", "M0 (Illum. A)", "A", "None", "M0", -1},
        {"i1Pro3(SA)", "M1 (D50)", "D50", "None", "M1", -1},
        {"i1Pro3(SA)", "M2 (UV Cut)", "No UV", "None", "M2", -1},
        {"i1Pro3(SA)", "M0+M1+M2", "M0+M1+M2", "None", "M0+M1+M2", -1},
        {"eXact", "M0 (Illum. A)", "A", "None", nullptr, -1},
        {"eXact", "M1 (D50)", "D50", "None", nullptr, -1},
        {"eXact", "M2 (UV Cut)", "A", "UV-Cut", nullptr, -1},
        {"eXact", "M3 (Polarized)", "A", "Polarizer", nullptr, -1},
        {"eXact", "M0+M2+M3", "M0+M2+M3", "None", nullptr, -1},
        {"FD-7", "M0 (Illum. A)", "A", "None", nullptr, 0},
        {"FD-7", "M1 (D50)", "D50", "None", nullptr, 2},
        {"FD-7", "M2 (UV Cut)", "A", "UV-Cut", nullptr, 160},
        {"MYIRO-1", "M0 (Illum. A)", "A", "None", "M0", -1},
        {"MYIRO-1", "M1 (D50)", "D50", "None", "M1", -1},
        {"MYIRO-1", "M2 (UV Cut)", "No UV", "UV-Cut", "M2", -1},
        {"MYIRO-1", "M0+M1+M2", "M0+M1+M2", "None", "M0+M1+M2", -1},
    };
    ConditionEffect effect;
    bool listed = false;
    for (const Row& row : rows) {
        if (instrumentName != row.instrument)
            continue;
        // Remembers that the instrument has rows even if this entry is not among them, which
        // decides the outcome after the loop.
        listed = true;
        if (entry != row.entry)
            continue;
        effect.matched = true;
        effect.illuminantText = row.illuminant;
        effect.filterText = row.filter;
        // A std::string must not be built from a null pointer, so storedIlluminant is set only
        // when the row has a text and is otherwise left absent.
        if (row.stored)
            effect.storedIlluminant = row.stored;
        // 0 is a real mode, used by the FD-7 for M0, so the absence marker has to be negative.
        if (row.fdMode >= 0)
            effect.fdMeasMode = row.fdMode;
        if (instrumentName == "i1Pro3(LA)" && entry == "M3 (Polarized)")
            effect.message = "Attach the polarizer to the i1Pro3 before calibrating";
        return effect;
    }
    // An instrument without rows shows the entry itself: "Photo Research" with "FSLED" gives the
    // illuminant text "FSLED" and leaves the filter absent. A listed instrument with an unknown
    // entry returns matched false instead.
    if (!listed) {
        effect.matched = true;
        effect.illuminantText = entry;
    }
    return effect;
}

// The filter matters only for a reflective Spectrolino, where "D65" gives "D65" and any other
// filter gives "M0 (Illum. A)". Types not named in a branch, such as Emissive-Flash on an i1Pro3,
// fall through to nullopt.
std::optional<std::string> IlluminantForFilter(std::string_view instrumentName, std::string_view typeName,
    std::string_view filter)
{
    const std::string_view name = Family(instrumentName);
    if (name == "ColorEye XTH")
        return "Xenon";
    if (name == "Photo Research")
        return "Unknown";
    if (name == "i1Pro3(LA)" || name == "i1Pro3(SA)") {
        if (typeName == "Emissive-Monitor" || typeName == "Emissive-Light")
            return "Specimen";
        if (typeName == "Reflective")
            return "M0 (Illum. A)";
        if (typeName == "Transmissive")
            return "Unknown";
    }
    if (name == "Spectrolino") {
        if (typeName == "Emissive-Monitor")
            return "Specimen";
        if (typeName == "Reflective")
            return filter == "D65" ? "D65" : "M0 (Illum. A)";
        if (typeName == "Transmissive")
            return "Unknown";
    }
    return std::nullopt;
}

}  // namespace InstrumentRules

namespace InstrumentRules {

// Rows carry serial numbers, so "i1Pro 123" and "i1Pro3(SA) 456" both reduce to "i1Pro"; other
// rows are returned whole. The prefix test is case-sensitive, and a row shorter than five
// characters simply does not match.
std::string InstrumentKey(std::string_view row)
{
    return row.substr(0, 5) == "i1Pro" ? std::string("i1Pro") : std::string(row);
}

}  // namespace InstrumentRules
