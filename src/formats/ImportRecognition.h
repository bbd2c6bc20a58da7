#pragma once
// Which importer reads a text file, told from its first line (CGATS.17 files
// from words on later lines, comma-separated files from their second line).
//
// To add a file kind: a value of ImportKind, a row of kImportMarkers (the
// rows are tried in order, the first match decides) and the window's
// importer in the import command's table.
#include <array>
#include <string_view>

enum class ImportKind {
    None,  // no marker matched and the first line has no comma
    CGATS17,
    XRiteCGATS17,
    ColorBurstCGATS17,
    Vantorel1or2,  // nothing of these old files can be read
    Vantorel3,
    Vantorel5,
    MeasureTool,
    MurakamiExcel,
    ColorMunki,
    StellarNet,
    SolarLaserSDH,
    SOCS,
    Spectro1,
    SekonicC7000,
    SpreadsheetH,
};

struct ImportMarker {
    std::string_view Begins;  // what the recognition line begins with, letter case ignored
    ImportKind Kind;
};

// The recognition line is the first line trimmed, each TAB made a blank, so
// "Vantorel" TAB "5.0" matches "Vantorel 5.0".
inline constexpr std::array<ImportMarker, 13> kImportMarkers{{
    {"CGATS.17", ImportKind::CGATS17},
    {"Vantorel 1.0", ImportKind::Vantorel1or2},
    {"Vantorel 2.0", ImportKind::Vantorel1or2},
    {"Vantorel 3.0", ImportKind::Vantorel3},
    {"Vantorel 5.0", ImportKind::Vantorel5},
    {"LGOR", ImportKind::MeasureTool},
    {"LOGO", ImportKind::MeasureTool},
    {"Murakami/Excel", ImportKind::MurakamiExcel},
    {"Name,L*,a*,b*,380 nm,390 nm", ImportKind::ColorMunki},
    {"\" File:", ImportKind::StellarNet},
    {"Channel", ImportKind::SolarLaserSDH},
    {"SPECTRUM", ImportKind::SOCS},
    {"date-time,name,code,brand", ImportKind::Spectro1},
}};

// The kind of a whole file's text (a UTF-8 byte-order mark in front is
// skipped). CGATS.17 files go on to their flavour: X-Rite when a later line
// names SPECTRAL_NM380, else ColorBurst when any line names ColorBurst, else
// plain CGATS.17. A first line with a comma that matches no marker is a
// Sekonic file when the second line begins "Title", else a spreadsheet.
ImportKind RecogniseImportFile(std::string_view text);
