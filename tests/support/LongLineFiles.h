/*
 * Describes large text files as a head, a repeated piece and a tail, so an entry stays small
 * however long its file is. OneLongLineOrField composes headers and rows for each format, then
 * splices the oversized part in at a chosen point. WriteBig streams an entry to disk in blocks,
 * while TextOf builds the same bytes in memory. Many entries cut the shared strings at fixed
 * offsets, so a change to a header or first value must be matched in the entries that cut it.
 */
#pragma once
// Files of one line, token, quoted stretch or number of hundreds of
// megabytes, for every importer the import commands reach, written without
// being held whole.
#include "formats/TextImports.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

inline std::string Repeated(const std::string& piece, std::size_t times)
{
    std::string out;
    // The final size is known, so one allocation serves all the appends; zero times gives an empty
    // string.
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}


// A file of a head, a piece many times over and a tail, written without
// holding it whole; read by the importer its first line names, or by a
// command's own importer.
struct BigFile {
    // Points at a string literal in the table below, so copying an entry never leaves it dangling.
    const char* name;
    std::string head, piece;
    // Counts pieces, not bytes: a two-byte piece taken 50 times gives 100 bytes.
    std::size_t times;
    std::string tail;
    // Stays null for entries that leave it out, which marks a file whose importer is found from
    // its first line; the radiometer and line-per-value entries set it.
    TextImporter importer = nullptr;
};

// The files of every importer the import commands reach, each with one line,
// token, quoted stretch or number of about `kBytes` where the importer reads it.
inline std::vector<BigFile> OneLongLineOrField(std::size_t kBytes)
{
    std::string nm10, values10, tabValues10, commaValues10, commaNm10;
    // 400 to 700 nm in steps of 10 gives 31 bands, which with the two sample columns make the 33
    // fields declared in measureTool. Each value takes four characters, so tabValues10.substr(4)
    // drops exactly the first one.
    for (int nm = 400; nm <= 700; nm += 10) {
        nm10 += "\tnm" + std::to_string(nm);
        tabValues10 += "\t0.5";
    }
    std::string colorMunki = "Name,L*,a*,b*,380 nm,390 nm\n";
    // The name is left to each entry. The prefix ",50,0,0" and the comma after it are eight
    // characters, so substr(8) starts at the first of the 36 spectral values.
    std::string munkiValues = ",50,0,0";
    for (int i = 0; i < 36; ++i)
        munkiValues += ",0.5";
    std::string sheet = "Name", sheetValues;
    // 380 to 730 nm gives 36 columns, and the loop adds one value for each, so header and row stay
    // the same length.
    for (int nm = 380; nm <= 730; nm += 10) {
        sheet += "," + std::to_string(nm);
        sheetValues += ",0.4";
    }
    sheet += "\n";
    std::string murakami = "Murakami/Excel\texport\n\tnm", murakamiValues;
    // This range starts at 390 nm and so has 35 bands. The row values start with a tab, to follow
    // the name and lot that the entries write.
    for (int nm = 390; nm <= 730; nm += 10) {
        murakami += "\t" + std::to_string(nm);
        murakamiValues += "\t0.25";
    }
    murakami += "\n";
    // Ends just after the row number and its tab, so whatever an entry adds next becomes the
    // sample name. The first line is 14 characters without its newline, which is why the
    // unclosed-quote entry continues from substr(14).
    const std::string measureTool = "LGOROWLENGTH\t1\nNUMBER_OF_FIELDS\t33\nBEGIN_DATA_FORMAT\nSampleID\tSAMPLE_NAME" + nm10
        + "\nEND_DATA_FORMAT\nNUMBER_OF_SETS\t1\nBEGIN_DATA\n1\t";
    // Stops before BEGIN_DATA so that an entry can put an oversized keyword line between the
    // header and the data.
    const std::string colorBurst = "CGATS.17\nORIGINATOR\t\"ColorBurst RIP\"\nNUMBER_OF_FIELDS\t3\nBEGIN_DATA_FORMAT\n"
                                   "SAMPLE_ID\tNM_400\tNM_410\nEND_DATA_FORMAT\nNUMBER_OF_SETS\t1\n";
    const std::string colorBurstData = "BEGIN_DATA\nP1\t0.5\t0.5\nEND_DATA\n";
    std::string socs = "SPECTRUM\nNUMBER_OF_FIELDS\t2\nBEGIN_DATA_FORMAT\nSPECTRAL_NM\tSPECTRAL_PCT\nEND_DATA_FORMAT\n";
    std::string socsData = "NUMBER_OF_SETS\t31\nBEGIN_DATA\n";
    // Writes the 31 rows that NUMBER_OF_SETS declares. The long-number entry writes the 400 nm row
    // itself and resumes at the first "410", which keeps the count at 31.
    for (int nm = 400; nm <= 700; nm += 10)
        socsData += std::to_string(nm) + "\t50\n";
    socsData += "END_DATA\nEND_RECORD\n";
    const std::string version5 = "Vantorel\t5.0\nNUMBER_OF_SETS\t1\nSPECTRUM_TYPE\t\"Reflective\"\nNUMBER_OF_FIELDS\t7\n"
                                 "BEGIN_DATA_FORMAT\nSAMPLE_ID1\tSAMPLE_ID2\tSAMPLE_ID3\tSPECTRAL_NM\tSPECTRAL_VAL\tSPECTRAL_NM\t"
                                 "SPECTRAL_VAL\nEND_DATA_FORMAT\n";
    // Begins after the first identifier, so an entry can supply either "A" or a huge quoted name.
    // Three identifiers and two wavelength-value pairs make the seven declared fields.
    const std::string version5Row = "\t\"\"\t\"\"\t400\t0.5\t410\t0.5\n";
    std::string cgatsNames = "SAMPLE_ID", cgatsValues;
    // 36 pairs and the identifier make the 73 fields declared below. The first pair, " 380 0.5",
    // is eight characters, so substr(8) removes it where an entry writes that pair itself.
    for (int nm = 380; nm <= 730; nm += 10) {
        cgatsNames += " SPECTRAL_NM SPECTRAL_DEC";
        cgatsValues += " " + std::to_string(nm) + " 0.5";
    }
    // The first line with its newline is nine characters: substr(0, 9) and substr(9) let an entry
    // insert a line straight after it, keeping the line that names the format first.
    const std::string cgats = "CGATS.17\nNUMBER_OF_FIELDS 73\nBEGIN_DATA_FORMAT\n" + cgatsNames
        + "\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n";
    std::string version3 = "Vantorel\t3.0\nNUMBER_OF_SETS\t1\nSPECTRUM_TYPE\t\"Reflective\"\nNUMBER_OF_FIELDS\t8\n"
                           "BEGIN_DATA_FORMAT\nSAMPLE_ID1\tSAMPLE_ID2\tSAMPLE_ID3\tSPECTRAL_START\tSPECTRAL_END\tSPECTRAL_INC\t"
                           "SPECTRAL_VAL\tSPECTRAL_VAL\nEND_DATA_FORMAT\n";
    // 400 to 410 nm in steps of 10 calls for two values, which with three identifiers and the
    // three range fields make eight.
    const std::string version3Row = "\t\"\"\t\"\"\t400\t410\t10\t0.5\t0.5\n";
    // The repeated pieces that use this count are two bytes long, so the run comes to about
    // kBytes; an odd kBytes loses one byte.
    const std::size_t shortTokens = kBytes / 2;
    const std::string zeros = "0";  // leading zeros make a number as long as wanted and keep its value

    // Two sample columns and 31 bands make the 33 declared fields. The first line is the same nine
    // characters as in cgats and is split at the same place.
    std::string xrite = "CGATS.17\nNUMBER_OF_FIELDS\t33\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tSAMPLE_NAME", xriteValues;
    for (int nm = 400; nm <= 700; nm += 10) {
        xrite += "\tSPECTRAL_NM" + std::to_string(nm);
        xriteValues += "\t0.5";
    }
    xrite += "\nEND_DATA_FORMAT\nNUMBER_OF_SETS\t1\nBEGIN_DATA\n";
    const std::string spectro1 = "date-time,name,code,brand\n";
    std::string spectro1Values;
    // 103 fillers of two characters fill the first 206, so substr(0, 206) is the fillers alone and
    // substr(206 + 1) starts at the first value, past its comma.
    for (int i = 0; i < 103; ++i)
        spectro1Values += ",x";
    for (int i = 0; i < 31; ++i)
        spectro1Values += ",0.5";
    std::string sekonic = "Date,2021/03/04\nTitle,Lamp\n", sekonicValues;
    for (int line = 3; line < 129; ++line)
        sekonic += "x,0\n";
    // Gives 400 rows; the entries write the row before them, making 401.
    for (int nm = 381; nm <= 780; ++nm)
        sekonicValues += "x,0.5\n";
    std::string stellarNet = "\" File: lamp\nAvg: 1\n";
    // Stops at 779 nm because each entry adds the 780 row itself. The token-line entry also swaps
    // the 500 nm row for its own, resuming at "\n501 ".
    for (int nm = 380; nm < 780; ++nm)
        stellarNet += std::to_string(nm) + " 1.5\n";
    std::string sdh = "Channel Wavelength Intensity\n", sdhValues;
    // Channel 1 at 300.0 is written by the entries. The formula carries on from it: channel 2
    // gives 299.5 + 1 = 300.5, and channel 1024 gives 811.5.
    for (int channel = 2; channel <= 1024; ++channel)
        sdhValues += std::to_string(channel) + " " + std::to_string(299.5 + 0.5 * channel) + " 7\n";
    const std::string radInst = "Radiometer\nLamp A\n";
    std::string radInstValues;
    // Starts at 381 because the entries supply 380 with 760, following the same doubling; each row
    // is followed by a blank line.
    for (int nm = 381; nm <= 780; ++nm)
        radInstValues += std::to_string(nm) + "\t" + std::to_string(nm * 2) + "\n\n";
    // 400 to 430 in steps of 10 gives four values: 0.12 here, the second from the entry and two
    // from perValueRest. The long-name entry uses substr(8), which begins at the newline after
    // "Tile 7".
    const std::string perValue = "1\nTile 7\nReflective\n400\n430\n10\n4\n0.12\n";
    const std::string perValueRest = "\n0.4\n0.5\n";
    // Entries come in four shapes: many short tokens on a line, one field of kBytes letters, a
    // quote never closed on its line, and a number with kBytes leading zeros. With kBytes at 100,
    // the first MeasureTool entry repeats "\t0" 50 times after its 31 values, while its long
    // number is 100 zeros followed by "0.5", still 0.5.
    return {
        {"MeasureTool, a line of short fields", measureTool + "A" + tabValues10, "\t0", shortTokens, "\nEND_DATA\n"},
        {"MeasureTool, one long field", measureTool, "n", kBytes, tabValues10 + "\nEND_DATA\n"},
        {"MeasureTool, an unclosed quote", "LGOROWLENGTH\t1\nCREATED\t\"", "a ", shortTokens,
         "\n" + measureTool.substr(14) + "A" + tabValues10 + "\nEND_DATA\n"},
        {"ColorBurst, a token line", colorBurst + "KEYWORD", " 0", shortTokens, "\n" + colorBurstData},
        {"ColorBurst, one long field", colorBurst + "BEGIN_DATA\n", "n", kBytes, "\t0.5\t0.5\nEND_DATA\n"},
        {"ColorBurst, an unclosed quote", colorBurst + "FILTER\t\"", "a ", shortTokens, "\n" + colorBurstData},
        {"SOCS, a token line", socs + "KEYWORD", " 0", shortTokens, "\n" + socsData},
        {"SOCS, one long field", socs + "SAMPLE_LOC\t\"", "n", kBytes, "\"\n" + socsData},
        {"SOCS, an unclosed quote", socs + "SAMPLE_LOC\t\"", "a ", shortTokens, "\n" + socsData},
        {"Murakami, a token line", murakami + "S\tlot" + murakamiValues, "\t0", shortTokens, "\n"},
        {"Murakami, one long field", murakami, "n", kBytes, "\tlot" + murakamiValues + "\n"},
        {"Murakami, an unclosed quote", murakami + "\"", "a\t", shortTokens, "\n"},
        {"ColorMunki, a token line", colorMunki + "Tile" + munkiValues, ",0", shortTokens, "\n"},
        {"ColorMunki, one long field", colorMunki, "n", kBytes, munkiValues + "\n"},
        {"ColorMunki, an unclosed quote", colorMunki + "\"", "a,", shortTokens, "\n"},
        {"spreadsheet, a token line", sheet + "A" + sheetValues, ",0", shortTokens, "\n"},
        {"spreadsheet, one long field", sheet, "n", kBytes, sheetValues + "\n"},
        {"spreadsheet, an unclosed quote", sheet + "\"", "a,", shortTokens, "\n"},
        {"version 5, a token line", version5 + "KEYWORD", "\t0", shortTokens, "\nBEGIN_DATA\n\"A\"" + version5Row + "END_DATA\n"},
        {"version 5, one long quoted name", version5 + "BEGIN_DATA\n\"", "n", kBytes, "\"" + version5Row + "END_DATA\n"},
        {"version 5, an unclosed quote", version5 + "NOTE\t\"", "a ", shortTokens,
         "\nBEGIN_DATA\n\"A\"" + version5Row + "END_DATA\n"},
        {"version 3, a token line", version3 + "KEYWORD", "\t0", shortTokens,
         "\nBEGIN_DATA\n\"A\"" + version3Row + "END_DATA\n"},
        {"version 3, one long quoted name", version3 + "BEGIN_DATA\n\"", "n", kBytes, "\"" + version3Row + "END_DATA\n"},
        {"version 3, an unclosed quote", version3 + "NOTE\t\"", "a ", shortTokens,
         "\nBEGIN_DATA\n\"A\"" + version3Row + "END_DATA\n"},
        {"CGATS.17, a token line", cgats.substr(0, 9) + "KEYWORD", " 0", shortTokens,
         "\n" + cgats.substr(9) + "\"A\"" + cgatsValues + "\nEND_DATA\n"},
        {"CGATS.17, one long field", cgats + "\"", "n", kBytes, "\"" + cgatsValues + "\nEND_DATA\n"},
        {"CGATS.17, an unclosed quote", cgats.substr(0, 9) + "ORIGINATOR \"", "a ", shortTokens,
         "\n" + cgats.substr(9) + "\"A\"" + cgatsValues + "\nEND_DATA\n"},
        {"CGATS.17, one long number", cgats + "\"A\" 380 ", zeros, kBytes,
         "0.5" + cgatsValues.substr(8) + "\nEND_DATA\n"},
        {"MeasureTool, one long number", measureTool + "A\t", zeros, kBytes, "0.5" + tabValues10.substr(4) + "\nEND_DATA\n"},
        {"ColorBurst, one long number", colorBurst + "BEGIN_DATA\nP1\t", zeros, kBytes, "0.5\t0.5\nEND_DATA\n"},
        {"SOCS, one long number", socs + "NUMBER_OF_SETS\t31\nBEGIN_DATA\n400\t", zeros, kBytes,
         "50\n" + socsData.substr(socsData.find("410"))},
        {"Murakami, one long number", murakami + "S\tlot\t", zeros, kBytes, murakamiValues.substr(1) + "\n"},
        {"ColorMunki, one long number", colorMunki + "Tile,50,0,0,", zeros, kBytes, munkiValues.substr(8) + "\n"},
        {"spreadsheet, one long number", sheet + "A,", zeros, kBytes, sheetValues.substr(1) + "\n"},
        {"version 5, one long number", version5 + "BEGIN_DATA\n\"A\"\t\"\"\t\"\"\t400\t", zeros, kBytes,
         "0.5\t410\t0.5\nEND_DATA\n"},
        {"version 3, one long number", version3 + "BEGIN_DATA\n\"A\"\t\"\"\t\"\"\t400\t410\t10\t", zeros, kBytes,
         "0.5\t0.5\nEND_DATA\n"},
        {"X-Rite, a token line", xrite + "1\tA" + xriteValues, "\t0", shortTokens, "\nEND_DATA\n"},
        {"X-Rite, one long field", xrite + "1\t", "n", kBytes, xriteValues + "\nEND_DATA\n"},
        {"X-Rite, an unclosed quote", xrite.substr(0, 9) + "ORIGINATOR\t\"", "a ", shortTokens,
         "\n" + xrite.substr(9) + "1\tA" + xriteValues + "\nEND_DATA\n"},
        {"X-Rite, one long number", xrite + "1\tA\t", zeros, kBytes, xriteValues.substr(1) + "\nEND_DATA\n"},
        {"Spectro 1, a token line", spectro1 + "2023-05-17,A,C1,B" + spectro1Values, ",0", shortTokens, "\n"},
        {"Spectro 1, one long field", spectro1 + "2023-05-17,", "n", kBytes, ",C1,B" + spectro1Values + "\n"},
        {"Spectro 1, an unclosed quote", spectro1 + "2023-05-17,\"", "a,", shortTokens, "\n"},
        {"Spectro 1, one long number", spectro1 + "2023-05-17,A,C1,B" + spectro1Values.substr(0, 206) + ",", zeros, kBytes,
         spectro1Values.substr(206 + 1) + "\n"},
        {"Sekonic, a token line", sekonic + "x,0.5", ",0", shortTokens, "\n" + sekonicValues},
        {"Sekonic, one long field", "Date,2021/03/04\nTitle,", "n", kBytes, sekonic.substr(sekonic.find("\nx,")) + "x,0.5\n" + sekonicValues},
        {"Sekonic, an unclosed quote", "Date,2021/03/04\nTitle,\"", "a,", shortTokens,
         sekonic.substr(sekonic.find("\nx,")) + "x,0.5\n" + sekonicValues},
        {"Sekonic, one long number", sekonic + "x,", zeros, kBytes, "0.5\n" + sekonicValues},
        {"StellarNet, a token line", stellarNet.substr(0, stellarNet.find("500 ")) + "500 1.5", " 0", shortTokens,
         stellarNet.substr(stellarNet.find("\n501 ")) + "780 1.5\n"},
        {"StellarNet, one long field", stellarNet + "780 1.5\n: ", "n", kBytes, "\n"},
        {"StellarNet, one long number", stellarNet + "780 ", zeros, kBytes, "1.5\n"},
        {"SDH, a token line", sdh + "1 300.0 7", " 0", shortTokens, "\n" + sdhValues},
        {"SDH, one long field", sdh, "n", kBytes, " 300.0 7\n" + sdhValues},
        {"SDH, one long number", sdh + "1 300.0 ", zeros, kBytes, "7\n" + sdhValues},
        {"radiometer, a token line", radInst + "380\t760", "\t0", shortTokens, "\n\n" + radInstValues, &ImportRadInstText},
        {"radiometer, one long name", "Radiometer\n", "n", kBytes, "\n380\t760\n\n" + radInstValues, &ImportRadInstText},
        {"radiometer, an unclosed quote", radInst + "380\t\"", "a\t", shortTokens, "\n\n" + radInstValues,
         &ImportRadInstText},
        {"radiometer, one long number", radInst + "380\t", zeros, kBytes, "760\n\n" + radInstValues, &ImportRadInstText},
        {"line per value, a token line", perValue + "0.25", "\t0", shortTokens, perValueRest, &ImportLinePerValueText},
        {"line per value, one long name", "1\n", "n", kBytes, perValue.substr(8) + "0.25" + perValueRest,
         &ImportLinePerValueText},
        {"line per value, an unclosed quote", perValue + "\"", "a\t", shortTokens, perValueRest, &ImportLinePerValueText},
        {"line per value, one long number", perValue, zeros, kBytes, "0.25" + perValueRest, &ImportLinePerValueText},
    };
}

// The whole text of a file.
inline std::string TextOf(const BigFile& file)
{
    // Needs memory for the full size, so it suits small kBytes; WriteBig is the way to make the
    // large files.
    std::string text;
    text.reserve(file.head.size() + file.piece.size() * file.times + file.tail.size());
    text += file.head;
    for (std::size_t i = 0; i < file.times; ++i)
        text += file.piece;
    text += file.tail;
    return text;
}

// Returns false when the file can't be opened or a write fails. The piece must hold between 1 byte
// and 1 MiB: an empty one would divide by zero, and a longer one would make perBlock zero, so the
// loop would never advance.
inline bool WriteBig(const std::filesystem::path& path, const BigFile& file)
{
    // Binary mode keeps each newline a single byte on every platform, so the file matches TextOf.
    std::ofstream out(path, std::ios::binary);
    out << file.head;
    // Rounds down to whole pieces: a two-byte piece fits 524,288 times, filling the 1 MiB exactly.
    const std::string block = Repeated(file.piece, (std::size_t{1} << 20) / file.piece.size());
    const std::size_t perBlock = block.size() / file.piece.size();
    // The last pass writes only what remains. For 1,200,000 two-byte pieces, two full blocks cover
    // 1,048,576 and the third pass writes 151,424. The subtraction can't wrap, as written is below
    // times inside the loop.
    for (std::size_t written = 0; written < file.times; written += perBlock)
        out << (file.times - written >= perBlock ? block : Repeated(file.piece, file.times - written));
    out << file.tail;
    // Pushes out buffered bytes before the state is read, so a failure in that last write still
    // turns the result false.
    out.flush();
    return static_cast<bool>(out);
}
