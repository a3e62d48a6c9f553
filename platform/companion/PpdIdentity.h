// Which driver and which model a PPD belongs to, told by the driver's own attributes: the
// "OrvalenAttr Utility" attribute whose value "OrvUtility" marks the PPDs of this driver, and the
// "OrvalenAttr SPCFILE" attribute naming the model data file the filter and the settings program
// load for the queue.
#pragma once

#include <string>

#include <cups/ppd.h>

namespace orvcompanion {

// Whether given may replace the queue's PPD installed: both are PPDs of this driver and name the
// same model data file (letter case counts, as it does for the file's name). False with a message
// saying which PPD lacks the driver's attributes or which model data files differ.
bool IsSameDriverAndModel(ppd_file_t* installed, ppd_file_t* given, std::string* error);

}  // namespace orvcompanion
