// A PPD's default choices set in its text, as "*Default<keyword>: <choice>" lines.
#pragma once

#include <string>
#include <string_view>

namespace orvcompanion {

// Makes choice the default of the option keyword (without its "*"): every "*Default<keyword>:"
// line gets that value; an option without such a line gets one right after its "*OpenUI" (or
// "*JCLOpenUI") line, with that line's line ending. Keywords are matched in their own letter case,
// as libcups matches them: "*DefaultTONERSAVE" and "*defaultTonerSave" are other keywords. False,
// text unchanged, when the PPD has neither line for the keyword, when a default line of the keyword
// holds a '"' in its value (libcups reads such a value as a quoted string or runs it on over the
// following lines) or a carriage return inside it (where libcups starts another statement), or when
// the keyword or the choice is empty or holds a '"', a ':' or a line break.
bool SetPpdDefault(std::string* text, std::string_view keyword, std::string_view choice);

}  // namespace orvcompanion
