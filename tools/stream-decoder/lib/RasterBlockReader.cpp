/*
 * Checks a raster block's 16-byte header field by field and decodes its data into rows of a
 * one-bit plane, either copied as is or run through the jbigkit decoder. ReadRasterBlockHeader
 * comes first and rejects any block whose length runs past the stream, so DecodeRasterBlockData
 * and DecodeJbigBlock can read info.dataLength bytes without further bounds checks. Both paths
 * write rows × ((width + 7) / 8) bytes at dest. The JBIG path checks every size in its header
 * against the page before the decoder gets the data. Failures go through Fail, which records the
 * offset and message.
 */
#include "tools/stream-decoder/lib/RasterBlockReader.h"

extern "C" {
#include <jbig.h>
}

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/compress/CompressParams.h"
#include "filter/render/encode/RasterBlockLayout.h"

namespace orvdecode {

namespace {

// Multi-byte fields of the block header are little-endian, while JBIG header fields, read with
// BigEndian32, are big-endian.
uint16_t LittleEndian16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t LittleEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint32_t BigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Returns false, so each check can end with return Fail(...).
bool Fail(StreamError& error, size_t offset, std::string message)
{
    error.offset = offset;
    error.message = std::move(message);
    return false;
}

// JBIG header fields that a band image must have: lowest layer, no differential layers, one plane.
constexpr size_t kJbigLayerOffset = 0;
constexpr size_t kJbigLayersOffset = 1;
constexpr size_t kJbigPlanesOffset = 2;

// Owns a jbigkit decoder state so it is freed on every return path. Copying is deleted because two
// owners would free the same state twice.
struct JbigDecoder {
    jbg_dec_state state;
    JbigDecoder() { jbg_dec_init(&state); }
    ~JbigDecoder() { jbg_dec_free(&state); }
    JbigDecoder(const JbigDecoder&) = delete;
    JbigDecoder& operator=(const JbigDecoder&) = delete;
};

bool DecodeJbigBlock(const uint8_t* data, size_t offset, const RasterBlockInfo& info, unsigned width, uint8_t* dest,
                     StreamError& error)
{
    const uint8_t* image = data + offset;
    const size_t length = info.dataLength;
    // The length is checked before any header field is read, so a block shorter than the JBIG
    // header is rejected first.
    if (length < kJbigHeaderSize) {
        return Fail(
            error, offset,
            "JBIG block: expected at least the 20-byte JBIG header, found " + std::to_string(length) + " bytes");
    }
    if (image[kJbigLayerOffset] != 0 || image[kJbigLayersOffset] != 0 || image[kJbigPlanesOffset] != 1) {
        return Fail(error, offset, "JBIG block: expected a one-plane image without differential layers");
    }
    const uint32_t imageWidth = BigEndian32(image + kJbigHeaderWidthOffset);
    const uint32_t imageHeight = BigEndian32(image + kJbigHeaderHeightOffset);
    const uint32_t stripeHeight = BigEndian32(image + kJbigHeaderStripeOffset);
    // Width and height must equal the page's raster width and the block's rows, so the decoded
    // image fits the room reserved at dest.
    if (imageWidth != width) {
        return Fail(error, offset + kJbigHeaderWidthOffset,
                    "JBIG block: expected the image width " + std::to_string(width) + " (the raster width), found " +
                        std::to_string(imageWidth));
    }
    if (imageHeight != info.rows) {
        return Fail(error, offset + kJbigHeaderHeightOffset,
                    "JBIG block: expected the image height " + std::to_string(info.rows) +
                        " (the block's rows), found " + std::to_string(imageHeight));
    }
    // A zero stripe height is rejected here rather than handed to the decoder.
    if (stripeHeight == 0) {
        return Fail(error, offset + kJbigHeaderStripeOffset, "JBIG block: expected a stripe height above 0");
    }

    JbigDecoder decoder;
    // Limits the image size the decoder will accept to the raster width and the block's rows.
    jbg_dec_maxsize(&decoder.state, width, info.rows);
    // The decoder's interface takes non-const data; it gets a copy of the block.
    std::vector<uint8_t> copy(image, image + length);
    size_t consumed = 0;
    const int result = jbg_dec_in(&decoder.state, copy.data(), copy.size(), &consumed);
    // JBG_EAGAIN means the decoder wants more input. Since the whole block was handed over, the
    // image is cut short.
    if (result == JBG_EAGAIN) {
        return Fail(error, offset + length, "JBIG block: the image data ends before its last row");
    }
    if (result != JBG_EOK) {
        return Fail(error, offset + consumed, std::string("JBIG block: ") + jbg_strerror(result));
    }
    // The decoder can finish before the last byte. Any bytes left after the image are rejected
    // rather than skipped.
    if (consumed != length) {
        return Fail(error, offset + consumed,
                    "JBIG block: expected the block to end with the image, found " + std::to_string(length - consumed) +
                        " more bytes");
    }
    if (jbg_dec_getwidth(&decoder.state) != width || jbg_dec_getheight(&decoder.state) != info.rows ||
        jbg_dec_getplanes(&decoder.state) != 1) {
        return Fail(error, offset, "JBIG block: the decoded image is not the size its header announced");
    }
    // The decoder's rows are padded to whole bytes like the plane's rows. A width of 100 gives 13
    // bytes a row, and 64 rows make 832 bytes.
    const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
    const size_t bytes = rowBytes * info.rows;
    if (jbg_dec_getsize(&decoder.state) != bytes) {
        return Fail(error, offset, "JBIG block: the decoded image is not the size its header announced");
    }
    // The image has one plane and a size equal to bytes, both checked above, so the copy stays
    // within the room at dest.
    std::memcpy(dest, jbg_dec_getimage(&decoder.state, 0), bytes);
    return true;
}

}  // namespace

bool ReadRasterBlockHeader(const uint8_t* data, size_t size, size_t offset, RasterBlockInfo& info, StreamError& error)
{
    // Testing offset > size first keeps size - offset from wrapping. In that case the message
    // reports 0 bytes.
    if (offset > size || size - offset < kRasterBlockHeaderSize) {
        return Fail(error, offset,
                    "raster block: expected a 16-byte header, found " +
                        std::to_string(offset > size ? 0 : size - offset) + " bytes");
    }
    const uint8_t* header = data + offset;
    // These five header bytes must be 0. The first nonzero one is reported at its own offset.
    for (size_t zero : {size_t(5), size_t(7), size_t(9), size_t(12), size_t(13)}) {
        if (header[zero] != 0) {
            return Fail(error, offset + zero,
                        "raster block header: expected 0 in byte " + std::to_string(zero) + ", found " +
                            std::to_string(header[zero]));
        }
    }
    // The last-band and first-band flags are single bytes that may only be 0 or 1.
    for (size_t flag : {kRasterBlockLastBandOffset, kRasterBlockFirstBandOffset}) {
        if (header[flag] > 1) {
            return Fail(error, offset + flag,
                        "raster block header: expected 0 or 1 in byte " + std::to_string(flag) + ", found " +
                            std::to_string(header[flag]));
        }
    }
    info.dataLength = LittleEndian32(header + kRasterBlockLengthOffset);
    info.lastBand = header[kRasterBlockLastBandOffset] == 1;
    info.firstBand = header[kRasterBlockFirstBandOffset] == 1;
    info.compression = header[kRasterBlockCompressionOffset];
    info.rows = LittleEndian16(header + kRasterBlockRowsOffset);
    info.plane = LittleEndian16(header + kRasterBlockPlaneOffset);
    // Only uncompressed and JBIG blocks are decoded. Any other method is rejected before the data
    // is looked at.
    if (info.compression != RASTER_COMPRESSION_NONE && info.compression != RASTER_COMPRESSION_JBIG) {
        return Fail(error, offset + kRasterBlockCompressionOffset,
                    "raster block header: expected compression 0 or 11, found " + std::to_string(info.compression));
    }
    if (info.rows == 0) {
        return Fail(error, offset + kRasterBlockRowsOffset, "raster block header: expected at least one row");
    }
    // The plane number later indexes the page's planes, so it must be below kRasterPlaneCount.
    if (info.plane >= kRasterPlaneCount) {
        return Fail(error, offset + kRasterBlockPlaneOffset,
                    "raster block header: expected plane 0 to 3, found " + std::to_string(info.plane));
    }
    const size_t dataOffset = offset + kRasterBlockHeaderSize;
    // dataOffset is at most size after the first check, so the subtraction cannot wrap. This check
    // is what lets the decode step trust info.dataLength.
    if (size - dataOffset < info.dataLength) {
        return Fail(error, dataOffset,
                    "raster block: expected " + std::to_string(info.dataLength) + " data bytes, found " +
                        std::to_string(size - dataOffset));
    }
    return true;
}

bool DecodeRasterBlockData(const uint8_t* data, size_t offset, const RasterBlockInfo& info, unsigned width,
                           uint8_t* dest, StreamError& error)
{
    const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
    // JBIG data is checked against its own header, while uncompressed data must be exactly rows ×
    // row bytes.
    if (info.compression == RASTER_COMPRESSION_JBIG) {
        return DecodeJbigBlock(data, offset, info, width, dest, error);
    }
    const size_t expected = rowBytes * info.rows;
    // For example, an uncompressed block of 10 rows 100 dots wide must carry 130 bytes, no more
    // and no fewer.
    if (info.dataLength != expected) {
        return Fail(error, offset,
                    "uncompressed block: expected " + std::to_string(info.rows) + " rows of " +
                        std::to_string(rowBytes) + " bytes (" + std::to_string(expected) + "), found " +
                        std::to_string(info.dataLength) + " bytes");
    }
    std::memcpy(dest, data + offset, expected);
    return true;
}

}  // namespace orvdecode
