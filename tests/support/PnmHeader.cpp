/*
 * Parses a binary PNM header in place: the two-byte magic, then two or three decimal fields
 * separated by white space and comments, then one white-space byte before the pixels.
 */
#include "support/PnmHeader.h"

#include <cctype>

namespace orvtest {

bool ParsePnmHeader(const std::string& bytes, const char* magic, unsigned* width, unsigned* height, size_t* dataStart,
                    size_t at)
{
    if (at > bytes.size() || bytes.compare(at, 2, magic) != 0) {
        return false;
    }
    // P4 has no maxval field, so only width and height are read; P5 and P6 also read a third
    // field.
    const bool hasMaxval = magic[1] != '4';
    unsigned values[3] = {0, 0, 0};
    at += 2;
    for (int field = 0; field < (hasMaxval ? 3 : 2); ++field) {
        while (at < bytes.size() && (std::isspace(static_cast<unsigned char>(bytes[at])) || bytes[at] == '#')) {
            if (bytes[at] == '#') {
                while (at < bytes.size() && bytes[at] != '\n') {
                    ++at;
                }
            } else {
                ++at;
            }
        }
        if (at >= bytes.size() || !std::isdigit(static_cast<unsigned char>(bytes[at]))) {
            return false;
        }
        unsigned long value = 0;
        // Stopping at 100000 keeps the accumulator from overflowing, and any value that large then
        // fails the range check below.
        while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])) && value < 100000) {
            value = value * 10 + static_cast<unsigned>(bytes[at++] - '0');
        }
        values[field] = static_cast<unsigned>(value);
    }
    // The check that at is still inside the data makes sure the single separator byte after the
    // last field exists.
    if (at >= bytes.size() || values[0] == 0 || values[1] == 0 || values[0] > 20000 || values[1] > 20000 ||
        (hasMaxval && values[2] != 255)) {
        return false;
    }
    *width = values[0];
    *height = values[1];
    *dataStart = at + 1;  // one white-space character ends the header
    return true;
}

}  // namespace orvtest
