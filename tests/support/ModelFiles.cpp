/*
 * Loads a model file for tests by reading it whole and passing its bytes to SpcLoadImage; an
 * unreadable or empty file gives an empty pointer.
 */
#include "support/ModelFiles.h"

#include "support/WholeFile.h"

namespace orvtest {

SpcDataPtr LoadModelFile(const std::string& path)
{
    const std::string bytes = ReadWholeFile(path);
    if (bytes.empty()) {
        return SpcDataPtr();
    }
    return SpcDataPtr(SpcLoadImage(bytes.data(), bytes.size()));
}

}  // namespace orvtest
