// Whether a loaded model data file is whole: a program that loads a queue's model data checks it
// once, so that a damaged file is told at load instead of making every later answer quietly
// missing (an empty page area, a job without its settings).
#pragma once

#include "core/model/SpcData.h"

// False when the header is damaged (magic, version, file size, section table), when the frame
// disagrees with itself (a file longer than its header says, a section table inside the header or
// of part entries, an entry into the header or the table, a string or list that runs into the
// next section, a string of capability 14 longer than its length word), or when any capability's
// section, asked in every view for all its records, answers "damaged" (13): a table entry outside
// the file, a list whose records run past it, a fixed record cut short. True for a whole file,
// whatever capabilities it lacks; false for NULL.
bool SpcImageIsWhole(const tagSPCDATA* pData);
