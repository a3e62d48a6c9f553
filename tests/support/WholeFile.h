// A file's bytes read whole, for tests, fuzz targets and test tools alike. Header-only so that
// programs which do not link the GoogleTest-based support library (the fuzz targets) share it.
#pragma once

#include <fstream>
#include <string>

namespace orvtest {

// Every byte of the file at path, in one read (some test inputs are rendered pages of many
// megabytes); empty when it cannot be opened or read. A caller that must tell a missing file from
// an empty one checks the file first.
inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return std::string();
    }
    const std::streamoff size = in.tellg();
    if (size <= 0) {
        return std::string();
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    in.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
    return in ? bytes : std::string();
}

}  // namespace orvtest
