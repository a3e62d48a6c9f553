// A text compressed as gzip does it, made by zlib while a test or the fuzz seed maker runs, so that
// no compressed file is kept in the sources. Header-only, like WholeFile.h, for programs that do
// not link the GoogleTest-based support library; they link zlib themselves.
#pragma once

#include <zlib.h>

#include <string>

namespace orvtest {

// text as one gzip member at the given zlib level: 9 the smallest, 0 stored blocks that keep the
// text's bytes as they are between the blocks' headers. Empty when zlib fails.
inline std::string GzipText(const std::string& text, int level = 9)
{
    z_stream stream{};
    // 15 window bits and 16 for the gzip header and trailer.
    if (deflateInit2(&stream, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return std::string();
    }
    std::string out(deflateBound(&stream, static_cast<uLong>(text.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return status == Z_STREAM_END ? out : std::string();
}

}  // namespace orvtest
