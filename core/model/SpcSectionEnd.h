// Where a list section of the model data file ends by its own frame: through its last record, by
// the record lengths the cursor steps by, and the words a reader takes from behind the records.
// The whole-file check holds these ends against the start of the next section, since the file
// stores no section lengths of its own. Strings may share bytes with other sections and are left
// open, except that each string of capability 14 must end inside the bytes its length word gives.
#pragma once

#include "core/WinTypes.h"
#include "core/model/SpcBytes.h"

#include <cstdint>

enum class SpcSectionEndKind : BYTE {
    Known,    // a list: *pEnd is the first byte behind the section
    Open,     // the frame does not fix the length: a string, a fixed record, a record read directly
    Damaged,  // the frame's own words disagree, or the section runs past the image
};

// The end of capability sCapId's section at file offset section, for an image whose header and
// table have been accepted. A list whose count is 0 or less ends behind its header (through its
// count word), as the cursor then reads no record.
SpcSectionEndKind SpcSectionEnd(const SpcImage& img, SHORT sCapId, uint64_t section, uint64_t* pEnd);
