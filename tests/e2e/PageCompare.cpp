/*
 * Compares a decoded printer page with Ghostscript's rendering of the same document on a grid of
 * 1/40-inch cells. RenderReference runs gs into a scratch directory and reads the numbered PPM
 * files back. ComparePage counts set dots per cell with PlaneCover and turns the cells and the
 * reference into RGB or gray. It then blurs both with Blurred and searches a window of offsets for
 * the lowest mean difference. IsGoodMatch and Describe only read the resulting PageMatch, and
 * NearestDpi gives the dpi that ComparePage needs.
 */
#include "e2e/PageCompare.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "e2e/ProcessRun.h"
#include "support/PnmHeader.h"
#include "support/ScratchDir.h"
#include "support/WholeFile.h"

namespace orve2e {

namespace {

// The printed page may sit this far (in cells) from where the reference has it.
constexpr int kMaxOffsetCells = 12;
// Pages made from the reference itself come within 0.015; Ghostscript's own monochrome halftone of
// colour patches within 0.07; a blank, another or a wrongly separated page stays above 0.12.
constexpr double kGoodDistance = 0.09;
// The best distance must stay below this fraction of the blank-page distance: with a blank
// distance of 0.10, a page passes only below 0.05.
constexpr double kBlankMargin = 0.5;
// A reference whose blank distance is below this holds next to nothing, so the blank-margin test
// is skipped for it.
constexpr double kNearlyBlank = 0.01;

}  // namespace

namespace {

// Parses a P6 header, then copies exactly width * height * 3 pixel bytes and ignores any trailing
// bytes. It returns false when the header fails or the data is short, and leaves page untouched in
// that case.
bool ReadPpm(const std::string& bytes, ReferencePage* page)
{
    unsigned width = 0;
    unsigned height = 0;
    size_t start = 0;
    if (!orvtest::ParsePnmHeader(bytes, "P6", &width, &height, &start)) {
        return false;
    }
    // Three bytes per pixel: 340 x 440 cells need 448800 bytes after the header.
    const size_t size = size_t(width) * height * 3;
    if (bytes.size() < start + size) {
        return false;
    }
    page->width = width;
    page->height = height;
    page->rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                     bytes.begin() + static_cast<std::ptrdiff_t>(start + size));
    return true;
}

// Ink cover of every cell of one plane, 0..1.
std::vector<float> PlaneCover(const std::vector<uint8_t>& rows, size_t rowBytes, unsigned width, unsigned height,
                              int dpiX, int dpiY, unsigned cellsX, unsigned cellsY)
{
    // cellOfX maps each printed column to its cell once, so the inner loop needs no division. At
    // 600 dpi, column 31 goes to cell 31 * 40 / 600 = 2. Columns past the last whole cell are
    // clamped into it.
    std::vector<uint32_t> counts(size_t(cellsX) * cellsY, 0);
    std::vector<unsigned> cellOfX(width);
    for (unsigned x = 0; x < width; ++x) {
        cellOfX[x] = std::min(cellsX - 1, static_cast<unsigned>(uint64_t(x) * kReferenceDpi / unsigned(dpiX)));
    }
    for (unsigned y = 0; y < height; ++y) {
        const unsigned cy = std::min(cellsY - 1, static_cast<unsigned>(uint64_t(y) * kReferenceDpi / unsigned(dpiY)));
        const uint8_t* row = rows.data() + size_t(y) * rowBytes;
        uint32_t* cellRow = counts.data() + size_t(cy) * cellsX;
        // Planes hold 1 bit per dot, leftmost dot in the most significant bit, so an all-zero byte
        // skips 8 dots at once.
        for (size_t b = 0; b < rowBytes; ++b) {
            if (row[b] == 0) {
                continue;
            }
            for (unsigned bit = 0; bit < 8; ++bit) {
                const unsigned x = unsigned(b * 8 + bit);
                // x < width drops the padding bits at the end of each row.
                if (x < width && (row[b] & (0x80u >> bit)) != 0) {
                    ++cellRow[cellOfX[x]];
                }
            }
        }
    }
    // Dots in one full cell: at 600 x 600 dpi, 15 x 15 = 225, so 113 set dots give a cover of
    // about 0.5. Clamped edge columns can push a count past this, hence the cap at 1.
    const double dotsPerCell = (double(dpiX) / kReferenceDpi) * (double(dpiY) / kReferenceDpi);
    std::vector<float> cover(counts.size());
    for (size_t i = 0; i < counts.size(); ++i) {
        cover[i] = static_cast<float>(std::min(1.0, counts[i] / dotsPerCell));
    }
    return cover;
}

// A 3 x 3 box blur: a page that sits a fraction of a cell away from the reference, or whose
// screen dots straddle cell borders, then differs only a little at every edge.
std::vector<std::array<float, 3>> Blurred(const std::vector<std::array<float, 3>>& in, unsigned width, unsigned height)
{
    // Each output averages the cells of its 3 x 3 window that lie inside the grid, so n is 9
    // inside, 6 on an edge and 4 at a corner. in must hold width * height entries.
    std::vector<std::array<float, 3>> out(in.size());
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            std::array<float, 3> sum = {0, 0, 0};
            int n = 0;
            for (unsigned yy = y > 0 ? y - 1 : 0; yy <= std::min(height - 1, y + 1); ++yy) {
                for (unsigned xx = x > 0 ? x - 1 : 0; xx <= std::min(width - 1, x + 1); ++xx) {
                    const auto& v = in[size_t(yy) * width + xx];
                    sum[0] += v[0];
                    sum[1] += v[1];
                    sum[2] += v[2];
                    ++n;
                }
            }
            out[size_t(y) * width + x] = {sum[0] / n, sum[1] / n, sum[2] / n};
        }
    }
    return out;
}

}  // namespace

// Renders with 4-bit text and graphics anti-aliasing, so reference cells carry gray levels rather
// than hard edges, and writes one numbered PPM per page.
std::vector<ReferencePage> RenderReference(const std::string& document, std::string* error)
{
    orvtest::ScratchDir dir;
    const RunResult gs =
        Run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw", "-r" + std::to_string(kReferenceDpi),
             "-dTextAlphaBits=4", "-dGraphicsAlphaBits=4", "-sOutputFile=" + (dir / "page%03d.ppm"), document});
    std::vector<ReferencePage> pages;
    // On failure the returned vector is empty and *error carries gs's combined output.
    if (gs.status != 0) {
        *error = "gs: " + gs.output;
        return pages;
    }
    // Pages are read from page001 upward until the first missing number. One unreadable page
    // discards them all.
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "page%03d.ppm", n);
        if (!std::filesystem::exists(dir / name)) {
            break;
        }
        ReferencePage page;
        if (!ReadPpm(orvtest::ReadWholeFile(dir / name), &page)) {
            *error = std::string("unreadable ") + name;
            return {};
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

PageMatch ComparePage(const orvdecode::DecodedPage& printed, int dpiX, int dpiY, const ReferencePage& reference)
{
    PageMatch match;
    // Without a page, a resolution or a reference, the default match comes back: distance 1.0,
    // blank 0, offset 0,0.
    if (printed.width == 0 || printed.height == 0 || dpiX <= 0 || dpiY <= 0 || reference.width == 0) {
        return match;
    }
    // Printed dots become cells: 4960 dots at 600 dpi give 4960 * 40 / 600 = 330 cells, and never
    // fewer than 1.
    const unsigned cellsX =
        std::max(1u, static_cast<unsigned>(uint64_t(printed.width) * kReferenceDpi / unsigned(dpiX)));
    const unsigned cellsY =
        std::max(1u, static_cast<unsigned>(uint64_t(printed.height) * kReferenceDpi / unsigned(dpiY)));
    const size_t cells = size_t(cellsX) * cellsY;
    std::array<std::vector<float>, 4> cover;
    // A missing plane counts as no ink on every cell.
    for (size_t plane = 0; plane < 4; ++plane) {
        if (printed.planes[plane]) {
            cover[plane] = PlaneCover(*printed.planes[plane], printed.RowBytes(), printed.width, printed.height, dpiX,
                                      dpiY, cellsX, cellsY);
        } else {
            cover[plane].assign(cells, 0.0f);
        }
    }
    const bool colour = printed.IsColour();
    // What the printed cells look like, as RGB (colour) or gray (monochrome), 0..1.
    std::vector<std::array<float, 3>> looks(cells);
    for (size_t i = 0; i < cells; ++i) {
        // Plane 0 darkens all three channels, and planes 1 to 3 darken red, green and blue. Covers
        // 0.2, 0.5, 0 and 0 give 0.4, 0.8, 0.8.
        const float white = 1.0f - cover[0][i];
        looks[i] = {white * (1.0f - cover[1][i]), white * (1.0f - cover[2][i]), white * (1.0f - cover[3][i])};
    }
    // The reference in the same terms, converted once.
    std::vector<std::array<float, 3>> target(size_t(reference.width) * reference.height);
    for (size_t i = 0; i < target.size(); ++i) {
        const uint8_t* p = reference.rgb.data() + i * 3;
        std::array<float, 3> rgb = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
        if (!colour) {
            // With weights 0.30, 0.59 and 0.11, a coloured area of the reference is compared with
            // the gray level a monochrome page prints for it.
            const float gray = 0.30f * rgb[0] + 0.59f * rgb[1] + 0.11f * rgb[2];
            rgb = {gray, gray, gray};
        }
        target[i] = rgb;
    }
    // Both grids are blurred before any offset is tried, so every offset compares smoothed values.
    looks = Blurred(looks, cellsX, cellsY);
    target = Blurred(target, reference.width, reference.height);
    auto referenceAt = [&](unsigned x, unsigned y) -> const std::array<float, 3>& {
        return target[size_t(y) * reference.width + x];
    };

    // The distance an all-white page would have at no offset, which is the mean darkness of the
    // reference: a reference with a tenth of its cells black gives 0.1.
    double blank = 0.0;
    for (unsigned y = 0; y < reference.height; ++y) {
        for (unsigned x = 0; x < reference.width; ++x) {
            const auto rgb = referenceAt(x, y);
            blank += (3.0 - rgb[0] - rgb[1] - rgb[2]) / 3.0;
        }
    }
    match.blank = blank / (double(reference.width) * reference.height);

    // The mean difference at one offset, or nothing when most of the page falls outside the
    // reference (such an offset proves nothing).
    auto distanceAt = [&](int ox, int oy, double* distance) {
        double sum = 0.0;
        size_t compared = 0;
        for (unsigned cy = 0; cy < cellsY; ++cy) {
            // Cell (cx, cy) of the page meets reference cell (cx + ox, cy + oy). Cells that land
            // outside the reference are skipped, not counted as different.
            const long ry = long(cy) + oy;
            if (ry < 0 || ry >= long(reference.height)) {
                continue;
            }
            for (unsigned cx = 0; cx < cellsX; ++cx) {
                const long rx = long(cx) + ox;
                if (rx < 0 || rx >= long(reference.width)) {
                    continue;
                }
                const auto& rgb = referenceAt(unsigned(rx), unsigned(ry));
                const auto& look = looks[size_t(cy) * cellsX + cx];
                sum += (std::fabs(rgb[0] - look[0]) + std::fabs(rgb[1] - look[1]) + std::fabs(rgb[2] - look[2])) / 3.0;
                ++compared;
            }
        }
        // Rejects an offset at which fewer than half the page's cells were compared.
        if (compared * 2 < cells) {
            return false;
        }
        *distance = sum / double(compared);
        return true;
    };
    // Every second offset first (the blur makes the neighbourhood of the best one the best
    // neighbourhood), then the offsets around the best one.
    double best = std::numeric_limits<double>::max();
    auto consider = [&](int ox, int oy) {
        double distance = 0.0;
        if (distanceAt(ox, oy, &distance) && distance < best) {
            best = distance;
            match.offsetX = ox;
            match.offsetY = oy;
        }
    };
    // Coarse pass: offsets -12, -10, ..., 12 on each axis, 13 x 13 = 169 tries.
    for (int oy = -kMaxOffsetCells; oy <= kMaxOffsetCells; oy += 2) {
        for (int ox = -kMaxOffsetCells; ox <= kMaxOffsetCells; ox += 2) {
            consider(ox, oy);
        }
    }
    const int coarseX = match.offsetX;
    const int coarseY = match.offsetY;
    // Fine pass: the 3 x 3 offsets around the coarse winner, which can reach one cell past
    // kMaxOffsetCells. Only a strictly smaller distance replaces the best, so ties keep the
    // earlier offset.
    for (int oy = coarseY - 1; oy <= coarseY + 1; ++oy) {
        for (int ox = coarseX - 1; ox <= coarseX + 1; ++ox) {
            consider(ox, oy);
        }
    }
    // If no offset was accepted, distance is 1.0 and the offset stays 0,0.
    match.distance = best == std::numeric_limits<double>::max() ? 1.0 : best;
    return match;
}

bool IsGoodMatch(const PageMatch& match)
{
    // Distance 0.05 with blank 0.2 passes, since 0.05 < 0.1. With blank 0.08 it fails (0.05 is not
    // below 0.04), unless blank is under 0.01.
    if (match.distance > kGoodDistance) {
        return false;
    }
    return match.blank < kNearlyBlank || match.distance < kBlankMargin * match.blank;
}

std::string Describe(const PageMatch& match)
{
    // snprintf truncates to the 160 bytes rather than overflowing them.
    char text[160];
    std::snprintf(text, sizeof text, "distance %.4f (a blank page: %.4f) at offset %d,%d cells of 1/%d inch",
                  match.distance, match.blank, match.offsetX, match.offsetY, kReferenceDpi);
    return text;
}

int NearestDpi(unsigned dots, double inches)
{
    // A zero or negative size gives dpi 0 and therefore 300. Only a strictly closer candidate
    // replaces the current one, so 450 stays at 300. 5100 dots over 8.5 inches give 600.
    const double dpi = inches > 0 ? dots / inches : 0;
    int nearest = 300;
    for (int candidate : {300, 600, 1200}) {
        if (std::fabs(dpi - candidate) < std::fabs(dpi - nearest)) {
            nearest = candidate;
        }
    }
    return nearest;
}

}  // namespace orve2e
