// The header of a binary PNM image as Ghostscript and the tests write them.
#pragma once

#include <cstddef>
#include <string>

namespace orvtest {

// The header of a PNM image of the given magic ("P4", "P5", "P6") that starts at byte `at` of
// bytes: its size and where its pixels start. White space and "#" comments to the end of their
// line separate the fields; P5 and P6 images must have 255 levels; width and height lie in 1 to
// 20000 (no test page is larger). False for anything else.
bool ParsePnmHeader(const std::string& bytes, const char* magic, unsigned* width, unsigned* height, size_t* dataStart,
                    size_t at = 0);

}  // namespace orvtest
