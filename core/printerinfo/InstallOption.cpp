/*
 * Loads the model's installable options into a calloc'd array of tagINSTALLENTRY and answers
 * queries over it. LoadInstallEntries uses two calls: a null buffer first asks for the byte size,
 * and a second call fills the entries. After filling, it assigns source groups and applies the PPD
 * install choices. CInstallOption owns the array: Reload frees it and runs both calls again, and
 * the lookups scan m_pEntries linearly by capability id (the category) and by group.
 */
#include "core/printerinfo/InstallOption.h"

#include "core/model/SpcFinishAnswers.h"
#include "core/model/SpcFixedAnswers.h"
#include "core/model/SpcIds.h"
#include "core/printerinfo/InstallOptionPpd.h"
#include "core/printerinfo/PrinterInfo.h"

#include <cstdlib>

namespace {

// Bit in an option item's flags that is consulted only for the capabilities PresenceFromRecord
// names.
constexpr DWORD kOptionPresent = 0x1;
constexpr DWORD kOptionInstalledByDefault = 0x2;
// Bit in the option-flags record that turns on m_sExtraFlag.
constexpr DWORD kExtraValueFlag = 0x20;
constexpr SHORT kOptionListView = 2;

// Capabilities whose options are there only when the model record says so.
bool PresenceFromRecord(SHORT sCapId)
{
    return sCapId == SPCID_DUPLEX || sCapId == SPCID_SOURCEGROUP || sCapId == SPCID_FINISHER ||
           sCapId == SPCID_INSTALLBASE1 || sCapId == SPCID_INSTALLBASE2;
}

DWORD QueryCode(DWORD dwError)
{
    // Out-of-memory is reported as an insufficient buffer, and every other code passes through
    // unchanged.
    return dwError == ERROR_NOT_ENOUGH_MEMORY ? ERROR_INSUFFICIENT_BUFFER : dwError;
}

// Each source that a source group lists takes the group's kind as its group.
void AssignSourceGroups(const tagMODELHANDLE* pHandle, tagINSTALLENTRY* pEntries, DWORD dwCount)
{
    CPrinterInfo groupsInfo(pHandle, SPCID_SOURCEGROUP, 0, 2);
    DWORD groupCount = 0;
    const tagSOURCEGROUP* groups = groupsInfo.Records<tagSOURCEGROUP>(&groupCount);
    for (DWORD g = 0; g < groupCount; ++g) {
        const SHORT listed = groups[g].sSourceCount;
        const SHORT slots = static_cast<SHORT>(sizeof groups[g].sSources / sizeof groups[g].sSources[0]);
        // The loop is bounded by the array's slot count as well as the listed count, so an
        // oversized count cannot read past sSources. A source listed by two groups keeps the later
        // group's kind.
        for (SHORT i = 0; i < listed && i < slots; ++i) {
            if (tagINSTALLENTRY* entry =
                    FindInstallEntry(pEntries, dwCount, SPCID_SOURCEGROUP, groups[g].sSources[i])) {
                entry->sGroup = groups[g].sKind;
            }
        }
    }
}

}  // namespace

tagINSTALLENTRY* FindInstallEntry(tagINSTALLENTRY* pEntries, DWORD dwCount, SHORT sCapId, SHORT sItemId)
{
    // A null array gives null whatever dwCount says; otherwise the first match wins.
    if (pEntries == nullptr) {
        return nullptr;
    }
    for (DWORD i = 0; i < dwCount; ++i) {
        if (pEntries[i].sCapId == sCapId && pEntries[i].sItemId == sItemId) {
            return &pEntries[i];
        }
    }
    return nullptr;
}

// With a null pEntries, this writes the needed byte size and a count of 0. With a buffer, it fills
// as many records as both the data and the buffer allow: for 5 records and a buffer sized for 3,
// it fills 3 and sets *pdwCount to 3.
DWORD LoadInstallEntries(const tagMODELHANDLE* pHandle, tagINSTALLENTRY* pEntries, DWORD* pcbSize, DWORD* pdwCount)
{
    if (pHandle == nullptr || pcbSize == nullptr || pdwCount == nullptr) {
        return ERROR_INVALID_DATA;
    }
    CPrinterInfo options(pHandle, SPCID_OPTIONLIST, 0, kOptionListView);
    void* pvData = nullptr;
    DWORD dwRecords = 0;
    const DWORD dwError = options.Get(&pvData, &dwRecords);
    if (dwError != ERROR_SUCCESS) {
        return QueryCode(dwError);
    }
    DWORD available = 0;
    const tagOPTIONITEM* items = options.Records<tagOPTIONITEM>(&available);
    if (pEntries == nullptr) {
        *pcbSize = available * static_cast<DWORD>(sizeof(tagINSTALLENTRY));
        *pdwCount = 0;
        return ERROR_SUCCESS;
    }
    const DWORD capacity = *pcbSize / static_cast<DWORD>(sizeof(tagINSTALLENTRY));
    const DWORD count = available < capacity ? available : capacity;
    for (DWORD i = 0; i < count; ++i) {
        tagINSTALLENTRY& entry = pEntries[i];
        entry.sCapId = static_cast<SHORT>(items[i].wCapId);
        entry.sItemId = static_cast<SHORT>(items[i].wItemId);
        entry.sGroup = 0;
        entry.sSub = static_cast<SHORT>(items[i].wValue);
        entry.lInstalled = (items[i].dwFlags & kOptionInstalledByDefault) ? -1 : 0;
        // Capabilities outside the record-governed list are always present; the listed ones are
        // present only when their item carries the present bit.
        entry.dwPresence = (!PresenceFromRecord(entry.sCapId) || (items[i].dwFlags & kOptionPresent)) ? 1 : 0;
    }
    *pdwCount = count;
    // Grouping and PPD choices run only over the entries actually filled, after every field has
    // been set.
    AssignSourceGroups(pHandle, pEntries, count);
    ApplyPpdInstallChoices(pHandle, pEntries, count);
    return ERROR_SUCCESS;
}

CInstallOption::CInstallOption(const char* pszPrinter, const tagMODELHANDLE* pHandle)
    : m_pszPrinter(pszPrinter), m_pHandle(pHandle)
{
    CPrinterInfo flags(pHandle, SPCID_OPTIONFLAGS, 0, 1);
    // m_sExtraFlag is set only when the option-flags record exists. It is read before Reload,
    // because Reload consults it.
    if (const tagOPTIONFLAGS* record = flags.First<tagOPTIONFLAGS>()) {
        m_sExtraFlag = (record->dwFlags & kExtraValueFlag) ? 1 : 0;
    }
    Reload();
}

CInstallOption::~CInstallOption()
{
    FreeEntries();
}

void CInstallOption::FreeEntries()
{
    free(m_pEntries);
    m_pEntries = nullptr;
    m_dwCount = 0;
}

WORD CInstallOption::Reload()
{
    // Freeing first means that any failure below leaves an empty list with a count of 0.
    FreeEntries();
    WORD filled = FLAG_FALSE;
    DWORD cbSize = 0;
    DWORD dwCount = 0;
    // A model with no option records yields a size of 0: nothing is allocated, and the result is
    // FLAG_FALSE.
    if (LoadInstallEntries(m_pHandle, nullptr, &cbSize, &dwCount) == ERROR_SUCCESS && cbSize != 0) {
        m_pEntries = static_cast<tagINSTALLENTRY*>(calloc(1, cbSize));
        if (m_pEntries != nullptr && LoadInstallEntries(m_pHandle, m_pEntries, &cbSize, &dwCount) == ERROR_SUCCESS) {
            m_dwCount = dwCount;
            filled = FLAG_TRUE;
        }
    }
    // The extra value is reset to its default even when loading failed.
    if (m_sExtraFlag) {
        m_sExtraValue = m_sExtraDefault;
    }
    return filled;
}

int CInstallOption::CountInCategory(SHORT sCapId, SHORT sGroup) const
{
    int n = 0;
    for (DWORD i = 0; i < m_dwCount; ++i) {
        // A group of -1 matches every group.
        if (m_pEntries[i].sCapId == sCapId && (sGroup == -1 || m_pEntries[i].sGroup == sGroup)) {
            ++n;
        }
    }
    return n;
}

int CInstallOption::CountInstalled(SHORT sCapId, SHORT sGroup) const
{
    int n = 0;
    for (DWORD i = 0; i < m_dwCount; ++i) {
        if (m_pEntries[i].sCapId == sCapId && (sGroup == -1 || m_pEntries[i].sGroup == sGroup) &&
            m_pEntries[i].lInstalled != 0) {
            ++n;
        }
    }
    return n;
}

tagINSTALLENTRY* CInstallOption::Find(SHORT sCapId, SHORT sItemId) const
{
    return FindInstallEntry(m_pEntries, m_dwCount, sCapId, sItemId);
}

tagINSTALLENTRY* CInstallOption::GetNthInCategory(SHORT sCapId, int n) const
{
    // Positions are 1-based, and anything below 1 finds nothing.
    if (n < 1) {
        return nullptr;
    }
    int seen = 0;
    for (DWORD i = 0; i < m_dwCount; ++i) {
        if (m_pEntries[i].sCapId == sCapId && ++seen == n) {
            return &m_pEntries[i];
        }
    }
    return nullptr;
}

tagINSTALLENTRY* CInstallOption::FindInCategory(SHORT sCapId, SHORT sItemId) const
{
    // The result equals the first entry matching both ids, but each step rescans from the start of
    // the array.
    const int count = CountInCategory(sCapId, -1);
    for (int n = 1; n <= count; ++n) {
        tagINSTALLENTRY* entry = GetNthInCategory(sCapId, n);
        if (entry != nullptr && entry->sItemId == sItemId) {
            return entry;
        }
    }
    return nullptr;
}

tagINSTALLENTRY* CInstallOption::FirstInstalled(SHORT sCapId, int nStart) const
{
    const int count = CountInCategory(sCapId, -1);
    // nStart is a 1-based position within the category, and values below 1 are raised to 1: nStart
    // 3 skips the category's first two entries.
    for (int n = nStart < 1 ? 1 : nStart; n <= count; ++n) {
        tagINSTALLENTRY* entry = GetNthInCategory(sCapId, n);
        if (entry != nullptr && entry->lInstalled != 0) {
            return entry;
        }
    }
    return nullptr;
}

tagINSTALLENTRY* CInstallOption::FindNthInGroup(SHORT sCapId, SHORT sGroup, int n) const
{
    // Unlike GetNthInCategory, an n below 1 is treated as 1 here rather than finding nothing.
    const int wanted = n < 1 ? 1 : n;
    int seen = 0;
    for (DWORD i = 0; i < m_dwCount; ++i) {
        if (m_pEntries[i].sCapId == sCapId && m_pEntries[i].sGroup == sGroup && ++seen == wanted) {
            return &m_pEntries[i];
        }
    }
    return nullptr;
}

void CInstallOption::UninstallCategory(SHORT sCapId)
{
    // This changes only the in-memory entries; a later Reload restores the model's defaults.
    for (DWORD i = 0; i < m_dwCount; ++i) {
        if (m_pEntries[i].sCapId == sCapId) {
            m_pEntries[i].lInstalled = 0;
        }
    }
}
