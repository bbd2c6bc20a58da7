/*
 * Turns an AppState into the preferences text and back, line by line: a key, a TAB and its fields.
 * The group functions build a table of entries that each hold a writer and a reader; FileText
 * walks the table in order, while Apply looks up the key of each line and runs its reader. The
 * order of lines matters, because the monitor and the reference specimen are derived from several
 * lines together. Read records a file it could not take whole, and SavePreferences renames that
 * file before it writes a new one.
 */
#include "settings/Preferences.h"

#include "colour/ConditionNames.h"
#include "colour/RgbSpaces.h"
#include "common/AtomicFile.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "common/QuotedText.h"
#include "common/TextCompare.h"
#include "specimen/Specimen.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace Preferences {

using ColorModule::CompandOf;
using ColorModule::CopyInto;
using ColorModule::UsableSpace;

// The position of a label is the number kept in Graph2DHAxis and Graph2DVAxis: "L*" is at position
// 6, so a 6 in the state is written as "L*" and read back as 6. Moving an entry leaves files
// readable, since they hold the label, but changes what the numbers in the state mean.
const std::array<std::string_view, 49> GraphAxisLabels = {
    "X", "Y", "Z", "x", "y", "\xE2\x88\x91" /* U+2211 */, "L*", "a*", "b*", "C*(ab)", "h(ab)",
    "u*", "v*", "C*(uv)", "h(uv)", "s",
    "CIECAM02 J", "CIECAM02 C", "CIECAM02 h", "CIECAM02 a", "CIECAM02 b",
    "nm", "pe", "v'", "", "R", "G", "B", "Photo.", "CCT",
    "V", "ISO1", "ISO2",
    "A:R/C", "A:G/M", "A:B/Y", "E:R/C", "E:G/M", "E:B/Y", "I:R/C", "I:G/M", "I:B/Y",
    "M:R/C", "M:G/M", "M:B/Y", "T:R/C", "T:G/M", "T:B/Y",
    "Specimen",
};

namespace {

// Far beyond any file this application writes (a full reference line is
// under 50 kB); a bigger file is not a preferences file.
constexpr std::uintmax_t kMaxFileSize = 8u * 1024u * 1024u;

// True when the field starts with a number the number reader takes.
bool HoldsNumber(std::string_view field)
{
    // Skips blanks and at most one sign, then wants a digit, or a decimal mark with a digit after
    // it. So "-,5" and "12abc" pass, while "-", "." and "- 5" do not. Text after the start of the
    // number is not looked at.
    std::size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t'))
        ++i;
    if (i < field.size() && (field[i] == '-' || field[i] == '+'))
        ++i;
    // The length is tested first, so asking about a place past the end of the field is allowed and
    // answers false.
    auto digit = [&](std::size_t k) { return k < field.size() && field[k] >= '0' && field[k] <= '9'; };
    if (digit(i))
        return true;
    return i < field.size() && (field[i] == '.' || field[i] == ',') && digit(i + 1);
}

// One line of the file as the reader sees it: the key, then TAB-separated fields.
class Line {
public:
    // The fields are views into the text given, so a Line must not outlive that text. Empty fields
    // are kept, so that the later ones hold their numbers: A, TAB, TAB, B gives three fields with
    // B as the third. A line without a TAB, even an empty one, still gives one field, which is why
    // Key() can take the front without a test.
    explicit Line(std::string_view text) : text_(text)
    {
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = text.find('\t', start);
            fields_.push_back(text.substr(start, tab == std::string_view::npos ? tab : tab - start));
            if (tab == std::string_view::npos)
                break;
            start = tab + 1;
        }
    }

    std::string_view Key() const { return fields_.front(); }

    // The characters after the line's first double quote, up to the next one
    // or the end of the line; empty when the line has no double quote.
    std::string Text() const
    {
        // The quotes are looked for in the whole line and not in one field, so a TAB inside the
        // quoted text is kept as part of it.
        const std::size_t open = text_.find('"');
        if (open == std::string_view::npos)
            return {};
        const std::size_t close = text_.find('"', open + 1);
        return std::string(text_.substr(open + 1, close == std::string_view::npos ? close : close - open - 1));
    }

    // Text without quotes counts as empty here, so a line that holds a bare TRUE reads as false. A
    // damaged flag line therefore switches its flag off, where a damaged number line would leave
    // its setting alone.
    bool IsTrue() const { return EqualsIgnoringCase(Text(), "TRUE"); }

    // Field k (the key is field 1) as a finite number, with "." or ",".
    std::optional<double> Real(std::size_t k) const
    {
        // The check by HoldsNumber comes before the conversion, so that a word is reported as no
        // number and does not turn into some value. A field past the end of the line gives no
        // value either.
        if (k < 1 || k > fields_.size() || !HoldsNumber(fields_[k - 1]))
            return std::nullopt;
        const double v = ValAnySeparator(fields_[k - 1]);
        if (!std::isfinite(v))
            return std::nullopt;
        return v;
    }

    std::optional<int64_t> Whole(std::size_t k) const
    {
        // Goes through Real, so a missing field, a word or a number that is not finite is refused
        // before the conversion to an integer is tried.
        const std::optional<double> v = Real(k);
        if (!v)
            return std::nullopt;
        return TruncateToInt64(*v);
    }

    // Fields 2, 3 and 4 as red, green and blue; all three must be numbers.
    std::optional<Color> Colour() const
    {
        const std::optional<int64_t> r = Whole(2), g = Whole(3), b = Whole(4);
        if (!r || !g || !b)
            return std::nullopt;
        // A component out of range is moved to the nearest end and the line is still taken: 300
        // becomes 255 and -5 becomes 0. The clamp works on 64 bits, before the narrowing to int,
        // so a huge number cannot wrap round into the range.
        auto component = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, 255)); };
        return Color::RGB(component(*r), component(*g), component(*b));
    }

private:
    std::string_view text_;
    std::vector<std::string_view> fields_;
};

// Collects the lines in one string, so the whole text exists before a file is touched. Put adds no
// quotes of its own; a text value has to arrive quoted, or Line::Text would not find it again.
// Take moves the string out and is meant as the last call.
class Writer {
public:
    void Put(std::string_view key, std::string_view value)
    {
        out_ += key;
        out_ += '\t';
        out_ += value;
        out_ += '\n';
    }
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

// Numbers always with "." so the file reads the same under every locale.
std::string Num(double value, std::string_view mask) { return Format(value, mask, '.'); }

// The quotes are part of the value because IsTrue looks only at what stands between double quotes.
std::string BoolWord(bool value) { return value ? "\"TRUE\"" : "\"FALSE\""; }

// Put adds the key and the first TAB, so the three numbers land in fields 2, 3 and 4, where
// Line::Colour looks for them.
std::string ColourFields(Color c)
{
    return Num(c.r, "###") + "\t" + Num(c.g, "###") + "\t" + Num(c.b, "###");
}

// Raised when a line needs an object that does not exist; reading stops there.
struct MissingObject {};

// Notes that the readers leave for Apply during one call. They concern settings that depend on
// several lines, which may come in another order than the one FileText uses, so they are acted on
// after the last line.
struct ReadContext {
    // Loading the picture waits for the last line, because the flag that says whether a logo is
    // used may come after the path.
    bool LogoFileRead = false;
    // Set when the reference's samples could not be resampled, either on their own line or after a
    // later change of its fields; Apply then returns a message.
    bool BadReference = false;
    // A monitor name or gamma was read after the last primaries line (or
    // there was none): the monitor is derived again once the file is read.
    bool MonitorDerivationPending = false;
    // A field of the defined reference was read after its samples.
    bool ReferenceChangedAfterDefinition = false;
};

using WriteFn = std::function<void(const AppState&, Writer&)>;
using ReadFn = std::function<void(const Line&, AppState&, ReadContext&)>;

// Holds both directions of a setting side by side, so an entry added to a group function is
// written and read without further wiring. Name is a view, so it has to refer to text that lives
// as long as the table, such as a literal. A writer may put no line at all, and a reader may leave
// the state as it was.
struct Key {
    std::string_view Name;
    WriteFn Write;
    ReadFn Read;
};

// A pointer to a member of one of the base parts converts to a pointer to a member of AppState, so
// one helper serves the settings of different parts. The lambdas copy the name and the member
// pointer, because they live on in the table after this call has returned.
Key BoolKey(std::string_view name, bool AppState::*m)
{
    return {name, [=](const AppState& s, Writer& w) { w.Put(name, BoolWord(s.*m)); },
            [=](const Line& l, AppState& s, ReadContext&) { s.*m = l.IsTrue(); }};
}

// One line for a pair of grid flags: written from the horizontal, read into both.
Key GridKey(std::string_view name, bool AppState::*h, bool AppState::*v)
{
    // With the horizontal flag on and the vertical one off, the line says TRUE and reading it
    // turns both on.
    return {name, [=](const AppState& s, Writer& w) { w.Put(name, BoolWord(s.*h)); },
            [=](const Line& l, AppState& s, ReadContext&) { s.*h = s.*v = l.IsTrue(); }};
}

Key ColourKey(std::string_view name, Color AppState::*m)
{
    return {name, [=](const AppState& s, Writer& w) { w.Put(name, ColourFields(s.*m)); },
            [=](const Line& l, AppState& s, ReadContext&) {
                // A colour is taken whole or not at all: when one component is missing or no
                // number, the present colour stays.
                if (const auto c = l.Colour())
                    s.*m = *c;
            }};
}

// The mask decides how many digits survive a save, so a value can come back rounded. A line
// without a finite number leaves the setting as it was.
Key RealKey(std::string_view name, double AppState::*m, std::string_view mask)
{
    return {name, [=](const AppState& s, Writer& w) { w.Put(name, Num(s.*m, mask)); },
            [=](const Line& l, AppState& s, ReadContext&) {
                if (const auto v = l.Real(2))
                    s.*m = *v;
            }};
}

// An integer written through a number mask and read back truncated.
Key WholeKey(std::string_view name, int64_t AppState::*m, std::string_view mask)
{
    return {name, [=](const AppState& s, Writer& w) { w.Put(name, Num(static_cast<double>(s.*m), mask)); },
            [=](const Line& l, AppState& s, ReadContext&) {
                if (const auto v = l.Whole(2))
                    s.*m = *v;
            }};
}

// An integer written as plain decimal digits.
Key IntegerKey(std::string_view name, int64_t AppState::*m)
{
    // Writing does not pass through a double, unlike WholeKey. Reading does in both, so integers
    // above 2 to the power of 53 may not come back exactly.
    return {name, [=](const AppState& s, Writer& w) { w.Put(name, std::to_string(s.*m)); },
            [=](const Line& l, AppState& s, ReadContext&) {
                if (const auto v = l.Whole(2))
                    s.*m = *v;
            }};
}

// Where the number readers keep the old value, this one takes what Text() gives: a line without a
// double quote clears the setting.
Key TextKey(std::string_view name, std::string AppState::*m)
{
    return {name, [=](const AppState& s, Writer& w) { w.Put(name, Quoted(s.*m, QuotedTabs::Keep)); },
            [=](const Line& l, AppState& s, ReadContext&) { s.*m = l.Text(); }};
}

// A code written as its word (no line for a code without one) and read back
// by comparing the words without regard to case; a text equal to none gives
// `otherwise`.
Key WordKey(std::string_view name, int64_t AppState::*m, std::vector<std::string_view> words, int64_t otherwise)
{
    // The place of a word in the list is its code: for the observer, "10_DEGREE" stands second and
    // reads as 1. Files hold the word, so reordering a list would leave them readable but change
    // what the codes in the state mean.
    return {name,
            [=](const AppState& s, Writer& w) {
                const int64_t v = s.*m;
                // The range is tested before the code is used as an index. As a code outside the
                // list gives no line, reading the file later leaves the setting at whatever the
                // state held before.
                if (v >= 0 && v < static_cast<int64_t>(words.size()))
                    w.Put(name, Quoted(words[static_cast<std::size_t>(v)], QuotedTabs::Keep));
            },
            [=](const Line& l, AppState& s, ReadContext&) {
                const std::string text = l.Text();
                for (std::size_t i = 0; i < words.size(); ++i) {
                    if (EqualsIgnoringCase(text, words[i])) {
                        s.*m = static_cast<int64_t>(i);
                        return;
                    }
                }
                s.*m = otherwise;
            }};
}

// An illuminant code as its word; a text equal to no word changes nothing.
Key IlluminantKey(std::string_view name, int64_t AppState::*m)
{
    return {name,
            [=](const AppState& s, Writer& w) {
                // Writer and reader stop at the same count, so a code at or past it is not written
                // and cannot come out of a file either.
                const int64_t v = s.*m;
                if (v >= 0 && v < static_cast<int64_t>(kStandardIlluminantCount))
                    w.Put(name, Quoted(IlluminantWord(v), QuotedTabs::Keep));
            },
            [=](const Line& l, AppState& s, ReadContext&) {
                const std::string text = l.Text();
                for (std::size_t i = 0; i < kStandardIlluminantCount; ++i) {
                    if (EqualsIgnoringCase(text, kIlluminantNames[i].word)) {
                        s.*m = static_cast<int64_t>(i);
                        return;
                    }
                }
            }};
}

// A Graph 2D axis as its label; letter case counts, and a text equal to no
// label changes nothing.
Key AxisKey(std::string_view name, int64_t AppState::*m)
{
    // Letter case has to count because some labels differ in nothing else: "X" is at position 0
    // and "x" at position 3. Comparing as WordKey does would turn an axis showing "x" into "X"
    // after one save and read.
    return {name,
            [=](const AppState& s, Writer& w) {
                const int64_t v = s.*m;
                if (v >= 0 && v < static_cast<int64_t>(GraphAxisLabels.size()))
                    w.Put(name, Quoted(GraphAxisLabels[static_cast<std::size_t>(v)], QuotedTabs::Keep));
            },
            [=](const Line& l, AppState& s, ReadContext&) {
                const std::string text = l.Text();
                for (std::size_t i = 0; i < GraphAxisLabels.size(); ++i) {
                    if (text == GraphAxisLabels[i]) {
                        s.*m = static_cast<int64_t>(i);
                        return;
                    }
                }
            }};
}

} // namespace

namespace {

// The exception ends the whole read and not just this line: Apply catches it, skips the lines that
// remain and keeps those already applied. SetStartUpValues() makes the specimen, so it should run
// before a file is applied.
Specimen& Reference(AppState& s)
{
    if (!s.PR_RefSpecimen)
        throw MissingObject{};
    return *s.PR_RefSpecimen;
}

// NumData is a plain field that can disagree with the storage, so it is bounded before it is used
// to index. With storage for 100 samples, a count of 120 gives 100 and a count of -3 gives 0.
int64_t ReferenceSamples(const Specimen& r)
{
    return std::clamp<int64_t>(r.NumData, 0, static_cast<int64_t>(r.DataOriginal.size()));
}

// The reference's samples resampled onto the 1 nm grid; false when its
// step or count describes no spectrum, which is then not taken.
bool Resampled(Specimen& reference)
{
    // Changes the specimen it is given and may fail part of the way, so both callers pass a copy
    // and take it over only on true. A count below 1 is refused before the resampling is tried.
    // Just out_of_range is turned into false; another exception goes on to the caller.
    try {
        if (reference.NumData < 1)
            return false;
        reference.Init1nmData();
        return true;
    } catch (const std::out_of_range&) {
        return false;
    }
}

// The monitor's white, matrix and inverse gamma from its chromaticities
// (white x, y, then red, green and blue x, y), its space and its gamma: a
// named space takes its own chromaticities and gamma, "Custom" those given.
void DeriveMonitor(AppState& s, const std::array<double, 8>& p)
{
    // Only "Custom" is checked, since a named space does not use the values given. The check wants
    // the primaries first and the white after them, while p starts with the white, hence the order
    // of the indices. An empty answer means that the values passed.
    const bool custom = EqualsIgnoringCase(s.MonRGBName, "Custom");
    // Values that give no usable space keep the default space.
    if (custom && !ColorModule::CheckCustomRGBSpace(p[2], p[3], p[4], p[5], p[6], p[7], p[0],
                                                    p[1], s.MonGamma)
                       .empty()) {
        s.SetMonitorSRGB();
        return;
    }
    // Without a white y the white is undefined: keep the one there is. A y
    // the file writes as 0.0000 counts as none, so the file that is written
    // reads back to the same white.
    const bool whiteY = std::abs(p[1]) >= 0.00005;
    // Scales the white so that its Y is 100. For x = 0.3127 and y = 0.3290, t is about 303.95, so
    // X is about 95.05 and Z about 303.95 - 95.05 - 100 = 108.91.
    const double t = whiteY ? 100.0 / p[1] : 0.0;
    const std::array<double, 3> white = {p[0] * t, 100.0, t - p[0] * t - 100.0};
    // The primaries and the white are replaced together or not at all, so that the stored white
    // stays the one that belongs to the stored chromaticities.
    if (whiteY && std::isfinite(white[0]) && std::isfinite(white[2])) {
        // These copies do not test the size of their targets. Callers have to make sure that
        // MonPrimaries holds at least 8 values and MonWhite at least 3, as both the primaries
        // reader and Apply do.
        std::copy(p.begin(), p.end(), s.MonPrimaries.begin());
        std::copy(white.begin(), white.end(), s.MonWhite.begin());
    }
    // Built in locals, so that MonXYZtoRGB and MonInvGamma are not overwritten with a result that
    // UsableSpace refuses.
    Array2D<double> m(3, 3);
    double inv = 0;
    ColorModule::CreateXYZtoRGBMatrix(s.MonRGBName, p[2], p[3], p[4], p[5], p[6], p[7], p[0], p[1],
                                      s.MonGamma, m, inv);
    if (!UsableSpace(m, inv)) {
        s.SetMonitorSRGB();
        return;
    }
    CopyInto(s.MonXYZtoRGB, m);
    s.MonInvGamma = inv;
    // The gamma is taken back from the inverse because a named space brings its own, which may
    // differ from the one read: an inverse of 0.5 sets the gamma to 2, whatever a MONITOR_GAMMA
    // line said.
    s.MonGamma = 1.0 / inv;
}

std::vector<Key> ColourSpaceKeys()
{
    // The order of these entries carries meaning. MONITOR_PRIMARIES follows the name and gamma
    // that it is derived with, and PRxxx_REF_DEC follows the start, end, step and count. The count
    // above all has to come first, because the samples line reads as many values as the count
    // says.
    std::vector<Key> keys;
    keys.push_back({"RGB_SPACE", [](const AppState& s, Writer& w) { w.Put("RGB_SPACE", Quoted(s.grgbname, QuotedTabs::Keep)); },
                    [](const Line& l, AppState& s, ReadContext&) {
                        // The name is tried on locals first. The name, matrix, inverse gamma and
                        // companding describe one space, so they change together or stay together.
                        const std::string name = l.Text();
                        Array2D<double> m(3, 3);
                        double inv = 0;
                        ColorModule::CreateXYZtoRGBMatrix(name, 0, 0, 0, 0, 0, 0, 0, 0, 0, m, inv);
                        // A name of no known space keeps the space there is.
                        if (!UsableSpace(m, inv))
                            return;
                        s.grgbname = name;
                        CopyInto(s.gXYZtoRGB, m);
                        s.ginvgamma = inv;
                        s.gcompand = CompandOf(name);
                    }});
    keys.push_back(BoolKey("LINK_RGB_TO_ILLUMINANT", &AppState::LinkRGBToIlluminant));
    keys.push_back(RealKey("LIGHT_THRESHOLD", &AppState::LightThreshold, "##0.000000E"));
    keys.push_back({"MONITOR_RGB", [](const AppState& s, Writer& w) { w.Put("MONITOR_RGB", Quoted(s.MonRGBName, QuotedTabs::Keep)); },
                    [](const Line& l, AppState& s, ReadContext& ctx) {
                        const std::string name = l.Text();
                        // A named space can be tried at once, and the matrix made for that is
                        // thrown away. "Custom" cannot, because its primaries may stand on a later
                        // line; its check waits for DeriveMonitor.
                        if (!EqualsIgnoringCase(name, "Custom")) {
                            Array2D<double> m(3, 3);
                            double inv = 0;
                            ColorModule::CreateXYZtoRGBMatrix(name, 0, 0, 0, 0, 0, 0, 0, 0, 0, m, inv);
                            if (!UsableSpace(m, inv))
                                return;
                        }
                        s.MonRGBName = name;
                        s.MonCompand = CompandOf(name);
                        // Until the primaries line or the end of Apply derives the monitor again,
                        // its matrix still belongs to the space before this line.
                        ctx.MonitorDerivationPending = true;
                    }});
    keys.push_back({"MONITOR_GAMMA",
                    [](const AppState& s, Writer& w) { w.Put("MONITOR_GAMMA", Num(s.MonGamma, "0.00")); },
                    [](const Line& l, AppState& s, ReadContext& ctx) {
                        const auto g = l.Real(2);
                        if (!g)
                            return;
                        // A gamma of 2.2 gives an inverse of about 0.4545. Zero would divide by
                        // zero and a negative gamma makes no curve, so both are taken as 1.
                        if (*g > 0) {
                            s.MonGamma = *g;
                            s.MonInvGamma = 1.0 / *g;
                        } else {
                            s.MonGamma = 1.0;
                            s.MonInvGamma = 1.0;
                        }
                        ctx.MonitorDerivationPending = true;
                    }});
    keys.push_back({"MONITOR_PRIMARIES",
                    [](const AppState& s, Writer& w) {
                        // The line has eight numbers whatever the list holds, with 0 for a missing
                        // one, so that each value has a fixed place: the white x is field 2 and
                        // the blue y is field 9.
                        std::string value;
                        for (std::size_t i = 0; i < 8; ++i) {
                            if (i > 0)
                                value += '\t';
                            value += Num(i < s.MonPrimaries.size() ? s.MonPrimaries[i] : 0.0, "0.0000");
                        }
                        w.Put("MONITOR_PRIMARIES", value);
                    },
                    [](const Line& l, AppState& s, ReadContext& ctx) {
                        // Tested before the loop because the fallback there indexes MonPrimaries,
                        // and DeriveMonitor copies into both lists.
                        if (s.MonPrimaries.size() < 8 || s.MonWhite.size() < 3)
                            throw MissingObject{};
                        std::array<double, 8> p{};
                        // A field that is missing or no number keeps the present value, so one
                        // damaged number does not cost the other seven. The key is field 1, hence
                        // p[0] is field 2.
                        for (std::size_t i = 0; i < 8; ++i)
                            p[i] = l.Real(i + 2).value_or(s.MonPrimaries[i]);
                        // Deriving now uses the name and gamma read so far, which settles what was
                        // pending. A name or gamma line further down sets the flag again.
                        ctx.MonitorDerivationPending = false;
                        DeriveMonitor(s, p);
                    }});

    // The Photo Research white reference: written only while one is defined.
    auto whileDefined = [](auto write) {
        // The inner writer is handed the specimen itself and so needs no null test of its own. It
        // is captured by value, as the lambda returned outlives this call.
        return [write](const AppState& s, Writer& w) {
            if (s.PR_RefSpecDefined && s.PR_RefSpecimen)
                write(*s.PR_RefSpecimen, w);
        };
    };
    // A change of the identifier does not ask for another resampling, unlike a change of the
    // start, end, step or count.
    keys.push_back({"PRxxx_REF_ID", whileDefined([](const Specimen& r, Writer& w) { w.Put("PRxxx_REF_ID", Quoted(r.Id1, QuotedTabs::Keep)); }),
                    [](const Line& l, AppState& s, ReadContext&) { Reference(s).Id1 = l.Text(); }});
    // This helper holds references to locals, so it must not leave the function. The two lambdas
    // it stores in the table copy the name and the member pointer instead.
    auto field = [&](std::string_view name, int64_t Specimen::*m) {
        keys.push_back({name, whileDefined([=](const Specimen& r, Writer& w) {
                            w.Put(name, Num(static_cast<double>(r.*m), "###"));
                        }),
                        [=](const Line& l, AppState& s, ReadContext& ctx) {
                            Specimen& r = Reference(s);
                            if (const auto v = l.Whole(2)) {
                                r.*m = *v;
                                // While no reference is defined, the samples line is still to come
                                // and will resample with this value. Once one is defined, its 1 nm
                                // data were made from the old value, and Apply has to make them
                                // again.
                                if (s.PR_RefSpecDefined)
                                    ctx.ReferenceChangedAfterDefinition = true;
                            }
                        }});
    };
    field("PRxxx_REF_START", &Specimen::DataStart);
    field("PRxxx_REF_END", &Specimen::DataEnd);
    field("PRxxx_REF_INC", &Specimen::DataInc);
    keys.push_back({"PRxxx_REF_NPTS", whileDefined([](const Specimen& r, Writer& w) {
                        w.Put("PRxxx_REF_NPTS", Num(static_cast<double>(r.NumData), "###"));
                    }),
                    [](const Line& l, AppState& s, ReadContext& ctx) {
                        Specimen& r = Reference(s);
                        // The samples live in a fixed array: a count it cannot hold is not taken.
                        const auto n = l.Whole(2);
                        // Both the fixed size and the actual size of the storage limit the count.
                        // When a count is refused the earlier one stays, and the samples line then
                        // reads that many values. Zero is taken here, but resampling with it
                        // fails, so it cannot lead to a defined reference.
                        if (n && *n >= 0 && *n <= static_cast<int64_t>(std::min(Specimen::kRawSize, r.DataOriginal.size()))) {
                            r.NumData = *n;
                            if (s.PR_RefSpecDefined)
                                ctx.ReferenceChangedAfterDefinition = true;
                        }
                    }});
    keys.push_back({"PRxxx_REF_DEC", whileDefined([](const Specimen& r, Writer& w) {
                        // A TAB follows each sample, the last one too, so the line ends in an
                        // empty field. That does no harm, because the reader goes by NumData: with
                        // three samples it reads fields 2 to 4 and does not reach field 5.
                        std::string value;
                        const int64_t n = ReferenceSamples(r);
                        for (int64_t i = 0; i < n; ++i) {
                            value += Num(r.DataOriginal[static_cast<std::size_t>(i)], "0.000000E");
                            value += '\t';
                        }
                        w.Put("PRxxx_REF_DEC", value);
                    }),
                    [](const Line& l, AppState& s, ReadContext& ctx) {
                        Specimen& r = Reference(s);
                        // The new samples go into a copy, so a reference that was already there
                        // keeps its old samples when the new ones cannot be resampled.
                        Specimen filled = r;
                        // The count comes from the specimen and not from the line. With a count of
                        // 3 and two numbers on the line, the third sample becomes 0; with five
                        // numbers, the last two are ignored.
                        const int64_t n = ReferenceSamples(filled);
                        for (int64_t i = 0; i < n; ++i)
                            filled.DataOriginal[static_cast<std::size_t>(i)] =
                                l.Real(static_cast<std::size_t>(i) + 2).value_or(0.0);
                        if (!Resampled(filled)) {
                            ctx.BadReference = true;
                            return;
                        }
                        r = filled;
                        // The samples line is what makes a reference defined when a file is read;
                        // the fields before it only prepare for it. As they have now been used,
                        // the pending change is cleared below.
                        s.PR_RefSpecDefined = true;
                        ctx.ReferenceChangedAfterDefinition = false;
                    }});
    return keys;
}

std::vector<Key> CollectionKeys()
{
    std::vector<Key> keys;
    keys.push_back(WordKey("COLLECTION_OBSERVER", &AppState::CollObserver, {"2_DEGREE", "10_DEGREE"}, 0));
    keys.push_back(IlluminantKey("COLLECTION_ILLUMINANT", &AppState::CollIlluminant));
    keys.push_back(RealKey("COLLECTION_CCOEF", &AppState::CollCcoef, "0.0#####E+"));
    keys.push_back(RealKey("COLLECTION_CHROMA_INDUCTANCE_FACTOR", &AppState::CollChromInductFactor, "0.0#####E+"));
    keys.push_back(RealKey("COLLECTION_DEGREE_OF_ADAPTATION", &AppState::CollDegreeOfAdapt, "0.0#####E+"));
    keys.push_back(RealKey("COLLECTION_AMBIENT_LUMINANCE", &AppState::CollLuminanceAmbient, "0.0#####E+"));
    // The last argument is the code for a text that matches none of the words. It differs from key
    // to key: an unknown light unit reads as 1, which is "W/(m^2)", while an unknown observer
    // reads as 0, which is "2_DEGREE".
    keys.push_back(WordKey("COLLECTION_LIGHT_UNITS", &AppState::CollLightUnits, {"lx", "W/(m^2)"}, 1));
    keys.push_back(WordKey("COLLECTION_MONITOR_UNITS", &AppState::CollMonitorUnits, {"cd/m^2", "W/(m^2 sr)"}, 1));
    keys.push_back(BoolKey("COLLECTION_DRAW_WITH_SPECTRAL_BACKGROUND", &AppState::CollSpecDrawWithSpectralBackground));
    keys.push_back(ColourKey("COLLECTION_SPECTRUM_BACKGROUND_COLOR", &AppState::CollSpecBackgroundColor));
    keys.push_back(BoolKey("COLLECTION_DRAW_WITH_ORIGINAL_DATA", &AppState::CollSpecDrawWithOriginalData));
    keys.push_back(BoolKey("COLLECTION_DRAW_WITH_SPECIMEN_COLOR", &AppState::CollSpecDrawWithSpecimenColor));
    keys.push_back(ColourKey("COLLECTION_SPECTRUM_LINE_COLOR", &AppState::CollSpecLineColor));
    keys.push_back(WholeKey("COLLECTION_SPECTRUM_LINE_WIDTH", &AppState::CollSpecLineWidth, "##"));
    keys.push_back(GridKey("COLLECTION_SHOW_SPECTRUM_GRID", &AppState::CollSpecShowGridH, &AppState::CollSpecShowGridV));
    keys.push_back(ColourKey("COLLECTION_SPECTRUM_GRID_COLOR", &AppState::CollSpecGridLineColor));
    keys.push_back({"COLLECTION_LOG_SCALE_MIN",
                    [](const AppState& s, Writer& w) { w.Put("COLLECTION_LOG_SCALE_MIN", Num(s.CollSpecLogScaleMin, "0.0####")); },
                    [](const Line& l, AppState& s, ReadContext&) {
                        // A value of -3 becomes 0.001 and 0 becomes 1, while 0.01 is kept as it
                        // is. The state holds the limit itself, so the writer puts out 0.001 and
                        // not the exponent.
                        auto v = l.Real(2);
                        if (!v)
                            return;
                        // Zero or below is an exponent of ten.
                        s.CollSpecLogScaleMin = *v <= 0 ? std::pow(10.0, *v) : *v;
                    }});
    keys.push_back(TextKey("COLLECTION_RT_SPECTRUM_SCALE", &AppState::CollSpecRTScale));
    keys.push_back(RealKey("COLLECTION_RT_SCALE_FACTOR", &AppState::CollSpecRTScaleFactor, "##0"));
    keys.push_back(WordKey("COLLECTION_SPECTRUM_EMISSIVE_SCALING", &AppState::CollSpecScaleEmissiveLight,
                           {"MAXIMUM OF EACH", "MAXIMUM OF ALL", "VALUE AT 560NM"}, 2));
    keys.push_back(WordKey("COLLECTION_SPECTRUM_Y_AXIS_SCALING", &AppState::CollSpecYAxisScaling,
                           {"LINEAR", "LOGARITHMIC"}, 1));
    return keys;
}

std::vector<Key> DifferenceKeys()
{
    // Points to a literal, so the lambdas stored in the table can go on using it after this
    // function has returned.
    constexpr const char* e = "0.0#####E+";
    std::vector<Key> keys;
    keys.push_back(WordKey("DIFFERENCE_OBSERVER", &AppState::DiffObserver, {"2_DEGREE", "10_DEGREE"}, 0));
    keys.push_back(IlluminantKey("DIFFERENCE_ILLUMINANT", &AppState::DiffIlluminant));
    keys.push_back(ColourKey("DIFFERENCE_CHART_SURROUND_COLOR", &AppState::DiffChartSurroundColor));
    keys.push_back(RealKey("DIFFERENCE_CMC_CHROMA_WEIGHTING", &AppState::DiffCMCc, e));
    keys.push_back(RealKey("DIFFERENCE_CMC_LIGHTNESS_WEIGHTING", &AppState::DiffCMCl, e));
    keys.push_back(RealKey("DIFFERENCE_CCOEF", &AppState::DiffCcoef, e));
    keys.push_back(RealKey("DIFFERENCE_CHROMA_INDUCTANCE_FACTOR", &AppState::DiffChromInductFactor, e));
    keys.push_back(RealKey("DIFFERENCE_DEGREE_OF_ADAPTATION", &AppState::DiffDegreeOfAdapt, e));
    keys.push_back(RealKey("DIFFERENCE_AMBIENT_LUMINANCE", &AppState::DiffLuminanceAmbient, e));
    keys.push_back(RealKey("DIFFERENCE_DE1994_CHROMA_WEIGHTING", &AppState::DiffkC94, e));
    keys.push_back(RealKey("DIFFERENCE_DE1994_HUE_WEIGHTING", &AppState::DiffkH94, e));
    keys.push_back(RealKey("DIFFERENCE_DE1994_LIGHTNESS_WEIGHTING", &AppState::DiffkL94, e));
    keys.push_back(RealKey("DIFFERENCE_DE2000_CHROMA_WEIGHTING", &AppState::DiffkC2000, e));
    keys.push_back(RealKey("DIFFERENCE_DE2000_HUE_WEIGHTING", &AppState::DiffkH2000, e));
    keys.push_back(RealKey("DIFFERENCE_DE2000_LIGHTNESS_WEIGHTING", &AppState::DiffkL2000, e));
    keys.push_back(ColourKey("DIFFERENCE_SPECTRUM_AXES_LINE_COLOR", &AppState::DiffSpecAxesLineColor));
    keys.push_back(ColourKey("DIFFERENCE_SPECTRUM_BACKGROUND_COLOR", &AppState::DiffSpecBackgroundColor));
    keys.push_back(ColourKey("DIFFERENCE_SPECTRUM_LINE_COLOR", &AppState::DiffSpecLineColor));
    keys.push_back(WholeKey("DIFFERENCE_SPECTRUM_LINE_WIDTH", &AppState::DiffSpecLineWidth, "##"));
    keys.push_back(GridKey("DIFFERENCE_SHOW_SPECTRUM_GRID", &AppState::DiffSpecShowGridH, &AppState::DiffSpecShowGridV));
    keys.push_back(ColourKey("DIFFERENCE_SPECTRUM_GRID_COLOR", &AppState::DiffSpecGridLineColor));
    for (std::size_t k = 0; k < 4; ++k) {
        static constexpr std::array<std::string_view, 4> zoneKeys = {"DIFFERENCE_ZONE_1", "DIFFERENCE_ZONE_2",
                                                                     "DIFFERENCE_ZONE_3", "DIFFERENCE_ZONE_4"};
        // Each pair of lambdas gets its own copy of k and name, so k = 0 stays tied to
        // DIFFERENCE_ZONE_1 after the loop has moved on.
        const std::string_view name = zoneKeys[k];
        keys.push_back({name,
                        [=](const AppState& s, Writer& w) {
                            // A value that the list does not hold is written as 0. Reading is
                            // stricter: a line for such a value has no place to go and ends the
                            // read.
                            w.Put(name, Num(k < s.DiffZoneValues.size() ? s.DiffZoneValues[k] : 0.0, e));
                        },
                        [=](const Line& l, AppState& s, ReadContext&) {
                            if (k >= s.DiffZoneValues.size())
                                throw MissingObject{};
                            if (const auto v = l.Real(2))
                                s.DiffZoneValues[k] = *v;
                        }});
    }
    keys.push_back(TextKey("DIFFERENCE_PASS/FAIL_METRIC", &AppState::DiffPassFailMetric));

    // The rows share one number format and are written in this order. The compiler accepts a
    // pairing of a key with the wrong double member, so a new row needs care:
    // DIFFERENCE_THRESHOLD_CIEXYZ_X and DIFFERENCE_THRESHOLD_CIEXYY_X differ by one letter but
    // belong to DiffThreshdXt and DiffThreshdxc.
    const std::pair<std::string_view, double AppState::*> thresholds[] = {
        {"DIFFERENCE_THRESHOLD_DE_CIELAB", &AppState::DiffThreshdEab},
        {"DIFFERENCE_THRESHOLD_DE_CMC", &AppState::DiffThreshdECMC},
        {"DIFFERENCE_THRESHOLD_DE_1994", &AppState::DiffThreshdE94},
        {"DIFFERENCE_THRESHOLD_DE_2000", &AppState::DiffThreshdE2000},
        {"DIFFERENCE_THRESHOLD_CIEXYZ_X", &AppState::DiffThreshdXt},
        {"DIFFERENCE_THRESHOLD_CIEXYZ_Y", &AppState::DiffThreshdYt},
        {"DIFFERENCE_THRESHOLD_CIEXYZ_Z", &AppState::DiffThreshdZt},
        {"DIFFERENCE_THRESHOLD_CIEXYY_X", &AppState::DiffThreshdxc},
        {"DIFFERENCE_THRESHOLD_CIEXYY_Y", &AppState::DiffThreshdyc},
        {"DIFFERENCE_THRESHOLD_CIECAM02_J", &AppState::DiffThreshdJCIE},
        {"DIFFERENCE_THRESHOLD_CIECAM02_C", &AppState::DiffThreshdCCIE},
        {"DIFFERENCE_THRESHOLD_CIECAM02_H", &AppState::DiffThreshdHCIE},
        {"DIFFERENCE_THRESHOLD_CIECAM02_AC", &AppState::DiffThreshdacCIE},
        {"DIFFERENCE_THRESHOLD_CIECAM02_BC", &AppState::DiffThreshdbcCIE},
        {"DIFFERENCE_THRESHOLD_CIELAB_L", &AppState::DiffThreshdLstar},
        {"DIFFERENCE_THRESHOLD_CIELAB_A", &AppState::DiffThreshdastar},
        {"DIFFERENCE_THRESHOLD_CIELAB_B", &AppState::DiffThreshdbstar},
        {"DIFFERENCE_THRESHOLD_CIELAB_C", &AppState::DiffThreshdCstarab},
        {"DIFFERENCE_THRESHOLD_CIELAB_H", &AppState::DiffThreshdhab},
        {"DIFFERENCE_THRESHOLD_CIELAB_EC", &AppState::DiffThreshdEC},
        {"DIFFERENCE_THRESHOLD_CIELUV_U", &AppState::DiffThreshdustar},
        {"DIFFERENCE_THRESHOLD_CIELUV_V", &AppState::DiffThreshdvstar},
        {"DIFFERENCE_THRESHOLD_CIELUV_C", &AppState::DiffThreshdCstaruv},
        {"DIFFERENCE_THRESHOLD_CIELUV_H", &AppState::DiffThreshdhuv},
        {"DIFFERENCE_THRESHOLD_CIELUV_S", &AppState::DiffThreshdsuv},
        {"DIFFERENCE_THRESHOLD_CD", &AppState::DiffThreshdcd},
        {"DIFFERENCE_THRESHOLD_LUX", &AppState::DiffThreshdlux},
        {"DIFFERENCE_THRESHOLD_CCT", &AppState::DiffThreshdCCT},
        {"DIFFERENCE_THRESHOLD_STATUS_V", &AppState::DiffThreshdVdens},
        {"DIFFERENCE_THRESHOLD_STATUS_ISO1", &AppState::DiffThreshdISO1},
        {"DIFFERENCE_THRESHOLD_STATUS_ISO2", &AppState::DiffThreshdISO2},
        {"DIFFERENCE_THRESHOLD_STATUS_A_RED", &AppState::DiffThreshdAdensR},
        {"DIFFERENCE_THRESHOLD_STATUS_A_GREEN", &AppState::DiffThreshdAdensG},
        {"DIFFERENCE_THRESHOLD_STATUS_A_BLUE", &AppState::DiffThreshdAdensB},
        {"DIFFERENCE_THRESHOLD_STATUS_E_RED", &AppState::DiffThreshdEdensR},
        {"DIFFERENCE_THRESHOLD_STATUS_E_GREEN", &AppState::DiffThreshdEdensG},
        {"DIFFERENCE_THRESHOLD_STATUS_E_BLUE", &AppState::DiffThreshdEdensB},
        {"DIFFERENCE_THRESHOLD_STATUS_I_RED", &AppState::DiffThreshdIdensR},
        {"DIFFERENCE_THRESHOLD_STATUS_I_GREEN", &AppState::DiffThreshdIdensG},
        {"DIFFERENCE_THRESHOLD_STATUS_I_BLUE", &AppState::DiffThreshdIdensB},
        {"DIFFERENCE_THRESHOLD_STATUS_M_RED", &AppState::DiffThreshdMdensR},
        {"DIFFERENCE_THRESHOLD_STATUS_M_GREEN", &AppState::DiffThreshdMdensG},
        {"DIFFERENCE_THRESHOLD_STATUS_M_BLUE", &AppState::DiffThreshdMdensB},
        {"DIFFERENCE_THRESHOLD_STATUS_T_RED", &AppState::DiffThreshdTdensR},
        {"DIFFERENCE_THRESHOLD_STATUS_T_GREEN", &AppState::DiffThreshdTdensG},
        {"DIFFERENCE_THRESHOLD_STATUS_T_BLUE", &AppState::DiffThreshdTdensB},
    };
    for (const auto& [name, member] : thresholds)
        keys.push_back(RealKey(name, member, e));
    return keys;
}

std::vector<Key> Graph2DKeys()
{
    std::vector<Key> keys;
    keys.push_back(BoolKey("GRAPH2D_SHOW_AXES", &AppState::Graph2DShowAxes));
    keys.push_back(ColourKey("GRAPH2D_AXES_LINE_COLOR", &AppState::Graph2DAxesLineColor));
    keys.push_back(GridKey("GRAPH2D_SHOW_GRID", &AppState::Graph2DShowGridH, &AppState::Graph2DShowGridV));
    keys.push_back(ColourKey("GRAPH2D_GRID_LINE_COLOR", &AppState::Graph2DGridLineColor));
    keys.push_back(ColourKey("GRAPH2D_BACKGROUND_COLOR", &AppState::Graph2DBackgroundColor));
    keys.push_back(BoolKey("GRAPH2D_SHOW_ARROWS", &AppState::Graph2DShowArrows));
    keys.push_back(IntegerKey("GRAPH2D_ARROW_LENGTH", &AppState::Graph2DArrowLength));
    keys.push_back(IntegerKey("GRAPH2D_ARROW_WIDTH", &AppState::Graph2DArrowWidth));
    keys.push_back(BoolKey("GRAPH2D_CONNECT_POINTS", &AppState::Graph2DConnectPoints));
    keys.push_back(IntegerKey("GRAPH2D_CONNECTION_LINE_WIDTH", &AppState::Graph2DConnectLineWidth));
    keys.push_back(ColourKey("GRAPH2D_CONNECTION_LINE_COLOR", &AppState::Graph2DConnectLineColor));
    keys.push_back(BoolKey("GRAPH2D_JOIN_ENDS", &AppState::Graph2DJoinEnds));
    keys.push_back(IntegerKey("GRAPH2D_PAIR_LINE_WIDTH", &AppState::Graph2DPairLineWidth));
    keys.push_back(ColourKey("GRAPH2D_PAIR_LINE_COLOR", &AppState::Graph2DPairLineColor));
    keys.push_back(IntegerKey("GRAPH2D_MARKER_SIZE", &AppState::Graph2DMarkerSize));
    keys.push_back(ColourKey("GRAPH2D_MARKER_OUTLINE_COLOR", &AppState::Graph2DMarkerOutlineColor));
    keys.push_back(ColourKey("GRAPH2D_MARKER_COLOR", &AppState::Graph2DMarkerColor));
    keys.push_back(BoolKey("GRAPH2D_USE_GROUP_ATTRIBUTES", &AppState::Graph2DDrawWithGroupAttributes));
    keys.push_back(BoolKey("GRAPH2D_SHOW_SPECTRAL_LOCUS", &AppState::Graph2DShowLocus));
    keys.push_back({"GRAPH2D_LOCUS_TYPE",
                    [](const AppState& s, Writer& w) {
                        // A type other than 0 is written as "1964", and a text other than "1931"
                        // reads as 1, so a code such as 2 comes back as 1. The comparison is
                        // exact, and a line without quoted text gives 1 as well.
                        w.Put("GRAPH2D_LOCUS_TYPE", Quoted(s.Graph2DLocusType == 0 ? "1931" : "1964", QuotedTabs::Keep));
                    },
                    [](const Line& l, AppState& s, ReadContext&) { s.Graph2DLocusType = l.Text() == "1931" ? 0 : 1; }});
    keys.push_back(IntegerKey("GRAPH2D_LOCUS_LINE_WIDTH", &AppState::Graph2DLocusLineWidth));
    keys.push_back(ColourKey("GRAPH2D_LOCUS_LINE_COLOR", &AppState::Graph2DLocusColor));
    keys.push_back(AxisKey("GRAPH2D_H_AXIS", &AppState::Graph2DHAxis));
    keys.push_back(AxisKey("GRAPH2D_V_AXIS", &AppState::Graph2DVAxis));
    return keys;
}

std::vector<Key> DisplayItemKeys()
{
    // The specimen types do not have the same rows: only emissive has RENDERING, only reflective
    // has STATUS_ISO1 and STATUS_ISO2, and only transmissive has STATUS_M. A value added for one
    // type is therefore not to be copied to the others without a matching member.
    const std::pair<std::string_view, bool AppState::*> flags[] = {
        {"SHOW_EMISSIVE_SPECTRUM", &AppState::ShowEmisSpectrum},
        {"SHOW_EMISSIVE_CIEXYZ", &AppState::ShowEmisCIEXYZ},
        {"SHOW_EMISSIVE_CIELAB", &AppState::ShowEmisCIELAB},
        {"SHOW_EMISSIVE_CIELUV", &AppState::ShowEmisCIELUV},
        {"SHOW_EMISSIVE_CIECAM02", &AppState::ShowEmisCIECAM02},
        {"SHOW_EMISSIVE_DOMPURITY", &AppState::ShowEmisDomPurity},
        {"SHOW_EMISSIVE_CIEUCS", &AppState::ShowEmisCIEUCS},
        {"SHOW_EMISSIVE_RGB", &AppState::ShowEmisRGB},
        {"SHOW_EMISSIVE_PHOTOMETRY", &AppState::ShowEmisPhotometry},
        {"SHOW_EMISSIVE_RENDERING", &AppState::ShowEmisRendering},
        {"SHOW_MONITOR_SPECTRUM", &AppState::ShowMonSpectrum},
        {"SHOW_MONITOR_CIEXYZ", &AppState::ShowMonCIEXYZ},
        {"SHOW_MONITOR_CIELAB", &AppState::ShowMonCIELAB},
        {"SHOW_MONITOR_CIELUV", &AppState::ShowMonCIELUV},
        {"SHOW_MONITOR_CIECAM02", &AppState::ShowMonCIECAM02},
        {"SHOW_MONITOR_DOMPURITY", &AppState::ShowMonDomPurity},
        {"SHOW_MONITOR_CIEUCS", &AppState::ShowMonCIEUCS},
        {"SHOW_MONITOR_RGB", &AppState::ShowMonRGB},
        {"SHOW_MONITOR_PHOTOMETRY", &AppState::ShowMonPhotometry},
        {"SHOW_REFLECTIVE_SPECTRUM", &AppState::ShowReflSpectrum},
        {"SHOW_REFLECTIVE_CIEXYZ", &AppState::ShowReflCIEXYZ},
        {"SHOW_REFLECTIVE_CIELAB", &AppState::ShowReflCIELAB},
        {"SHOW_REFLECTIVE_CIELUV", &AppState::ShowReflCIELUV},
        {"SHOW_REFLECTIVE_CIECAM02", &AppState::ShowReflCIECAM02},
        {"SHOW_REFLECTIVE_DOMPURITY", &AppState::ShowReflDomPurity},
        {"SHOW_REFLECTIVE_CIEUCS", &AppState::ShowReflCIEUCS},
        {"SHOW_REFLECTIVE_RGB", &AppState::ShowReflRGB},
        {"SHOW_REFLECTIVE_INDICES", &AppState::ShowReflIndices},
        {"SHOW_REFLECTIVE_STATUS_V", &AppState::ShowReflStatusV},
        {"SHOW_REFLECTIVE_STATUS_ISO1", &AppState::ShowReflStatusISO1},
        {"SHOW_REFLECTIVE_STATUS_ISO2", &AppState::ShowReflStatusISO2},
        {"SHOW_REFLECTIVE_STATUS_A", &AppState::ShowReflStatusA},
        {"SHOW_REFLECTIVE_STATUS_E", &AppState::ShowReflStatusE},
        {"SHOW_REFLECTIVE_STATUS_I", &AppState::ShowReflStatusI},
        {"SHOW_REFLECTIVE_STATUS_T", &AppState::ShowReflStatusT},
        {"SHOW_TRANSMISSIVE_SPECTRUM", &AppState::ShowTransSpectrum},
        {"SHOW_TRANSMISSIVE_CIEXYZ", &AppState::ShowTransCIEXYZ},
        {"SHOW_TRANSMISSIVE_CIELAB", &AppState::ShowTransCIELAB},
        {"SHOW_TRANSMISSIVE_CIELUV", &AppState::ShowTransCIELUV},
        {"SHOW_TRANSMISSIVE_CIECAM02", &AppState::ShowTransCIECAM02},
        {"SHOW_TRANSMISSIVE_DOMPURITY", &AppState::ShowTransDomPurity},
        {"SHOW_TRANSMISSIVE_CIEUCS", &AppState::ShowTransCIEUCS},
        {"SHOW_TRANSMISSIVE_RGB", &AppState::ShowTransRGB},
        {"SHOW_TRANSMISSIVE_INDICES", &AppState::ShowTransIndices},
        {"SHOW_TRANSMISSIVE_STATUS_V", &AppState::ShowTransStatusV},
        {"SHOW_TRANSMISSIVE_STATUS_A", &AppState::ShowTransStatusA},
        {"SHOW_TRANSMISSIVE_STATUS_M", &AppState::ShowTransStatusM},
    };
    std::vector<Key> keys;
    for (const auto& [name, member] : flags)
        keys.push_back(BoolKey(name, member));
    return keys;
}

std::vector<Key> ReportAndSearchKeys()
{
    std::vector<Key> keys;
    keys.push_back(BoolKey("REPORT_USE_LOGO_IMAGE", &AppState::PDFReportUseLogo));
    keys.push_back({"REPORT_LOGO_FILE",
                    [](const AppState& s, Writer& w) {
                        // Saving while the logo is switched off leaves the path out of the file,
                        // so the next session starts without it.
                        if (s.PDFReportUseLogo)
                            w.Put("REPORT_LOGO_FILE", Quoted(s.PDFReportLogoFile.string(), QuotedTabs::Keep));
                    },
                    [](const Line& l, AppState& s, ReadContext& ctx) {
                        const std::string path = l.Text();
                        s.PDFReportLogoFile = path.empty() ? std::filesystem::path() : std::filesystem::path(path);
                        // The picture in memory belongs to the path before this line, so it is
                        // dropped at once. Apply loads the new one after the last line, if it is
                        // wanted.
                        s.PDFReportLogo.reset();
                        ctx.LogoFileRead = true;
                    }});
    keys.push_back(RealKey("SEARCH_TOLERANCE", &AppState::SearchTolerance, "0.0#####E+"));
    keys.push_back(ColourKey("SEARCH_SPECTRUM_BACKGROUND_COLOR", &AppState::SearchSpecBackgroundColor));
    keys.push_back(ColourKey("SEARCH_SPECTRUM_LINE_COLOR", &AppState::SearchSpecLineColor));
    keys.push_back(WholeKey("SEARCH_SPECTRUM_LINE_WIDTH", &AppState::SearchSpecLineWidth, "##"));
    keys.push_back(GridKey("SEARCH_SHOW_SPECTRUM_GRID", &AppState::SearchSpecShowGridH, &AppState::SearchSpecShowGridV));
    keys.push_back(ColourKey("SEARCH_SPECTRUM_GRID_COLOR", &AppState::SearchSpecGridLineColor));
    return keys;
}

// Every key in the writer's order.
const std::vector<Key>& AllKeys()
{
    // Built on first use and constant afterwards, so its elements stay where they are and KeyChain
    // may keep pointers to them.
    static const std::vector<Key> keys = [] {
        std::vector<Key> all;
        // The order of the groups is the order of the sections in the file. Each function makes
        // its part afresh, and the entries are moved into one list.
        for (auto group : {ColourSpaceKeys, CollectionKeys, DifferenceKeys, Graph2DKeys, DisplayItemKeys,
                           ReportAndSearchKeys}) {
            std::vector<Key> part = group();
            std::move(part.begin(), part.end(), std::back_inserter(all));
        }
        return all;
    }();
    return keys;
}

// Upper-case key to its handling, earlier names of collection keys included.
const std::unordered_map<std::string, const Key*>& KeyChain()
{
    static const std::unordered_map<std::string, const Key*> chain = [] {
        std::unordered_map<std::string, const Key*> map;
        // The names go in as upper case because Apply and NamesAKey turn a line's key into upper
        // case before they look it up. emplace keeps the first entry of a name, so if two entries
        // shared one, both would write a line but only the first would read.
        for (const Key& key : AllKeys())
            map.emplace(ToUpperAscii(key.Name), &key);
        // These names are put into the map as they stand, so they have to be spelled in upper case
        // here to be found.
        const std::pair<const char*, const char*> olderNames[] = {
            {"DEFAULT_OBSERVER", "COLLECTION_OBSERVER"},
            {"DEFAULT_ILLUMINANT", "COLLECTION_ILLUMINANT"},
            {"DRAW_WITH_SPECIMEN_COLOR", "COLLECTION_DRAW_WITH_SPECIMEN_COLOR"},
            {"SPECTRUM_BACKGROUND_COLOR", "COLLECTION_SPECTRUM_BACKGROUND_COLOR"},
            {"SHOW_SPECTRUM_GRID", "COLLECTION_SHOW_SPECTRUM_GRID"},
            {"SPECTRUM_GRID_COLOR", "COLLECTION_SPECTRUM_GRID_COLOR"},
            {"SPECTRUM_LINE_COLOR", "COLLECTION_SPECTRUM_LINE_COLOR"},
            {"SPECTRUM_LINE_WIDTH", "COLLECTION_SPECTRUM_LINE_WIDTH"},
            {"DRAW_WITH_SPECTRAL_BACKGROUND", "COLLECTION_DRAW_WITH_SPECTRAL_BACKGROUND"},
            {"LOG_SCALE_MIN", "COLLECTION_LOG_SCALE_MIN"},
            {"RT_SCALE_FACTOR", "COLLECTION_RT_SCALE_FACTOR"},
            {"RT_SPECTRUM_SCALE", "COLLECTION_RT_SPECTRUM_SCALE"},
        };
        // An earlier name leads to the same entry as the current one, so it is read in the same
        // way, but the next save writes only the current name. at() throws when the current name
        // is not in the table, so a misspelled row shows at the first use.
        for (const auto& [older, current] : olderNames)
            map.emplace(older, map.at(current));
        return map;
    }();
    return chain;
}

} // namespace

std::string FileText(const AppState& state)
{
    // An entry may write nothing, such as the reference lines while none is defined or a code
    // without a word, so the number of lines depends on the state.
    Writer w;
    for (const Key& key : AllKeys())
        key.Write(state, w);
    return w.Take();
}

std::string Apply(std::string_view text, AppState& state, const LogoLoader& loadLogo)
{
    // Each line is applied as soon as it is read, so of two lines with the same key the later one
    // overrides the earlier, and a line with an unknown key is passed over. A setting without a
    // line keeps what the state holds, so the caller has to give the state its starting values
    // first.
    const auto& chain = KeyChain();
    ReadContext ctx;
    try {
        std::size_t pos = 0;
        // The text after the last line end counts as a line too, even when it is empty; its key is
        // then empty and matches nothing. Setting pos to one past the size is what ends the loop.
        while (pos <= text.size()) {
            const std::size_t end = text.find_first_of("\r\n", pos);
            const std::string_view raw =
                text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
            // CR LF counts as one line end, and so does a CR or LF by itself. For A, CR, LF, B the
            // end is found at position 1, and the next line starts at 3.
            if (end == std::string_view::npos)
                pos = text.size() + 1;
            else
                pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);

            const Line line(raw);
            const auto found = chain.find(ToUpperAscii(line.Key()));
            if (found != chain.end())
                found->second->Read(line, state, ctx);
        }
    } catch (const MissingObject&) {
        // The lines read so far stay applied.
    }

    // Without a primaries line after them, the monitor's space and gamma are
    // still derived, so that reading a file that was written gives the same state.
    if (ctx.MonitorDerivationPending && state.MonPrimaries.size() >= 8 && state.MonWhite.size() >= 3) {
        // Starts from the primaries the state holds at the end, whether a line of this file set
        // them or they were there before. So a gamma line that comes after the primaries line
        // still takes effect on a custom monitor.
        std::array<double, 8> p{};
        std::copy_n(state.MonPrimaries.begin(), 8, p.begin());
        DeriveMonitor(state, p);
    }

    // A defined reference whose fields changed after its samples is taken as
    // the file it writes would give it, or not at all.
    if (ctx.ReferenceChangedAfterDefinition && state.PR_RefSpecDefined && state.PR_RefSpecimen) {
        // Resampling may change part of the specimen before it fails, so it is tried on a copy, as
        // for the samples line.
        Specimen changed = *state.PR_RefSpecimen;
        if (Resampled(changed)) {
            *state.PR_RefSpecimen = changed;
        } else {
            // The specimen keeps the fields as the lines left them but no longer counts as
            // defined, so the next save writes none of its lines.
            state.PR_RefSpecDefined = false;
            ctx.BadReference = true;
        }
    }

    // The picture is only wanted while the report uses a logo.
    if (ctx.LogoFileRead && state.PDFReportUseLogo && !state.PDFReportLogoFile.empty() && loadLogo)
        state.PDFReportLogo = loadLogo(state.PDFReportLogoFile);

    // A reference that was not taken is the one thing told to the caller. Lines passed over
    // because of an unknown key or an unreadable number are not mentioned.
    return ctx.BadReference ? kBadReferenceMessage : std::string();
}

namespace {

// The file this session found and could not read whole, and the name it is
// moved to before the settings are next saved: a session that did not read
// a file never writes over it.
struct UnreadFile {
    // Both are empty unless a read met trouble; SavePreferences looks at File before it renames
    // anything.
    std::filesystem::path File, Aside;
};
// One record for the whole process: ReadPreferences empties it, Read fills it, and SavePreferences
// acts on it and empties it again. It has no lock, so these functions must not run at the same
// time on different threads.
UnreadFile& Unread()
{
    static UnreadFile unread;
    return unread;
}

// The first name beside the file that nothing holds yet.
std::filesystem::path AsideName(const std::filesystem::path& file)
{
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::filesystem::path aside = file;
        // The names tried are the file's own name with " (not read)" added, then with " (not read
        // 2)", " (not read 3)" and so on.
        aside += n == 1 ? std::string(" (not read)") : " (not read " + std::to_string(n) + ")";
        // symlink_status looks at a link and not at its target, so a link that leads nowhere still
        // counts as a name in use.
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, ec)))
            return aside;
    }
}

// True when some line of the text starts with a known key.
bool NamesAKey(std::string_view text)
{
    // One known key is enough, and earlier key names count as well, so an old file is accepted.
    // Keys are cut at the TAB and turned into upper case as in Apply, so a text refused here would
    // have set nothing there.
    const auto& chain = KeyChain();
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        if (chain.contains(ToUpperAscii(line.substr(0, line.find('\t')))))
            return true;
        // Stepping over one character is enough even for CR LF: the LF then ends an empty line,
        // which matches no key.
        pos = end + 1;
    }
    return false;
}

std::string InQuotes(const std::filesystem::path& file) { return "\"" + file.string() + "\""; }

// Later library calls may overwrite errno, so this has to be called right after the call that
// failed.
std::string SystemReason() { return std::strerror(errno); }

} // namespace

bool Read(const std::filesystem::path& file, AppState& state, const LogoLoader& loadLogo, std::string* said)
{
    // The result is true when the lines were applied, even if only the first part of a large file
    // was read; said then tells what was left out. A file that does not exist is no trouble: the
    // result is false, and the state and said stay untouched.
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status))
        return false;

    constexpr std::uintmax_t kBoundMB = kMaxFileSize / (1024 * 1024);
    std::string trouble;  // why the file was not read whole
    std::string applied;  // what applying its lines had to say
    bool read = false;
    // status follows links, so a link to a regular file is read like the file itself, while a
    // folder of that name ends here.
    if (!std::filesystem::is_regular_file(status)) {
        trouble = "is not a file; the settings are the defaults.";
    } else if (std::ifstream in(file, std::ios::binary); !in) {
        trouble = "cannot be read (" + SystemReason() + "); the settings are the defaults.";
    } else {
        // Never more than the bound is held: of a larger file, the lines
        // that end within it are read.
        std::string text(kMaxFileSize + 1, '\0');
        // Asks for one byte more than the bound. Getting that byte is how a file that is too large
        // is told from one that is exactly at the bound.
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // A file shorter than the buffer sets the end and fail flags, which is the normal case
        // here. bad() is the test because it stands for a real read error.
        if (in.bad()) {
            trouble = "cannot be read (" + SystemReason() + "); the settings are the defaults.";
        } else {
            text.resize(static_cast<std::size_t>(in.gcount()));
            const bool tooLarge = text.size() > kMaxFileSize;
            if (tooLarge) {
                // Looks back from the last byte within the bound for a line end and drops what
                // follows it. A line cut in the middle could still read as a number, as 1.25 cut
                // to 1.2 would. Without a line end nothing is kept.
                const std::size_t lastEnd = text.find_last_of("\r\n", kMaxFileSize - 1);
                text.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
            }
            // A NUL byte is no reason to set the file aside: what a cut write
            // leaves after good lines is a line whose key matches nothing.
            if (!NamesAKey(text) && text.find_first_not_of(" \t\r\n") != std::string::npos) {
                // The test comes before Apply, so a foreign file leaves the state as it was. An
                // empty or blank file does not come here; it is applied as a file without
                // settings.
                trouble = "is not a preferences file; the settings are the defaults.";
            } else {
                applied = Apply(text, state, loadLogo);
                read = true;
                if (tooLarge)
                    trouble = "is larger than " + std::to_string(kBoundMB) + " MB: only the settings in its first "
                              + std::to_string(kBoundMB) + " MB were read.";
            }
        }
    }

    std::string message;
    if (!trouble.empty()) {
        // The file is only noted here and is moved by SavePreferences, so a session that does not
        // save leaves it under its own name. The new name is chosen now because the message has to
        // show it.
        Unread() = {file, AsideName(file)};
        message = "** Error ** The preferences file " + InQuotes(file) + " " + trouble + " The file is kept, renamed "
                  + InQuotes(Unread().Aside.filename()) + ", when the preferences are next saved.";
    }
    // Both messages can be present when a large file was read in part and its reference could not
    // be taken; they are then put on separate lines.
    if (!applied.empty())
        message += (message.empty() ? "" : "\n") + applied;
    if (said)
        *said = std::move(message);
    return read;
}

void Write(const std::filesystem::path& file, const AppState& state)
{
    // Does not look at the record of an unread file, so a caller that goes round SavePreferences
    // gets no renaming. An exception is left to the caller; SavePreferences turns it into false.
    WriteFileAtomically(file, FileText(state));
}

std::filesystem::path Location()
{
    // Without a folder the path is empty; ReadPreferences then reads nothing and SavePreferences
    // returns false.
    const std::string folder = platform().PreferencesFolder();
    if (folder.empty())
        return {};
    return std::filesystem::path(folder) / FileName;
}

std::string ReadPreferences(AppState& state, const LogoLoader& loadLogo)
{
    // Forgets what an earlier read noted. Otherwise a file that is read whole this time would
    // still be renamed at the next save.
    Unread() = {};
    std::string said;
    const std::filesystem::path file = Location();
    // The result can be ignored, because a missing file leaves the state as it was and the message
    // empty, which is what the caller should get.
    if (!file.empty())
        Read(file, state, loadLogo, &said);
    return said;
}

bool SavePreferences(const AppState& state)
{
    const std::filesystem::path file = Location();
    bool saved = false;
    if (!file.empty()) {
        try {
            std::error_code ec;
            // The form with an error code does not throw, so a folder that cannot be made is left
            // for the write below to run into.
            std::filesystem::create_directories(file.parent_path(), ec);
            // The paths are compared because Read takes any path and may have noted a file other
            // than the one about to be written.
            if (!Unread().File.empty() && Unread().File == file) {
                // The file may have been removed since it was read, and then there is nothing to
                // move.
                if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
                    // The name was free when the file was read, but something may have taken it
                    // since, and rename would replace a file that is already there. A new free
                    // name is then looked for.
                    if (std::filesystem::exists(std::filesystem::symlink_status(Unread().Aside, ec)))
                        Unread().Aside = AsideName(file);
                    // A failed move throws, so Write is not reached and the result is false. The
                    // record is still there, and the next save tries the move again.
                    std::filesystem::rename(file, Unread().Aside);
                }
                // Cleared only after the move. From here on the file at this path is the one this
                // session writes, and later saves replace it without renaming.
                Unread() = {};
            }
            Write(file, state);
            saved = true;
        } catch (const std::exception&) {
            // The old file is left as it was.
        }
    }
    return saved;
}

} // namespace Preferences
