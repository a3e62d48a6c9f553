#include "platform/companion/PpdIdentity.h"

#include <strings.h>

// libcups marks its PPD functions deprecated; they are still how a PPD is read.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace orvcompanion {

namespace {

constexpr const char kDriverAttr[] = "OrvalenAttr";
constexpr const char kUtilityKey[] = "Utility";
constexpr const char kUtilityValue[] = "OrvUtility";
constexpr const char kModelDataKey[] = "SPCFILE";

// The settings program lists a queue as the driver's when any "Utility" attribute says so.
bool IsDriversPpd(ppd_file_t* ppd)
{
    for (ppd_attr_t* attr = ppdFindAttr(ppd, kDriverAttr, kUtilityKey); attr != nullptr;
         attr = ppdFindNextAttr(ppd, kDriverAttr, kUtilityKey)) {
        if (attr->value != nullptr && strcasecmp(attr->value, kUtilityValue) == 0) {
            return true;
        }
    }
    return false;
}

// The first "SPCFILE" value, as the filter and the settings program read it; "" when there is none.
std::string ModelDataFile(ppd_file_t* ppd)
{
    ppd_attr_t* attr = ppdFindAttr(ppd, kDriverAttr, kModelDataKey);
    return attr != nullptr && attr->value != nullptr ? attr->value : "";
}

}  // namespace

bool IsSameDriverAndModel(ppd_file_t* installed, ppd_file_t* given, std::string* error)
{
    const std::string queueModel = ModelDataFile(installed);
    if (!IsDriversPpd(installed) || queueModel.empty()) {
        *error = "the queue is not one of this driver's queues: its PPD lacks the driver's attributes";
        return false;
    }
    const std::string givenModel = ModelDataFile(given);
    if (!IsDriversPpd(given) || givenModel.empty()) {
        *error = "the PPD file is not one of this driver's PPDs: it lacks the driver's attributes";
        return false;
    }
    if (givenModel != queueModel) {
        *error = "the PPD file is for another model (model data \"" + givenModel + "\", the queue's is \"" +
                 queueModel + "\")";
        return false;
    }
    return true;
}

}  // namespace orvcompanion
