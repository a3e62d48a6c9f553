// What a PPD says as libcups reads it, compared before and after its default lines are rewritten:
// nothing but the defaults written may differ.
#pragma once

#include <string>

#include <cups/ppd.h>

#include "platform/companion/PpdChoices.h"

namespace orvcompanion {

// Whether libcups read the same statements into before and after, apart from the "*Default" lines
// of the keywords in written (matched in their letter case, as libcups keeps them) and the
// defaults of those options: every other attribute in file order, every option with its choices,
// the constraints and the paper sizes. False with the first difference in *error.
bool HasSameStatementsBesides(ppd_file_t* before, ppd_file_t* after, const Defaults& written, std::string* error);

}  // namespace orvcompanion
