#pragma once
// The texts of the quantity columns of a collection's specimen list: for a
// column heading and a row's specimen, the cell text (metadata, colour values,
// indices, densities), each number through its column's fixed mask.
//
// The window's FillColumnData reads the headings of columns 2 to C-2 and the
// row's specimen index, asks FillColumnTexts, and writes every text that is
// not std::nullopt. A refresh of the whole list resolves the headings once
// (FindListColumns) and then fills row after row; nothing here yields to the
// event loop, so the window must not either.
#include "collection/ViewSettings.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Specimen;

// The 64 quantities a column can show, in the order their names are matched.
enum class ListColumn {
    None = -1,  // a heading that names no quantity: the cell is left alone
    ID2, ID3, Material, Manuf, Model, ProdDate, SerNum, Orig, CreatDate, Surface, Instr, Type,
    Geom, Aper, Filter,
    X, Y, Z, xc, yc, Sum, Lstar, astar, bstar, Cab, hab, ustar, vstar, Cuv, huv, s,
    CamJ, CamC, CamH, Cama, Camb, nm, pe, uprime, vprime, R, G, B,
    SNI, Photo, CCT, V, ISO1, ISO2,
    AR, AG, AB, ER, EG, EB, IR, IG, IB, MR, MG, MB, TR, TG, TB,
};

// The names in ListColumn order. "∑" is U+2211; the primes are ASCII apostrophes.
inline constexpr std::array<std::string_view, 64> kListColumnNames = {
    "ID2", "ID3", "Material", "Manuf.", "Model", "Prod. Date", "Ser. Num.", "Orig.",
    "Creat. Date", "Surface", "Instr.", "Type", "Geom.", "Aper.", "Filter",
    "X", "Y", "Z", "xc", "yc", "\u2211", "L*", "a*", "b*", "C*(ab)", "h(ab)", "u*", "v*",
    "C*(uv)", "h(uv)", "s",
    "CIECAM02 J", "CIECAM02 C", "CIECAM02 H", "CIECAM02 a", "CIECAM02 b", "nm", "pe", "u'",
    "v'", "R", "G", "B",
    "SNI", "Photo.", "CCT", "V", "ISO1", "ISO2", "A:R/C", "A:G/M", "A:B/Y", "E:R/C", "E:G/M",
    "E:B/Y", "I:R/C", "I:G/M", "I:B/Y", "M:R/C", "M:G/M", "M:B/Y", "T:R/C", "T:G/M", "T:B/Y"};

// Marker appended to the colour components of a clipped colour.
inline constexpr const char* kClippedMarker = "\u25B2";

// The quantity a heading names. The headings "x" and "y" (exactly, lower
// case) name the chromaticity columns; every other heading is compared with
// the names without regard to case ("CIECAM02 h" reaches "CIECAM02 H").
ListColumn FindListColumn(std::string_view heading);
std::vector<ListColumn> FindListColumns(const std::vector<std::string>& headings);

// The text of one cell, or std::nullopt where the cell keeps what it shows
// (no such quantity, a "Type" code outside 0 to 4, "Photo." while the light
// units are neither 0 nor 1). A quantity the specimen's type does not have
// gives the empty text, so no earlier value stays behind.
std::optional<std::string> ListColumnText(ListColumn column, const Specimen& specimen,
                                          const CollectionViewSettings& view);

// The number the cell text of ListColumnText reads back as (ValLocal), to the
// bit, without making the text where it can: a numeric sort's key. An empty
// text and one without digits ("OOR") give 0; std::nullopt where
// ListColumnText gives it.
std::optional<double> ListColumnKey(ListColumn column, const Specimen& specimen,
                                    const CollectionViewSettings& view);

// The texts of one row's quantity columns, in the order of the columns given.
void FillColumnTexts(const std::vector<ListColumn>& columns, const Specimen& specimen,
                     const CollectionViewSettings& view,
                     std::vector<std::optional<std::string>>& texts);
std::vector<std::optional<std::string>> FillColumnTexts(const std::vector<std::string>& headings,
                                                        const Specimen& specimen,
                                                        const CollectionViewSettings& view);
