/*
 * Turns a test page into raster blocks. AppendPageBlocks cuts every plane into bands of bandRows
 * rows. AppendBandBlocks then calls the compressor on each band over and over, writing one JBIG
 * block per successful call and sending whatever is left raw. Band flags are passed down so that
 * only the first piece of a page's first band and the last piece of its last band carry them.
 */
#include "tools/stream-decoder/StreamBuilder.h"

#include <algorithm>
#include <cstring>

namespace orvtest {

namespace {

// Colour planes arrive as C, M, Y, K and are numbered 1, 2, 3, 0 in the block header.
constexpr unsigned kColourPlaneNumbers[4] = {1, 2, 3, 0};

void AppendBandBlocks(StreamBuilder& stream, PFNCOMPRESS compress, const uint8_t* band, unsigned width, unsigned rows,
                      unsigned plane, bool firstBand, bool lastBand)
{
    // Rows are packed one bit per pixel and rounded up to whole bytes; for example, width 10 gives
    // 2 bytes.
    const size_t rowBytes = (width + 7) / 8;
    // Each of the three work rows is at least kCompressMinWorkRowBytes long, even for narrow
    // bands.
    const size_t workBytes = std::max(rowBytes, kCompressMinWorkRowBytes);
    std::vector<uint8_t> output(rowBytes * rows);
    std::vector<uint8_t> work(3 * workBytes);
    unsigned done = 0;
    while (compress != nullptr && done < rows) {
        tagCOMPRESSPARAMS params{};
        std::memcpy(params.abLayoutTag, kCompressLayoutTag, sizeof(kCompressLayoutTag));
        params.pOutput = output.data();
        params.qwOutputSize = output.size();
        params.pFirstRow = band + done * rowBytes;
        params.wWidth = params.wWidth2 = static_cast<WORD>(width);
        params.dwRows = rows - done;
        params.wRows = static_cast<WORD>(params.dwRows);
        for (int i = 0; i < 3; ++i) {
            params.apWorkRow[i] = work.data() + i * workBytes;
        }
        params.bOption = COMPRESS_OPT_DEFAULT;
        params.bReserved90 = 1;
        params.dwStripeRows = params.dwRows;
        params.pOutputAgain = output.data();
        // A failed call, zero rows, or a count beyond the buffer or beyond the remaining rows ends
        // compression, and the remainder goes out raw below.
        if (compress(&params) != COMPRESS_OK || params.dwRowsEncoded == 0 || params.qwBytesWritten > output.size() ||
            params.dwRowsEncoded > rows - done) {
            break;
        }
        const unsigned n = params.dwRowsEncoded;
        std::vector<uint8_t> data(output.begin(), output.begin() + static_cast<std::ptrdiff_t>(params.qwBytesWritten));
        // The first-band flag goes only on the first piece of a first band, and the last-band flag
        // only on the piece that reaches the end of a last band.
        stream.RasterBlock(data, firstBand && done == 0, lastBand && done + n >= rows, true, n, plane);
        done += n;
    }
    if (done < rows) {
        std::vector<uint8_t> data(band + done * rowBytes, band + rows * rowBytes);
        // The raw remainder always ends the band, so it takes lastBand unchanged.
        stream.RasterBlock(data, firstBand && done == 0, lastBand, false, rows - done, plane);
    }
}

}  // namespace

void AppendPageBlocks(StreamBuilder& stream, PFNCOMPRESS compress, const TestPage& page, unsigned bandRows)
{
    const size_t rowBytes = (page.width + 7) / 8;
    for (unsigned top = 0; top < page.height; top += bandRows) {
        const unsigned rows = std::min(bandRows, page.height - top);
        // A page that fits in one band carries the last-band flag only.
        const bool lastBand = top + bandRows >= page.height;
        // For example, height 100 with bandRows 64 makes the band at 0 first and the band at 64
        // last, while height 50 gives one band flagged last only.
        const bool firstBand = top == 0 && !lastBand;
        for (size_t i = 0; i < page.planes.size(); ++i) {
            // A single plane is monochrome and is numbered 0.
            const unsigned plane = page.planes.size() == 1 ? 0 : kColourPlaneNumbers[i];
            AppendBandBlocks(stream, compress, page.planes[i].data() + top * rowBytes, page.width, rows, plane,
                             firstBand, lastBand);
        }
    }
}

}  // namespace orvtest
