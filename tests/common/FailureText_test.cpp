/*
 * Throws one exception of each kind a save can meet and compares the sentence built from it with
 * the exact text the user should read. That text is made of the attempted action, a reason if
 * there is one fit to show, and a closing remark from the caller.
 */
#include "common/AtomicFile.h"
#include "common/FailureText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ios>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace {

// A failure is told in the application's words, never in the library's.
TEST(FailureText, SaysWhatFailedInTheApplicationsWords)
{
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* said;
    };
    // Two rows reach the same sentence by different exceptions: reserve beyond max_size throws
    // std::length_error, not std::bad_alloc.
    const Case cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); },
         "** Error ** There is not enough memory to save the collection. Nothing was lost."},
        {"past a container's size", [] { std::vector<double>().reserve(std::vector<double>().max_size() + 1); },
         "** Error ** There is not enough memory to save the collection. Nothing was lost."},
        {"a full disk",
         [] {
             // The what() of this exception also names both paths; the expected text carries just
             // the message of the error code.
             throw std::filesystem::filesystem_error("cannot rename", "/a", "/b",
                                                     std::make_error_code(std::errc::no_space_on_device));
         },
         "** Error ** Unable to save the collection. No space left on device. Nothing was lost."},
        {"a stream", [] { throw std::ios_base::failure("basic_ios::clear: iostream error"); },
         "** Error ** Unable to save the collection. Iostream error. Nothing was lost."},
        {"the application's own error line", [] { throw std::runtime_error("** Error ** The file is locked."); },
         "** Error ** The file is locked. Nothing was lost."},
        {"the application's own words",
         [] { throw AtomicFileError(AtomicFileError::Stage::Write, "cannot write /x: the disk is full"); },
         "** Error ** Unable to save the collection. Cannot write /x: the disk is full. Nothing was lost."},
        {"a fault of the program", [] { (void)std::vector<int>().at(3); },
         "** Error ** Unable to save the collection. Nothing was lost."},
    };
    for (const Case& c : cases) {
        try {
            // Returning normally is a failure too, otherwise a row that throws nothing would pass
            // unnoticed.
            c.fail();
            ADD_FAILURE() << c.name << " did not fail";
        } catch (const std::exception& e) {
            // The exception arrives as a plain std::exception reference, so the choice of words
            // must rest on its dynamic type or its text.
            EXPECT_EQ(FailureText("save the collection", e, "Nothing was lost."), c.said) << c.name;
        }
    }
}

TEST(FailureText, AReasonAloneIsASentenceOrNothing)
{
    EXPECT_EQ(FailureReason(std::bad_alloc()), "There is not enough memory.");
    // An empty reason lets the caller leave the sentence out, as in the row of the program's own
    // fault.
    EXPECT_EQ(FailureReason(std::out_of_range("vector::_M_range_check")), "");
}

} // namespace
