// The reference screening: every pixel and every dot on its own, as the screening rules read.
// Slow, but plain enough to check the fast path against.
#include "filter/render/screen/ScreenReference.h"

#include "filter/render/screen/ScreenFrame.h"

namespace {

// Screens the frame's rows with `values` (pixel -> one final value per plane).
template <typename Values>
void ScreenRows(const tagSCREENFRAME& f, DWORD inkBits, DWORD* inkMask, Values values)
{
    // One final value per plane, refilled by `values` for each non-white pixel; only the first
    // f.nPlanes entries are read.
    BYTE v[SLOT_COUNT];
    for (size_t sr = f.nRowFirst; sr < f.nRowEnd; ++sr) {
        const BYTE* row = f.pPixels + sr * f.cbStride;
        // Leading white is skipped by a byte scan; the first byte that is not 255 starts the row.
        size_t start = f.nColEnd;
        // The scan runs over bytes, three per pixel, and b / 3 gives the pixel; for example, with
        // nColFirst 10 and the first byte below 255 at b = 35, start is 11.
        for (size_t b = 3 * f.nColFirst; b < 3 * f.nColEnd; ++b) {
            if (row[b] != 255) {
                start = b / 3;
                break;
            }
        }
        // A row that is white from end to end sets no ink bit and writes nothing.
        if (start == f.nColEnd) {
            continue;
        }
        *inkMask |= inkBits;
        // r is the destination row, offset the same way the frame offsets the source row.
        const size_t r = f.nDstRow + (sr - f.nRowFirst);
        for (size_t c = start; c < f.nColEnd; ++c) {
            const BYTE* px = row + 3 * c;
            // White pixels inside the row are skipped as well, so their dots keep what the plane
            // already holds.
            if (IsWhite(px)) {
                continue;
            }
            values(px, v);
            const size_t d = f.nDstCol + (c - f.nColFirst);
            for (size_t p = 0; p < f.nPlanes; ++p) {
                for (size_t ky = 0; ky < f.nMulY; ++ky) {
                    // Each source pixel becomes nMulY by nMulX dots, and the threshold row repeats
                    // every matrix height; for example, r 5, nMulY 2 and ky 1 give bitmap row 11,
                    // which is matrix row 3 of an 8-row matrix.
                    const size_t bitmapRow = r * f.nMulY + ky;
                    const BYTE* thresholds = f.apMatrix[p] + (bitmapRow % f.anMatrixHeight[p]) * f.cbMatrixRow;
                    BYTE* out = f.apPlane[p] + bitmapRow * f.cbPlaneRow;
                    for (size_t kx = 0; kx < f.nMulX; ++kx) {
                        const size_t dot = d * f.nMulX + kx;
                        // A dot is set only when its threshold is below the value, so a value of 0
                        // sets no dot; the bits go most significant first, so dot 13 sets 0x04 in
                        // byte 1.
                        if (thresholds[dot] < v[p]) {
                            out[dot / 8] |= static_cast<BYTE>(0x80 >> (dot % 8));
                        }
                    }
                }
            }
        }
    }
}

WORD ScreenBandReference(bool mono, uint64_t bandSize, uint64_t pageSize, uint64_t position, const BYTE* pixels,
                         const DRVDEVMODE* settings, tagRENDERCONTEXT* context, tagPAGEBITMAP* bitmap, DWORD* inkMask)
{
    // ScreenInFrame sets up the frame from the band and the page. The callback screens it with one
    // plane (INK_MASK_MONO) or with the colour planes (INK_MASK_COLOR), then reports FLAG_TRUE.
    return ScreenInFrame(mono, bandSize, pageSize, position, pixels, settings, context, bitmap, inkMask,
                         [mono](const tagSCREENFRAME& f, DWORD* ink) {
                             if (mono) {
                                 ScreenRows(f, INK_MASK_MONO, ink, [&f](const BYTE* px, BYTE* v) {
                                     v[0] = MonoValue(f, px[0], px[1], px[2]);
                                 });
                             } else {
                                 ScreenRows(f, INK_MASK_COLOR, ink,
                                            [&f](const BYTE* px, BYTE* v) { ColorValues(f, px[0], px[1], px[2], v); });
                             }
                             return FLAG_TRUE;
                         });
}

}  // namespace

WORD ScreenBandMonoReference(uint64_t bandSize, uint64_t pageSize, uint64_t position, const BYTE* pixels,
                             const DRVDEVMODE* settings, tagRENDERCONTEXT* context, const tagRENDEROPTIONS* options,
                             tagPAGEBITMAP* bitmap, DWORD* inkMask)
{
    (void)options;
    // The options are not read here; only the mono flag separates this from the colour entry
    // point.
    return ScreenBandReference(true, bandSize, pageSize, position, pixels, settings, context, bitmap, inkMask);
}

WORD ScreenBandColorReference(uint64_t bandSize, uint64_t pageSize, uint64_t position, const BYTE* pixels,
                              const DRVDEVMODE* settings, tagRENDERCONTEXT* context, const tagRENDEROPTIONS* options,
                              tagPAGEBITMAP* bitmap, DWORD* inkMask)
{
    (void)options;
    return ScreenBandReference(false, bandSize, pageSize, position, pixels, settings, context, bitmap, inkMask);
}
