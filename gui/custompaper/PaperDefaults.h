// The paper defaults of a PPD after its custom papers changed. The companion program makes a
// custom paper the default of all four paper keywords when the user saves settings with it; once
// that paper's lines are removed the defaults name nothing, the scheduler reports the default as
// unknown and jobs without a size fall back silently.
#pragma once

namespace orv {

// Makes each paper default of the PPD at path ("*DefaultPageSize:", "*DefaultPageRegion:",
// "*DefaultImageableArea:", "*DefaultPaperDimension:") name a paper its option or group has. A
// default naming one of them (letter case aside), or "Unknown", stays; any other becomes the
// page-size choice whose code carries "%% ID=" fallbackId (the model's default paper), or, when
// there is none or its option or group lacks it, the first paper of that option or group. An
// option or group without papers keeps its default. True when the file needed nothing or was
// rewritten (as the custom paper rewriters rewrite it, mode kept); false when it cannot be read or
// written, leaving it as it was.
bool KeepPaperDefaultsValid(const char* path, int fallbackId);

}  // namespace orv
