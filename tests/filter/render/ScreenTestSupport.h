// A renderer context with hand-made screening tables and a page bitmap, for the screening tests.
#pragma once

#include "core/settings/DevMode.h"
#include "filter/render/encode/PageBitmap.h"
#include "filter/render/RenderContext.h"
#include "filter/render/RenderOptions.h"
#include "filter/render/Renderer.h"
#include "filter/render/screen/ScreenSimd.h"
#include "filter/render/screen/ScreenFast.h"
#include "filter/render/screen/ScreenReference.h"
#include "filter/render/screen/Screening.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace rendertest {

// The two screening implementations, to run every case through both.
struct ScreenImpl {
    // Each entry pairs a name with its monochrome and colour band functions, so a test can loop
    // over both entries and compare them.
    const char* name;
    WORD(*mono)
    (uint64_t, uint64_t, uint64_t, const BYTE*, const DRVDEVMODE*, tagRENDERCONTEXT*, const tagRENDEROPTIONS*,
     tagPAGEBITMAP*, DWORD*);
    WORD(*color)
    (uint64_t, uint64_t, uint64_t, const BYTE*, const DRVDEVMODE*, tagRENDERCONTEXT*, const tagRENDEROPTIONS*,
     tagPAGEBITMAP*, DWORD*);
};
inline const ScreenImpl kScreenImpls[] = {
    {"reference", ScreenBandMonoReference, ScreenBandColorReference},
    {"fast", ScreenBandMono, ScreenBandColor},
};

// The vector levels of the fast screening this CPU runs, the plainest first.
inline std::vector<ScreenSimd> AvailableSimdLevels()
{
    // Levels are compared by their enum's integer order, so the list holds every level up to and
    // including the one ScreenSimdAvailable reports.
    std::vector<ScreenSimd> levels;
    for (ScreenSimd level : {ScreenSimd::Sse2, ScreenSimd::Avx2, ScreenSimd::Avx512}) {
        if (static_cast<int>(level) <= static_cast<int>(ScreenSimdAvailable())) {
            levels.push_back(level);
        }
    }
    return levels;
}
inline const char* SimdName(ScreenSimd level)
{
    // Any level other than AVX-512 or AVX2 is named SSE2.
    return level == ScreenSimd::Avx512 ? "AVX-512" : level == ScreenSimd::Avx2 ? "AVX2" : "SSE2";
}
// Pins a context's fast screening to one level for a scope.
class ScopedSimdLevel {
public:
    // Saves the context's pinned flag and level before overwriting them, and the destructor puts
    // both back, so nested scopes unwind in reverse order.
    ScopedSimdLevel(tagRENDERCONTEXT* context, ScreenSimd level)
        : m_context(context), m_savedPinned(context->bScreenSimdPinned), m_saved(context->eScreenSimd)
    {
        m_context->bScreenSimdPinned = true;
        m_context->eScreenSimd = level;
    }
    ~ScopedSimdLevel()
    {
        m_context->bScreenSimdPinned = m_savedPinned;
        m_context->eScreenSimd = m_saved;
    }
    ScopedSimdLevel(const ScopedSimdLevel&) = delete;
    ScopedSimdLevel& operator=(const ScopedSimdLevel&) = delete;

private:
    tagRENDERCONTEXT* m_context;
    bool m_savedPinned;
    ScreenSimd m_saved;
};

// Band rows: 3 bytes a pixel, rows padded to 4 bytes; every pixel starts white.
class Band {
public:
    // Stride rounds 3 × width up to a multiple of 4: width 5 gives 15, then 16; width 4 stays at
    // 12.
    Band(int width, int rows) : m_width(width), m_rows(rows), m_stride((3 * width + 3) / 4 * 4)
    {
        // One byte more than the rows need; every row byte starts at 255, which is white.
        m_bytes.assign(m_stride * rows + 1, 255);
        m_bytes.back() = 0x5A;  // a guard byte past the last row: never a pixel
    }
    void Set(int x, int y, BYTE r, BYTE g, BYTE b)
    {
        BYTE* p = &m_bytes[y * m_stride + 3 * x];
        p[0] = r, p[1] = g, p[2] = b;
    }
    void Fill(BYTE r, BYTE g, BYTE b)
    {
        for (int y = 0; y < m_rows; ++y) {
            for (int x = 0; x < m_width; ++x) {
                Set(x, y, r, g, b);
            }
        }
    }
    // Row padding bytes hold 0 (black), so a screening that read them would show it.
    void DarkenPadding()
    {
        for (int y = 0; y < m_rows; ++y) {
            // Padding runs from byte 3 × width to the stride; with width 5 that is the single byte
            // at index 15 of each row.
            for (size_t i = 3 * m_width; i < m_stride; ++i) {
                m_bytes[y * m_stride + i] = 0;
            }
        }
    }
    const BYTE* data() const { return m_bytes.data(); }
    BYTE* data() { return m_bytes.data(); }
    // Width and rows are packed into one word, which is the first argument the screening functions
    // take.
    uint64_t size() const { return PackPair(m_width, m_rows); }
    int width() const { return m_width; }
    int rows() const { return m_rows; }
    size_t stride() const { return m_stride; }

private:
    int m_width, m_rows;
    size_t m_stride;
    std::vector<BYTE> m_bytes;
};

// A context holding four planes of tables (the monochrome path uses the black ones) and a page
// bitmap of `width` x `height` pixels.
class ScreenPage {
public:
    ScreenPage(bool mono, int width, int height, LONG mulX = 1, LONG mulY = 1)
    {
        // dmColor 1 means monochrome and 2 means colour; mono() reads this value back to pick the
        // function.
        m_settings.priv.dmColor = mono ? 1 : 2;
        m_context = static_cast<tagRENDERCONTEXT*>(std::calloc(1, sizeof(tagRENDERCONTEXT)));
        m_context->lResMultiplierX = mulX;
        m_context->lResMultiplierY = mulY;
        // The three gray weights sum to 100.
        m_context->asGrayWeight[0] = 31;
        m_context->asGrayWeight[1] = 56;
        m_context->asGrayWeight[2] = 13;
        m_context->pColorCache =
            static_cast<tagCOLORCACHEENTRY*>(std::calloc(COLOR_CACHE_ENTRIES, sizeof(tagCOLORCACHEENTRY)));
        // Zeroes the new cache and makes entry 0 white.
        ClearCache();
        m_context->pColorBlock = static_cast<tagCOLORBLOCK*>(std::calloc(1, sizeof(tagCOLORBLOCK)));
        m_options.dwPageWidth = static_cast<DWORD>(width);
        m_options.dwPageHeight = static_cast<DWORD>(height);
        m_width = width;
        m_height = height;
        for (int slot = 0; slot < SLOT_COUNT; ++slot) {
            block()->apToneCurve[slot] = static_cast<BYTE*>(std::malloc(TONE_CURVE_BYTES));
            // Inks print as they come; the monochrome curve is indexed by gray level (0 black).
            for (int i = 0; i < 256; ++i) {
                // Colour curves start as identity; the monochrome curve is reversed, so gray 0
                // gives 255.
                block()->apToneCurve[slot][i] = static_cast<BYTE>(mono ? 255 - i : i);
            }
        }
        // A single 1×1 matrix with threshold 0 on every plane.
        SetMatrices({{0}});  // every value above 0 prints
        EXPECT_EQ(AllocPageBitmap(width, height, &m_settings, m_context, &m_options), FLAG_TRUE);
    }
    ~ScreenPage()
    {
        FreePageBitmap(m_options.pPageBitmap);
        RendererFree(m_context);
    }
    ScreenPage(const ScreenPage&) = delete;
    ScreenPage& operator=(const ScreenPage&) = delete;

    // One matrix (rows of thresholds, all of one width) for every plane, tiled as the loader does.
    void SetMatrices(const std::vector<std::vector<BYTE>>& rows, int planes = SLOT_COUNT)
    {
        // Only the last `planes` slots are set; for example, planes = 1 touches only slot
        // SLOT_COUNT - 1.
        for (int slot = SLOT_COUNT - planes; slot < SLOT_COUNT; ++slot) {
            SetMatrix(slot, rows);
        }
    }
    void SetMatrix(int slot, const std::vector<std::vector<BYTE>>& rows)
    {
        // Row length in dots is the page width times the X multiplier, rounded up to 4: width 5
        // with mulX 2 gives 10, then 12.
        const size_t dots = static_cast<size_t>(m_width) * m_context->lResMultiplierX;
        const size_t rowBytes = (dots + 3) & ~static_cast<size_t>(3);
        std::free(block()->apMatrix[slot]);
        block()->apMatrix[slot] = static_cast<BYTE*>(std::malloc(rowBytes * rows.size()));
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t x = 0; x < rowBytes; ++x) {
                // Each row's thresholds are tiled across the whole row by modulo; a 3-entry row
                // over 12 bytes repeats 4 times.
                block()->apMatrix[slot][r * rowBytes + x] = rows[r][x % rows[r].size()];
            }
        }
        block()->adwMatrixHeight[slot] = static_cast<DWORD>(rows.size());
        // dwMatrixRowBytes is one field shared by all slots, so every slot must be set with the
        // same page width and multiplier.
        block()->dwMatrixRowBytes = static_cast<DWORD>(rowBytes);
    }
    void SetCurve(int slot, const std::vector<BYTE>& curve)
    {
        // Copies exactly TONE_CURVE_BYTES, so `curve` must hold at least that many.
        std::memcpy(block()->apToneCurve[slot], curve.data(), TONE_CURVE_BYTES);
    }
    // Every LUT node gives the same inks.
    void SetFlatLut(BYTE c, BYTE m, BYTE y, BYTE k)
    {
        // Each LUT node is four bytes, in the order C, M, Y, K.
        for (size_t n = 0; n < LUT_BYTES; n += 4) {
            block()->abLut[n] = c, block()->abLut[n + 1] = m, block()->abLut[n + 2] = y, block()->abLut[n + 3] = k;
        }
    }
    void ClearCache()
    {
        if (m_context->pColorCache == nullptr) {
            return;
        }
        std::memset(m_context->pColorCache, 0, COLOR_CACHE_ENTRIES * sizeof(tagCOLORCACHEENTRY));
        // Entry 0 is set to white after zeroing, the same as in the constructor.
        m_context->pColorCache[0].bRed = m_context->pColorCache[0].bGreen = m_context->pColorCache[0].bBlue = 255;
    }
    // Clears every plane, not only the first.
    void ClearBitmap() { std::memset(bitmap()->pBits, 0, PagePlaneBytes(bitmap()) * bitmap()->dwPlanes); }

    WORD Screen(const ScreenImpl& impl, const Band& band, int x, int y, DWORD* ink = nullptr)
    {
        // The mask is seeded with 0xDEAD, so a function that never writes it can be seen in the
        // result.
        DWORD mask = 0xDEAD;
        const auto fn = mono() ? impl.mono : impl.color;
        // Band size, page size and band position are each passed as a packed pair.
        const WORD result = fn(band.size(), PackPair(m_width, m_height), PackPair(x, y), band.data(), &m_settings,
                               m_context, &m_options, bitmap(), &mask);
        if (ink != nullptr) {
            *ink = mask;
        }
        return result;
    }

    bool Dot(int plane, int row, int dot) const
    {
        const tagPAGEBITMAP* b = m_options.pPageBitmap;
        // Planes lie one after another; within a row, dot 0 is the top bit, so dot 9 reads bit
        // 0x40 of byte 1.
        const BYTE byte = b->pBits[plane * PagePlaneBytes(b) + row * b->cbRowBytes + dot / 8];
        return (byte & (0x80 >> (dot % 8))) != 0;
    }
    // Rows of '#' (set) and '.' of one plane.
    std::vector<std::string> Plane(int plane) const
    {
        const tagPAGEBITMAP* b = m_options.pPageBitmap;
        std::vector<std::string> rows;
        for (DWORD r = 0; r < b->dwHeight; ++r) {
            std::string s;
            for (DWORD d = 0; d < b->dwWidth; ++d) {
                // '#' marks a set dot.
                s += Dot(plane, static_cast<int>(r), static_cast<int>(d)) ? '#' : '.';
            }
            rows.push_back(s);
        }
        return rows;
    }
    std::vector<BYTE> Bits() const
    {
        const tagPAGEBITMAP* b = m_options.pPageBitmap;
        // Copies the bytes of all planes.
        return std::vector<BYTE>(b->pBits, b->pBits + PagePlaneBytes(b) * b->dwPlanes);
    }

    bool mono() const { return m_settings.priv.dmColor == 1; }
    DRVDEVMODE* settings() { return &m_settings; }
    tagRENDERCONTEXT* context() { return m_context; }
    tagRENDEROPTIONS* options() { return &m_options; }
    tagCOLORBLOCK* block() { return m_context->pColorBlock; }
    tagPAGEBITMAP* bitmap() { return m_options.pPageBitmap; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    DRVDEVMODE m_settings{};
    tagRENDERCONTEXT* m_context = nullptr;
    tagRENDEROPTIONS m_options{};
    int m_width = 0, m_height = 0;
};

}  // namespace rendertest
