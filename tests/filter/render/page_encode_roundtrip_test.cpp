// Round trip: pages encoded into raster blocks by the page encoder and decoded by the stream
// decoder equal the page bitmap bit for bit; random pages and pages rendered by Ghostscript,
// monochrome and colour, through the package's library, without a library, and through libraries
// that stop early, encode no row or fail.
#include "CompressDoubles.h"
#include "EncodeTestSupport.h"

#include "filter/render/encode/PageEncode.h"
#include "support/BitPlanes.h"
#include "support/CompressLibrary.h"
#include "support/PnmHeader.h"
#include "support/WholeFile.h"
#include "tools/stream-decoder/lib/StreamDecoder.h"
#include "tools/stream-decoder/lib/StreamSummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

using encodetest::Act;
using encodetest::CompressScript;
using encodetest::EncodePageFixture;
using orvtest::MakePlane;
using orvtest::PlanePattern;

// The page given to the encoder and the bitmap its decoded form is compared with.
struct TestPage {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<std::vector<uint8_t>> planes;  // one, or cyan, magenta, yellow, black
};

// A binary PNM file (P4 or P6) of the sample directory: its kind, size and pixel bytes.
struct Pnm {
    char kind = 0;
    unsigned width = 0;
    unsigned height = 0;
    std::vector<uint8_t> pixels;
};

// Any file not starting with "P4" is parsed as P6 and left for the header parser to reject. The
// pixel size is packed rows for P4 and 3 bytes a dot for P6. The function fails on a short file
// and ignores trailing bytes.
bool ReadPnm(const std::string& path, Pnm& pnm)
{
    const std::string bytes = orvtest::ReadWholeFile(path);
    const char* magic = bytes.compare(0, 2, "P4") == 0 ? "P4" : "P6";
    size_t start = 0;
    if (!orvtest::ParsePnmHeader(bytes, magic, &pnm.width, &pnm.height, &start)) {
        return false;
    }
    pnm.kind = magic[1];
    const size_t size = pnm.kind == '4' ? encodetest::RowBytes(pnm.width) * pnm.height
                                        : static_cast<size_t>(pnm.width) * pnm.height * 3;
    if (start + size > bytes.size()) {
        return false;
    }
    pnm.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                      bytes.begin() + static_cast<std::ptrdiff_t>(start + size));
    return true;
}

// Dots are packed most significant bit first: x = 10 sets 0x80 >> 2 = 0x20 in byte 1 of the row.
void SetDot(std::vector<uint8_t>& plane, size_t rowBytes, unsigned x, unsigned y)
{
    plane[y * rowBytes + x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
}

// An RGB page screened into cyan, magenta, yellow and black planes: full black generation, then an
// 8 x 8 ordered dither per plane (the screen the printer's planes typically carry).
TestPage ScreenRgb(const Pnm& pnm)
{
    // The entries run from 0 to 63, so the thresholds run from 2 to 254: level 0 never sets a dot
    // and level 255 always does.
    static const int kBayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                     {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                     {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                     {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
    TestPage page;
    page.width = pnm.width;
    page.height = pnm.height;
    const size_t rowBytes = encodetest::RowBytes(pnm.width);
    // The planes start at zero because SetDot only sets bits; unset dots and row padding stay
    // clear.
    page.planes.assign(4, std::vector<uint8_t>(rowBytes * pnm.height, 0));
    for (unsigned y = 0; y < pnm.height; ++y) {
        for (unsigned x = 0; x < pnm.width; ++x) {
            const uint8_t* rgb = &pnm.pixels[(static_cast<size_t>(y) * pnm.width + x) * 3];
            // Black takes the common part of the three. Pure black RGB (0, 0, 0) gives levels 0,
            // 0, 0 and 255, so only black dots. Red (255, 0, 0) gives 0, 255, 255 and 0, so
            // magenta and yellow everywhere.
            const int c = 255 - rgb[0], m = 255 - rgb[1], ye = 255 - rgb[2];
            const int k = std::min({c, m, ye});
            const int levels[4] = {c - k, m - k, ye - k, k};
            const int threshold = kBayer[y % 8][x % 8] * 4 + 2;
            for (int p = 0; p < 4; ++p) {
                if (levels[p] > threshold) {
                    SetDot(page.planes[p], rowBytes, x, y);
                }
            }
        }
    }
    return page;
}

enum class PageKind { RandomMono, RandomColour, RenderedMono, RenderedColour };

const char* PageKindName(PageKind kind)
{
    switch (kind) {
    case PageKind::RandomMono:
        return "RandomMono";
    case PageKind::RandomColour:
        return "RandomColour";
    case PageKind::RenderedMono:
        return "RenderedMono";
    case PageKind::RenderedColour:
        return "RenderedColour";
    }
    return "?";
}

// The random pages use fixed seeds and widths of 1001 and 603, which are not whole bytes, so
// padding bits are exercised. Their heights of 700 and 600 take two bands of 512. The rendered
// pages fail when the sample file is missing or of the wrong kind.
bool MakeTestPage(PageKind kind, TestPage& page)
{
    switch (kind) {
    case PageKind::RandomMono:
        page.width = 1001;
        page.height = 700;
        page.planes = {MakePlane(PlanePattern::TextLike, page.width, page.height, 11)};
        return true;
    case PageKind::RandomColour:
        page.width = 603;
        page.height = 600;
        page.planes = {MakePlane(PlanePattern::TextLike, 603, 600, 1), MakePlane(PlanePattern::Dither, 603, 600, 2),
                       MakePlane(PlanePattern::Noise, 603, 600, 3), MakePlane(PlanePattern::Sparse, 603, 600, 4)};
        return true;
    case PageKind::RenderedMono: {
        Pnm pnm;
        if (!ReadPnm(std::string(ORV_ENCODE_SAMPLE_DIR) + "/page.pbm", pnm) || pnm.kind != '4') {
            return false;
        }
        page.width = pnm.width;
        page.height = pnm.height;
        page.planes = {pnm.pixels};
        return true;
    }
    case PageKind::RenderedColour: {
        Pnm pnm;
        if (!ReadPnm(std::string(ORV_ENCODE_SAMPLE_DIR) + "/page.ppm", pnm) || pnm.kind != '6') {
            return false;
        }
        page = ScreenRgb(pnm);
        return true;
    }
    }
    return false;
}

// How the compression library behaves for the whole page.
// StopsEarlyInStripes: stops early on a model whose images are cut into stripes of 16 rows.
enum class Library { Package, Missing, StopsEarly, StopsEarlyInStripes, SometimesNoRow, FailsAfterAPiece };

// The stripe rows of the model that StopsEarlyInStripes prints on.
constexpr DWORD kModelStripeRows = 16;

const char* LibraryName(Library library)
{
    switch (library) {
    case Library::Package:
        return "Package";
    case Library::Missing:
        return "Missing";
    case Library::StopsEarly:
        return "StopsEarly";
    case Library::StopsEarlyInStripes:
        return "StopsEarlyInStripes";
    case Library::SometimesNoRow:
        return "SometimesNoRow";
    case Library::FailsAfterAPiece:
        return "FailsAfterAPiece";
    }
    return "?";
}

// SetUp requires the package library to load even for the Missing case, which then simply binds no
// entry.
class PageRoundTrip : public ::testing::TestWithParam<std::tuple<PageKind, Library>> {
protected:
    void SetUp() override { ASSERT_NE(m_lib.entry(), nullptr) << m_lib.error(); }

    // Sets the library up; false when the page is sent without one.
    PFNCOMPRESS Bind(Library library)
    {
        switch (library) {
        case Library::Package:
            return m_lib.entry();
        case Library::Missing:
            return nullptr;
        case Library::StopsEarly:
        case Library::StopsEarlyInStripes:
            // Both stopping variants use one script; StopsEarlyInStripes differs only in the
            // stripe rows the test sets on the context.
            CompressScript::Start(m_lib.entry(), {{Act::Partial, 37}}, true);
            return CompressScript::Entry;
        case Library::SometimesNoRow:
            CompressScript::Start(m_lib.entry(), {{Act::ZeroRows}, {Act::Partial, 100}, {Act::Real}}, true);
            return CompressScript::Entry;
        case Library::FailsAfterAPiece:
            CompressScript::Start(m_lib.entry(), {{Act::Partial, 60}, {Act::Fail}}, true);
            return CompressScript::Entry;
        }
        return nullptr;
    }

private:
    orvtest::CompressLibrary m_lib;
};

TEST_P(PageRoundTrip, DecodedPageEqualsTheBitmap)
{
    const auto [kind, library] = GetParam();
    TestPage source;
    ASSERT_TRUE(MakeTestPage(kind, source)) << "sample page missing in " << ORV_ENCODE_SAMPLE_DIR;
    // Band height 0 is passed below, which cuts at 512, so a taller page gives a band boundary
    // between pages' first and last flags.
    ASSERT_GT(source.height, 512u) << "the page should take more than one band";
    // A blank plane would match almost any decoder output, so each plane must have at least one
    // dot.
    for (const std::vector<uint8_t>& plane : source.planes) {
        ASSERT_TRUE(std::any_of(plane.begin(), plane.end(), [](uint8_t b) { return b != 0; })) << "a blank plane";
    }

    EncodePageFixture page;
    page.SetPage(source.width, source.height, source.planes);
    page.context()->pfnCompress = Bind(library);
    if (library == Library::StopsEarlyInStripes) {
        page.context()->dwStripeRows = kModelStripeRows;
    }
    ASSERT_EQ(EncodePage(page.context(), source.width, source.height, 0, page.settings(), page.options()), FLAG_TRUE);
    const std::vector<uint8_t> blocks = encodetest::DrainOutput(page.context());

    // Without a library every block is raw; with one, something was compressed.
    const std::vector<encodetest::Block> read = encodetest::ReadBlocks(blocks);
    const bool anyJbig = std::any_of(read.begin(), read.end(), [](const auto& b) { return b.compression == 11; });
    // Compression 11 marks a JBIG block: with no entry every block is raw, and every bound library
    // compresses at least one band.
    EXPECT_EQ(anyJbig, library != Library::Missing);

    // The blocks are framed as a one-page job of this size so the stream decoder can rebuild the
    // planes.
    const std::vector<uint8_t> stream = encodetest::WrapPage(blocks, source.width, source.height);
    const orvdecode::DecodedStream decoded = orvdecode::DecodeStream(stream.data(), stream.size());
    ASSERT_TRUE(decoded.ok()) << orvdecode::FormatError(*decoded.error);
    ASSERT_EQ(decoded.pages.size(), 1u);
    const orvdecode::DecodedPage& result = decoded.pages[0];
    if (source.planes.size() == 1) {
        EXPECT_FALSE(result.IsColour());
        ASSERT_TRUE(result.planes[0].has_value());
        EXPECT_TRUE(*result.planes[0] == source.planes[0]) << "the black plane differs";
        return;
    }
    // Bitmap plane i comes back under decoded plane number 1, 2, 3 or 0, the order the colour band
    // sends them in.
    const unsigned numbers[4] = {1, 2, 3, 0};  // cyan, magenta, yellow, black
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(result.planes[numbers[i]].has_value());
        EXPECT_TRUE(*result.planes[numbers[i]] == source.planes[i]) << "bitmap plane " << i << " differs";
    }
}

// All four page kinds run against all six library behaviours, 24 cases named Kind_Library.
INSTANTIATE_TEST_SUITE_P(Cases, PageRoundTrip,
                         ::testing::Combine(::testing::Values(PageKind::RandomMono, PageKind::RandomColour,
                                                              PageKind::RenderedMono, PageKind::RenderedColour),
                                            ::testing::Values(Library::Package, Library::Missing, Library::StopsEarly,
                                                              Library::StopsEarlyInStripes, Library::SometimesNoRow,
                                                              Library::FailsAfterAPiece)),
                         [](const auto& info) {
                             return std::string(PageKindName(std::get<0>(info.param))) + "_" +
                                    LibraryName(std::get<1>(info.param));
                         });

}  // namespace
