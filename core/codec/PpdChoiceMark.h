// The mark that numbers a choice of the driver's PPDs.
//
// Every PickOne choice that stands for a settings value carries the mark in its PostScript code,
// followed by the decimal number the settings record stores. The option codec reads it and the
// custom paper reader and writer find and write it: one spelling for all of them.
#pragma once

#include <string_view>

inline constexpr std::string_view kPpdChoiceIdMark = "%% ID=";
