#pragma once
// The spectral calculator's operations on the operand lists: the average of
// List 1, normalising and scaling each of its specimens, averages by rows of
// two to four lists, and arithmetic over every combination of one specimen
// per list. All work on the operands' 1 nm spectra and only read them.
//
// Each operation is planned first: the plan checks the operands and refuses
// with a message before anything is made, so a refused run adds nothing.
// A plan then makes its results one at a time (Make(0) .. Make(Count - 1)),
// so a caller can add each to a collection before the next is made. Every
// result is a new specimen on the 380..780 nm grid at 1 nm with its 1 nm
// data built, stamped with the run's date and carrying no other metadata of
// its operands than the names its own name is built from.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Specimen;

namespace Calculator {

using SpecimenList = std::vector<std::shared_ptr<Specimen>>;

struct Plan {
    int64_t Count = 0;
    // Result k (0-based); null, with `message` set, when a sample of the
    // result is one no document can store: beyond the largest single (about
    // 3.4e38), an infinity or NaN (the run stops there).
    std::function<std::shared_ptr<Specimen>(int64_t k, std::string& message)> Make;
    // Shown once the results are added: why the run ended before the lists did.
    std::string StopMessage;
};

enum class Operation { Add, Subtract, Multiply, Divide };
// The operation of an "Operation 1" row text ("Add" .. "Divide"); false for any other text.
bool OperationFromText(std::string_view text, Operation& op);

enum class NormReference { Maximum, At560, Wavelength };
// "Maximum", "560 nm" or "Wavelength"; false for any other text.
bool NormReferenceFromText(std::string_view text, NormReference& ref);

// The divisor a division of two lists uses: one at or below 1e-08 in
// magnitude, or NaN, becomes 1e-08 with its sign (positive for zero and NaN),
// so no quotient is infinite; every other divisor, negative ones included, is
// used as it is.
double FlooredDivisor(double b);

// The divisor a division of three or four lists uses: every divisor as it
// is, however small; only zero or NaN, whose quotient would be infinite or
// NaN, becomes 1e-08.
double SafeDivisor(double b);

// "Average": one specimen "List1 Average" holding, wavelength by wavelength,
// the mean, minimum, maximum and sample standard deviation of the list.
// Refused when the list is empty or mixes spectrum types.
bool PlanAverage(const SpecimenList& list1, const std::string& date, Plan& plan, std::string& message);

// "Normalize": each specimen divided by its largest sample, its sample at
// 560 nm or at `wavelength` (whole nm from 380), named after it with
// " norm. by max.", " norm. by 560" or " norm. by " and `valueText`.
// Refused when a reference value is zero or not a number, the wavelength
// lies outside 380..780 nm, or a quotient is one no document can store.
bool PlanNormalize(const SpecimenList& list1, NormReference ref, double wavelength, const std::string& valueText,
                   const std::string& date, Plan& plan, std::string& message);

// "Scale by": each specimen times `factor`, named after it with
// " scaled by " and `valueText`. Refused for a factor not above zero or
// not finite, and for a product no document can store.
bool PlanScale(const SpecimenList& list1, double factor, const std::string& valueText, const std::string& date,
               Plan& plan, std::string& message);

// The List 1 operations under the names the window knows them by.
inline bool AverageList1(const SpecimenList& list1, const std::string& date, Plan& plan, std::string& message)
{
    return PlanAverage(list1, date, plan, message);
}
inline bool NormalizeList1(const SpecimenList& list1, NormReference ref, double wavelength,
                           const std::string& valueText, const std::string& date, Plan& plan, std::string& message)
{
    return PlanNormalize(list1, ref, wavelength, valueText, date, plan, message);
}
inline bool ScaleList1(const SpecimenList& list1, double factor, const std::string& valueText,
                       const std::string& date, Plan& plan, std::string& message)
{
    return PlanScale(list1, factor, valueText, date, plan, message);
}

// "Average by rows" over the first 2, 3 or 4 of `lists`: one result per row
// position below the shortest list's length, named after the List 1
// specimen with " averaged". A row holding a specimen of another type than
// List 1's first ends the run before that row, with StopMessage set.
bool PlanRowAverage(const std::vector<SpecimenList>& lists, const std::string& date, Plan& plan,
                    std::string& message);

// The operation over every combination of one specimen from each of
// `lists` (2 to 4 of them, List 1 outermost), evaluated left to right,
// named by the operands' names joined by "+", "-", "*" or "/". Each result
// takes the spectrum type of its own List 1 operand.
bool PlanArithmetic(Operation op, const std::vector<SpecimenList>& lists, const std::string& date, Plan& plan,
                    std::string& message);

} // namespace Calculator
