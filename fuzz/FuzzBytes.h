// Fuzz input handed to readers that take a descriptor.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvfuzz {

// A descriptor reading exactly the given bytes from the start (an anonymous memory file); the caller
// closes it. -1 when it cannot be made.
int BytesFd(const uint8_t* data, size_t size);

}  // namespace orvfuzz
