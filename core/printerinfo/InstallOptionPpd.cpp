/*
 * Applies the queue PPD's marked "Option..." choices to an install table that is already loaded.
 * ApplyPpdInstallChoices looks up five keywords in a fixed order: duplexer, tray count,
 * large-capacity tray, hard disk and finisher. It hands each marked choice to its own step, which
 * edits entries in place through EntryTable. A keyword with no marked choice leaves the table as
 * it was. Only the finisher step reads the model's unit record and a further keyword.
 */
#include "core/printerinfo/InstallOptionPpd.h"

#include "core/codec/PpdChoiceId.h"
#include "core/model/SpcFinishAnswers.h"
#include "core/model/SpcIds.h"
#include "core/printerinfo/ModelLookups.h"
#include "core/printerinfo/PrinterInfo.h"

#include <cstdint>
#include <strings.h>

namespace {

// Returns null when the handle has no CUPS function table, when the table's library handle or its
// ppdFindMarkedChoice is unset, or when no PPD is open; the callers here treat every such case as
// an unmarked keyword.
ppd_choice_t* MarkedChoice(const tagMODELHANDLE* pHandle, const char* pszKeyword)
{
    const tagCUPSFUNC* cups = pHandle->pCupsFunc;
    if (cups == nullptr || cups->handle == nullptr || cups->ppdFindMarkedChoice == nullptr ||
        pHandle->pPpd == nullptr) {
        return nullptr;
    }
    return cups->ppdFindMarkedChoice(pHandle->pPpd, pszKeyword);
}

bool IsInstalledChoice(const ppd_choice_t* choice)
{
    // The test ignores case, so "installed" counts too; any other choice text means not installed.
    return choice != nullptr && strcasecmp(choice->choice, "Installed") == 0;
}

// The "%% ID=" number of a choice; false without one.
bool ChoiceNumber(const ppd_choice_t* choice, long* plNumber)
{
    return choice != nullptr && GetPpdChoiceId(choice->code, plNumber) != FLAG_FALSE;
}

struct EntryTable {
    tagINSTALLENTRY* entries;
    DWORD count;

    tagINSTALLENTRY* Find(SHORT sCapId, long lItemId) const
    {
        // An id outside the 16-bit range finds nothing rather than wrapping to another item; 70000
        // would otherwise become 4464.
        if (lItemId < INT16_MIN || lItemId > INT16_MAX) {
            return nullptr;
        }
        return FindInstallEntry(entries, count, sCapId, static_cast<SHORT>(lItemId));
    }
    tagINSTALLENTRY* FirstOf(SHORT sCapId) const
    {
        for (DWORD i = 0; i < count; ++i) {
            if (entries[i].sCapId == sCapId) {
                return &entries[i];
            }
        }
        return nullptr;
    }
};

void ApplyDuplexer(const EntryTable& table, const ppd_choice_t* choice)
{
    if (tagINSTALLENTRY* duplex = table.FirstOf(SPCID_DUPLEX)) {
        // Only the first duplex entry is touched, and it is set either way: 1 for "Installed", 0
        // for anything else.
        duplex->lInstalled = IsInstalledChoice(choice) ? 1 : 0;
    }
}

// The tray count the user gave is the standard trays plus the optional ones installed, held
// between the standard count and every tray the model can take.
void ApplyNumberTray(const tagMODELHANDLE* pHandle, const EntryTable& table, const ppd_choice_t* choice)
{
    const long standard = CountSelectableSources(pHandle);
    const long optional = CountOptionalSources(pHandle);
    long wanted = 0;
    if (!ParseDecimal(choice->choice, &wanted)) {
        wanted = 0;
    }
    // With 2 standard and 3 optional trays, a choice of 4 gives target 4 and installs 2 trays; 1
    // is raised to 2 and installs none; 9 is cut to 5 and installs 3. Text that does not parse
    // counts as 0, so nothing is installed.
    long target = wanted > standard ? wanted : standard;
    if (target > standard + optional) {
        target = standard + optional;
    }
    long toInstall = target - standard;
    // Entries are marked installed in table order, whatever they held before, and large-capacity
    // groups are skipped; no tray is set back to 0 here.
    for (DWORD i = 0; i < table.count && toInstall > 0; ++i) {
        tagINSTALLENTRY& entry = table.entries[i];
        if (entry.sCapId == SPCID_SOURCEGROUP && entry.sGroup != kSourceGroupLargeCapacity) {
            entry.lInstalled = -1;
            --toInstall;
        }
    }
}

void ApplyLargeCapacityTray(const EntryTable& table, const ppd_choice_t* choice)
{
    // A choice other than "Installed" leaves the defaults as they are, and only the first
    // large-capacity entry is marked.
    if (!IsInstalledChoice(choice)) {
        return;
    }
    for (DWORD i = 0; i < table.count; ++i) {
        tagINSTALLENTRY& entry = table.entries[i];
        if (entry.sCapId == SPCID_SOURCEGROUP && entry.sGroup == kSourceGroupLargeCapacity) {
            entry.lInstalled = -1;
            return;
        }
    }
}

void ApplyHardDisk(const EntryTable& table, const ppd_choice_t* choice)
{
    long number = 0;
    // A choice without a "%% ID=" number is ignored, and a number with no matching disk entry
    // changes nothing.
    if (!ChoiceNumber(choice, &number)) {
        return;
    }
    if (tagINSTALLENTRY* disk = table.Find(SPCID_INSTALLBASE1, number)) {
        disk->lInstalled = -1;
    }
}

// The chosen finisher replaces the standard output tray; what it can do comes from its unit
// record: a puncher always, never, or as "OptionPuncher" says, and a stapler or not.
void ApplyFinisher(const tagMODELHANDLE* pHandle, const EntryTable& table, const ppd_choice_t* choice)
{
    long number = 0;
    if (!ChoiceNumber(choice, &number)) {
        return;
    }
    tagINSTALLENTRY* finisher = table.Find(SPCID_FINISHER, number);
    if (finisher != nullptr) {
        finisher->lInstalled = -1;
    }
    // Any finisher other than the kNoFinisherItem one, even a finisher with no entry of its own,
    // takes the kNoFinisherItem entry out.
    if (number != kNoFinisherItem) {
        if (tagINSTALLENTRY* tray = table.Find(SPCID_FINISHER, kNoFinisherItem)) {
            tray->lInstalled = 0;
        }
    }
    if (finisher == nullptr) {
        return;
    }
    // The -1 set above is replaced here by the feature bits alone, so a unit with no record, or
    // with neither feature, ends at 0.
    LONG installed = 0;
    CPrinterInfo unitInfo(pHandle, SPCID_FINISHER, finisher->sItemId, 3);
    if (const tagFINISHERINFO* unit = unitInfo.First<tagFINISHERINFO>()) {
        bool puncher = false;
        if (unit->wPunchPresence == SPC_PRESENCE_ALWAYS) {
            puncher = true;
        } else if (unit->wPunchPresence != SPC_PRESENCE_NEVER) {
            // An optional puncher counts only when the PPD marks "OptionPuncher" as "Installed"; a
            // stapler counts only when the unit always has one.
            puncher = IsInstalledChoice(MarkedChoice(pHandle, "OptionPuncher"));
        }
        if (puncher) {
            installed |= kFinisherHasPuncher;
        }
        if (unit->wStaplePresence == SPC_PRESENCE_ALWAYS) {
            installed |= kFinisherHasStapler;
        }
    }
    finisher->lInstalled = installed;
}

}  // namespace

void ApplyPpdInstallChoices(const tagMODELHANDLE* pHandle, tagINSTALLENTRY* pEntries, DWORD dwCount)
{
    // Without a handle or a table nothing changes; dwCount bounds every walk of the table.
    if (pHandle == nullptr || pEntries == nullptr) {
        return;
    }
    const EntryTable table{pEntries, dwCount};
    if (const ppd_choice_t* choice = MarkedChoice(pHandle, "OptionDuplexer")) {
        ApplyDuplexer(table, choice);
    }
    if (const ppd_choice_t* choice = MarkedChoice(pHandle, "OptionNumberTray")) {
        ApplyNumberTray(pHandle, table, choice);
    }
    if (const ppd_choice_t* choice = MarkedChoice(pHandle, "OptionLCT")) {
        ApplyLargeCapacityTray(table, choice);
    }
    if (const ppd_choice_t* choice = MarkedChoice(pHandle, "OptionHDD")) {
        ApplyHardDisk(table, choice);
    }
    if (const ppd_choice_t* choice = MarkedChoice(pHandle, "OptionFinisher")) {
        ApplyFinisher(pHandle, table, choice);
    }
}
