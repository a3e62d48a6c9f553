// A custom paper's width or length as the settings record keeps it (dmPaperWidth and
// dmPaperLength: tenths of a millimetre). The list dialog and the Basic page both store a chosen
// paper's size through this one conversion, so the same paper gives the same numbers either way.
#pragma once

#include "core/WinTypes.h"

namespace orv {

// Millimetres (from the PPD: untrusted) to tenths of a millimetre, rounded to nearest: a size
// written in inches is not exact in millimetres (6.00 in is read as 152.39999... mm and is 1524).
// Held to 1..32767, the positive range of the record's field; 1 for no number.
SHORT PaperTenthsOfMillimetre(double millimetres);

}  // namespace orv
