#pragma once
// How a failure that ended a save, an export or a report is told: in the
// application's own words, never an exception's name or the library's text.
#include <exception>
#include <string>

// Why it failed, as a sentence for the user: "There is not enough memory."
// when memory ran out, the system's reason (a full disk, a missing folder),
// or the application's own message; empty for a fault of the program, whose
// text means nothing to the user.
std::string FailureReason(const std::exception& failure);

// "** Error ** There is not enough memory to <action>." when memory ran out;
// otherwise "** Error ** Unable to <action>." followed by FailureReason. A
// message of the application's own that is already an "** Error **" line is
// told as it is. `kept`, when not empty, follows as its own sentence: what
// the failure left as it was.
std::string FailureText(const std::string& action, const std::exception& failure, const std::string& kept = {});
