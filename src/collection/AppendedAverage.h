#pragma once
// The average of a selection of specimens as a specimen of its own: per
// point the mean, minimum, maximum and sample standard deviation across the
// specimens, on their shared wavelength grid or else on the 1 nm grid, named
// after the leading text their first identifiers share.
#include <string>
#include <vector>

class Specimen;

// The name of the average: the part of the identifiers that all share from
// their start (letter case ignored, the characters kept those of the
// identifier that shortened it last), or "Untitled" when they share nothing,
// followed by " average".
std::string AverageName(const std::vector<std::string>& ids);

// Fills `result` (a new specimen) with the average of `selected`, taken in
// list order. Fewer than two specimens, or a shared grid with a step of 0, a
// reversed range or more than 401 points, is refused: false with `error` set
// (empty for fewer than two) and `result` untouched.
bool MakeAppendedAverage(const std::vector<const Specimen*>& selected, Specimen& result, std::string& error);
