#pragma once
// Values written into the line- and TAB-structured text files: a line break
// would end the line early, a TAB would start a new field, and a double quote
// would end a quoted value early.
#include <string>
#include <string_view>

// The text with every TAB, CR and LF replaced by a blank.
std::string CleanText(std::string_view text);

// Whether Quoted turns a TAB into a blank, as every TAB-separated field needs,
// or keeps it, where the reader takes all between the quotes (the preferences
// file, whose paths may hold one).
enum class QuotedTabs { Blank, Keep };

// The text in double quotes, with every CR and LF (and TAB, unless kept)
// replaced by a blank and every double quote inside by an apostrophe.
std::string Quoted(std::string_view text, QuotedTabs tabs = QuotedTabs::Blank);
