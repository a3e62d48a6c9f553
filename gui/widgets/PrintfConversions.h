// The printf conversions of a user-interface text, for comparing a replacement text with the
// program's own before the replacement is used as a format.
#pragma once

#include <string>
#include <vector>

namespace orv {

// The conversions of a text in order, each written as its length modifier and conversion letter
// ("d", "ld", ".1f" -> "f", "s"); a starred width or precision adds "*" before its conversion;
// "%%" is no conversion; a '%' that does not start a complete conversion gives "?" followed by its
// characters up to the one that ended it ("100%" -> "?%", "%1$n" -> "?%1$"). Flags, widths
// and precisions given as digits are left out: they do not change which argument is read.
// A NULL text has none.
std::vector<std::string> PrintfConversions(const char* pszText);

// True when a replacement text may stand in for the program's text: both read arguments of the
// same types in the same order. Conversions that read the same type are equivalent ("%i" for
// "%d", "%x" for "%u", "%g" for "%f"); a length modifier is part of the type ("%ld" is not
// "%d"). A "?" mark matches only the same mark; a replacement with "%n" never stands in. A program
// text that is NULL reads none.
bool SamePrintfConversions(const char* pszReplacement, const char* pszProgramText);

}  // namespace orv
