#pragma once
// Loading the Photo Research reflectance white reference: the first specimen
// of a collection document, which must be reflective.
#include <string>

struct InstrumentSession;

inline constexpr const char* kWhiteReferenceMissing = "The Photo Research reference file does not exist";
inline constexpr const char* kWhiteReferenceNotReflective =
    "The selected reference specimen was not opened because it was not a reflective specimen.";
inline constexpr const char* kWhiteReferenceDamaged =
    "** Error ** The Photo Research reference file could not be read: it is cut short or holds a spectrum of "
    "more than 3001 samples.";
inline constexpr const char* kWhiteReferenceNotFinite =
    "** Error ** The selected reference specimen was not opened because its spectrum holds values that are not "
    "numbers or are infinite.";

// Reads the document's first record. A reflective one becomes
// state.PR_RefSpecimen, on the 1 nm grid, with PR_RefSpecDefined set, and the
// result is empty. Otherwise the result is the message to show: a record of
// another type (or a version without records) clears PR_RefSpecDefined and
// keeps the earlier reference object; a missing, unreadable or damaged file,
// and a reflective one whose spectrum holds a value that is not a finite
// number, change nothing.
std::string LoadPRxxxWhiteReference(const std::string& path, InstrumentSession& state);
