/*
 * Maps a plane number to the name used by the summary and the output files, returning "?" for any
 * number that is not one of the four raster plane constants.
 */
#include "tools/stream-decoder/lib/StreamTypes.h"

#include "filter/render/encode/RasterBlockLayout.h"

namespace orvdecode {

const char* PlaneName(uint16_t plane)
{
    switch (plane) {
    // clang-format off
    case RASTER_PLANE_BLACK: return "black";
    case RASTER_PLANE_CYAN: return "cyan";
    case RASTER_PLANE_MAGENTA: return "magenta";
    case RASTER_PLANE_YELLOW: return "yellow";
    // clang-format on
    default:
        return "?";
    }
}

}  // namespace orvdecode
