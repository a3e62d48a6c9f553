/*
 * Builds one-bit-per-dot test planes of a given width and row count, packed most significant bit
 * first, each row padded to whole bytes. MakePlane starts from an all-zero buffer and sets dots
 * with SetDot and FillBox. The patterns that draw at random use an mt19937 seeded by the caller,
 * so the same seed, size and pattern always give the same plane. PatternName gives each pattern a
 * printable name for test output.
 */
#include "support/BitPlanes.h"

#include <random>

namespace orvtest {

namespace {

// Dot 0 is the top bit of a row's first byte: x = 10 sets byte 1 with mask 0x80 >> 2 = 0x20.
// Nothing is bounds-checked here; callers keep x below the width and y below the rows.
void SetDot(std::vector<uint8_t>& plane, size_t rowBytes, unsigned x, unsigned y)
{
    plane[y * rowBytes + x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
}

// Clips the box to the plane, so a box that reaches past the right or bottom edge is cut off
// rather than written outside the buffer.
void FillBox(std::vector<uint8_t>& plane, size_t rowBytes, unsigned width, unsigned rows, unsigned x0, unsigned y0,
             unsigned w, unsigned h)
{
    for (unsigned y = y0; y < y0 + h && y < rows; ++y) {
        for (unsigned x = x0; x < x0 + w && x < width; ++x) {
            SetDot(plane, rowBytes, x, y);
        }
    }
}

}  // namespace

const char* PatternName(PlanePattern pattern)
{
    switch (pattern) {
    // clang-format off
    case PlanePattern::Empty: return "Empty";
    case PlanePattern::Solid: return "Solid";
    case PlanePattern::Noise: return "Noise";
    case PlanePattern::TextLike: return "TextLike";
    case PlanePattern::Dither: return "Dither";
    case PlanePattern::Sparse: return "Sparse";
        // clang-format on
    }
    // Reached only for a value outside the enumerators listed above.
    return "?";
}

size_t PlaneRowBytes(unsigned width)
{
    // Rounds up to whole bytes: a width of 10 takes 2 bytes, the last 6 bits left as padding.
    return (width + 7) / 8;
}

std::vector<uint8_t> MakePlane(PlanePattern pattern, unsigned width, unsigned rows, uint32_t seed)
{
    const size_t rowBytes = PlaneRowBytes(width);
    std::vector<uint8_t> plane(rowBytes * rows, 0);
    std::mt19937 random(seed);
    switch (pattern) {
    case PlanePattern::Empty:
        break;
    case PlanePattern::Solid:
        FillBox(plane, rowBytes, width, rows, 0, 0, width, rows);
        break;
    case PlanePattern::Noise:
        // Each dot is set when the low bit of the generator's output is 1, so about half the dots
        // are set.
        for (unsigned y = 0; y < rows; ++y) {
            for (unsigned x = 0; x < width; ++x) {
                if (random() & 1) {
                    SetDot(plane, rowBytes, x, y);
                }
            }
        }
        break;
    case PlanePattern::TextLike: {
        // Lines of "glyphs" 12 to 20 dots wide and 24 high: a stem, a bowl or a bar each, with
        // word gaps, 36 rows apart.
        for (unsigned line = 6; line + 24 <= rows; line += 36) {
            unsigned x = 10;
            while (x + 20 < width) {
                // Both draws are made for every glyph, gaps included, so the sequence of random
                // numbers stays the same whichever kind is chosen. w ranges from 12 to 20.
                const unsigned glyph = random() % 4;
                const unsigned w = 12 + random() % 9;
                if (glyph == 0) {
                    FillBox(plane, rowBytes, width, rows, x + 2, line, 3, 24);
                } else if (glyph == 1) {
                    // Top and bottom bars w - 2 wide and two 16-row side stems. The right stem
                    // covers x + w - 5 to x + w - 3, ending where the bars end.
                    FillBox(plane, rowBytes, width, rows, x, line + 8, w - 2, 3);
                    FillBox(plane, rowBytes, width, rows, x, line + 21, w - 2, 3);
                    FillBox(plane, rowBytes, width, rows, x, line + 8, 3, 16);
                    FillBox(plane, rowBytes, width, rows, x + w - 5, line + 8, 3, 16);
                } else if (glyph == 2) {
                    FillBox(plane, rowBytes, width, rows, x, line + 8, 3, 16);
                    FillBox(plane, rowBytes, width, rows, x, line + 8, w - 4, 3);
                } else {
                    // A gap advances by 8 + w, leaving 20 to 28 blank dots.
                    x += 8;  // word gap
                }
                x += w;
            }
        }
        break;
    }
    case PlanePattern::Dither: {
        // Thresholds 0 to 15 of a 4x4 ordered dither. level rises across the width: at width 100,
        // x = 0 gives 0 and no dots, and x = 99 gives 1683 / 100 = 16, so every threshold is below
        // it and the cell is solid. A width of 1 uses level 8, half the cell.
        static const unsigned kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
        for (unsigned y = 0; y < rows; ++y) {
            for (unsigned x = 0; x < width; ++x) {
                const unsigned level = width > 1 ? x * 17 / width : 8;
                if (kBayer4[y % 4][x % 4] < level) {
                    SetDot(plane, rowBytes, x, y);
                }
            }
        }
        break;
    }
    case PlanePattern::Sparse: {
        // One dot per 500 plus one, computed in size_t so the product does not wrap in unsigned.
        // Width 1000 with 10 rows gives 21 draws. Positions may repeat, so there can be fewer
        // distinct dots. The loop's width and row test keeps the modulo away from zero.
        const size_t dots = static_cast<size_t>(width) * rows / 500 + 1;
        for (size_t i = 0; i < dots && width > 0 && rows > 0; ++i) {
            SetDot(plane, rowBytes, random() % width, random() % rows);
        }
        break;
    }
    }
    return plane;
}

}  // namespace orvtest
