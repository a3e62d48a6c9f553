/*
 * Counts the model's paper sources and source-group trays, and finds its resolution record for a
 * quality mode. Each lookup reads one capability view through CPrinterInfo. A model without the
 * records gives 0 or FLAG_FALSE.
 */
#include "core/printerinfo/ModelLookups.h"

#include "core/model/SpcIds.h"
#include "core/model/SpcListAnswers.h"
#include "core/model/SpcPaperAnswers.h"
#include "core/printerinfo/PrinterInfo.h"
#include "core/settings/DevMode.h"

#include <cstring>

namespace {

constexpr SHORT kGroupKindFeeder1 = 1;
constexpr SHORT kGroupKindFeeder2 = 2;
constexpr SHORT kGroupKindLargeCapacity = 5;

enum class GroupFilter { kFeeders, kAll, kLargeCapacity };

// Sums the source counts of the groups that pass the filter, skipping any group with a count of 0
// or below; feeders are kinds 1 and 2. Groups of kind 1 with 2 sources, kind 5 with 1 and kind 2
// with -1 give 2 feeders, 3 in all and 1 large-capacity source.
int SourcesInGroups(const tagMODELHANDLE* pHandle, GroupFilter filter)
{
    CPrinterInfo groups(pHandle, SPCID_SOURCEGROUP, 0, 2);
    DWORD count = 0;
    const tagSOURCEGROUP* records = groups.Records<tagSOURCEGROUP>(&count);
    int total = 0;
    for (DWORD i = 0; i < count; ++i) {
        const SHORT kind = records[i].sKind;
        const bool counted =
            filter == GroupFilter::kAll ||
            (filter == GroupFilter::kFeeders && (kind == kGroupKindFeeder1 || kind == kGroupKindFeeder2)) ||
            (filter == GroupFilter::kLargeCapacity && kind == kGroupKindLargeCapacity);
        if (counted && records[i].sSourceCount > 0) {
            total += records[i].sSourceCount;
        }
    }
    return total;
}

}  // namespace

WORD FindResolutionEntry(const tagMODELHANDLE* pHandle, SHORT sQualityMode, void* pvEntry32)
{
    if (pvEntry32 == nullptr) {
        return FLAG_FALSE;
    }
    CPrinterInfo resolutions(pHandle, SPCID_RESOLUTION, 0, 1);
    DWORD count = 0;
    const tagSPCRESOLUTION* entries = resolutions.Records<tagSPCRESOLUTION>(&count);
    // The first record with the mode wins and is copied raw, so the caller's buffer must hold a
    // whole tagSPCRESOLUTION.
    for (DWORD i = 0; i < count; ++i) {
        if (entries[i].sMode == sQualityMode) {
            std::memcpy(pvEntry32, &entries[i], sizeof entries[i]);
            return FLAG_TRUE;
        }
    }
    return FLAG_FALSE;
}

int CountSelectableSources(const tagMODELHANDLE* pHandle)
{
    CPrinterInfo sources(pHandle, SPCID_PAPERSOURCE, 0, 1);
    DWORD count = 0;
    const tagSPCIDVALUE* records = sources.Records<tagSPCIDVALUE>(&count);
    int selectable = 0;
    for (DWORD i = 0; i < count; ++i) {
        // Manual feed and automatic selection are left out of the count.
        if (records[i].sId != DMSOURCE_MANUAL_FEED && records[i].sId != DMSOURCE_AUTO) {
            ++selectable;
        }
    }
    return selectable;
}

int CountOptionalSources(const tagMODELHANDLE* pHandle)
{
    return SourcesInGroups(pHandle, GroupFilter::kFeeders);
}

int CountGroupedSources(const tagMODELHANDLE* pHandle)
{
    return SourcesInGroups(pHandle, GroupFilter::kAll);
}

int CountLargeCapacitySources(const tagMODELHANDLE* pHandle)
{
    return SourcesInGroups(pHandle, GroupFilter::kLargeCapacity);
}
