/*
 * Rounds a millimetre size to whole tenths and clamps it to 1..32767; the negated test also sends
 * NaN to 1.
 */
#include "gui/custompaper/PaperTenths.h"

#include <cmath>

namespace orv {

SHORT PaperTenthsOfMillimetre(double millimetres)
{
    const double tenths = std::round(millimetres * 10.0);
    if (!(tenths >= 1.0)) {
        return 1;
    }
    return tenths >= 32767.0 ? static_cast<SHORT>(32767) : static_cast<SHORT>(tenths);
}

}  // namespace orv
