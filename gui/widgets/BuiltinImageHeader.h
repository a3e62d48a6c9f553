// The header of a built-in picture: a serialized GdkPixdata stream, written by the picture painter
// (tools/ui-image-painter) at build time and checked by the program before GdkPixdata reads it.
// Six big-endian 32-bit words: the mark, the stream's total length, the pixel type, the row
// stride, the width and the height; the rows follow.
#pragma once

#include <cstdint>

inline constexpr uint32_t kPixdataMagic = 0x47646b50;  // "GdkP"
// Raw (not run-length encoded) 8-bit samples, three or four to a pixel.
inline constexpr uint32_t kPixdataRgb = 0x01010001;
inline constexpr uint32_t kPixdataRgba = 0x01010002;
inline constexpr uint32_t kPixdataHeaderLength = 24;
