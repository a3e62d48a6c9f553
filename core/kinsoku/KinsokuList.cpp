// The constraint list's structure: construction with the active table and the id orders, the
// items, the dependency links, and the questions forwarded to the items.
#include "core/kinsoku/KinsokuList.h"

#include "core/kinsoku/KinsokuTables.h"
#include "core/settings/DevMode.h"

#include <cstring>
#include <memory>

namespace {

bool Contains(const CWordArray& array, WORD w)
{
    for (int i = 0; i < array.GetSize(); i++) {
        if (array.GetAt(i) == w)
            return true;
    }
    return false;
}

void AddUnique(CWordArray& array, WORD w)
{
    if (!Contains(array, w))
        array.Add(w);
}

// Deletes the objects a map owns and empties it.
void DeleteAll(CMapWordToOb& map)
{
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        WORD key = 0;
        CObject* pObject = nullptr;
        map.GetNextAssoc(pos, key, pObject);
        delete pObject;
    }
    map.RemoveAll();
}

}  // namespace

CKinsokuList::CKinsokuList(const tagMODELHANDLE* pHandle, CUserPaper* pUserPaper, const DRVDEVMODE* pdm)
    : m_Items(10), m_Dependents(10), m_pHandle(pHandle), m_pUserPaper(pUserPaper)
{
    // Zeroing first means a NULL settings record leaves an all-zero copy, which the metric flag
    // and the activity table below then read.
    std::memset(&m_dmCopy, 0, sizeof m_dmCopy);
    if (pdm != nullptr)
        std::memcpy(&m_dmCopy, pdm, sizeof m_dmCopy);
    // 1 when the record's millimetre bit is set, else 0.
    m_sMetric = (m_dmCopy.priv.dmMetric & DMMETRIC_MM) != 0 ? 1 : 0;
    // Must follow the copy, because every activity entry is computed from m_dmCopy.
    BuildActiveTable();
    BuildIdOrders();
}

CKinsokuList::~CKinsokuList()
{
    // Both maps own their values, so every item and every dependents array is deleted here.
    DeleteAll(m_Items);
    DeleteAll(m_Dependents);
}

// ----- Ids -------------------------------------------------------------------------------------

int CKinsokuList::ActiveIndex(SHORT sId) const
{
    // With the ranges 1..43 and 204..242, key 204 maps to 44, right after item 43, and key 242
    // maps to 82, the last entry of the 83-entry table; entry 0 is never set.
    if (sId >= m_sFirstItem && sId <= m_sLastItem)
        return sId;
    if (sId >= m_sFirstKey && sId <= m_sLastKey)
        return sId + m_sLastItem - m_sFirstKey + 1;  // id - 160
    // Ids reach the list from the model data file (its dependency pairs); anything else names no
    // setting and reads as inactive rather than indexing outside the table.
    return -1;
}

void CKinsokuList::BuildActiveTable()
{
    m_Active.SetSize(kKinsokuActiveTableSize);
    // Each item's activity is derived from the copied settings record alone.
    for (SHORT id = kKinsokuFirstItem; id <= kKinsokuLastItem; id++)
        m_Active.SetAt(ActiveIndex(id), KinsokuItemActivity(id, m_dmCopy));
    // Keys that hang on items read the item entries just set.
    const auto itemActive = [](const void* pContext, SHORT sItemId) {
        // The lambda captures nothing, so the list reaches it through the context pointer that is
        // passed along with it; any non-zero entry counts as active.
        return static_cast<const CKinsokuList*>(pContext)->IsItemActive(sItemId) != 0;
    };
    for (SHORT id = kKinsokuFirstKey; id <= kKinsokuLastKey; id++)
        m_Active.SetAt(ActiveIndex(id), KinsokuKeyActivity(id, m_dmCopy, itemActive, this));
}

void CKinsokuList::BuildIdOrders()
{
    for (SHORT id = kKinsokuFirstItem; id <= kKinsokuLastItem; id++)
        m_ItemOrder.Add(static_cast<WORD>(id));
    // 242 carries the media value of 208 and is evaluated right after it.
    for (SHORT id = kKinsokuFirstKey; id <= KINSOKU_KEY_MEDIA; id++)
        m_KeyOrder.Add(static_cast<WORD>(id));
    // The key order runs 204..208, then 242, then 209..241; the loop below stops before 242 so it
    // is not listed twice, for 39 ids in all.
    m_KeyOrder.Add(static_cast<WORD>(KINSOKU_KEY_MEDIA_AT_START));
    for (SHORT id = KINSOKU_KEY_SOURCE; id < kKinsokuLastKey; id++)
        m_KeyOrder.Add(static_cast<WORD>(id));
}

WORD CKinsokuList::IsItemActive(SHORT sId) const
{
    const int index = ActiveIndex(sId);
    // Ids outside both ranges read as kKinsokuInactive instead of indexing the table.
    return index >= 0 && index < m_Active.GetSize() ? m_Active.GetAt(index) : kKinsokuInactive;
}

SHORT CKinsokuList::GetItemIdAt(int nIndex) const
{
    // 0 names neither an item nor a key, so an index past the end reads as no id.
    return nIndex >= 0 && nIndex < m_ItemOrder.GetSize() ? static_cast<SHORT>(m_ItemOrder.GetAt(nIndex)) : 0;
}

SHORT CKinsokuList::GetKeyIdAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_KeyOrder.GetSize() ? static_cast<SHORT>(m_KeyOrder.GetAt(nIndex)) : 0;
}

// ----- Items -----------------------------------------------------------------------------------

CKinsokuItem* CKinsokuList::GetItem(SHORT sItemId) const
{
    // Key ids pass this gate too, but the item map is filled only by GetOrCreateItem, which
    // accepts item ids 1..43 alone, so a key id finds nothing.
    if (ActiveIndex(sItemId) < 0)
        return nullptr;
    // Starting from NULL makes a failed Lookup return NULL.
    CObject* pItem = nullptr;
    m_Items.Lookup(static_cast<WORD>(sItemId), pItem);
    return static_cast<CKinsokuItem*>(pItem);
}

CKinsokuItem* CKinsokuList::GetOrCreateItem(SHORT sItemId)
{
    // Inactive items never get an entry, so forwarded questions about them fall to the no-item
    // answers below.
    if (sItemId < kKinsokuFirstItem || sItemId > kKinsokuLastItem || IsItemActive(sItemId) == 0)
        return nullptr;
    CKinsokuItem* pItem = GetItem(sItemId);
    if (pItem == nullptr) {
        // The unique_ptr owns the new item until the map has stored the pointer; it then releases
        // it to the map, which deletes it in RemoveItem or the destructor.
        auto pNew = std::make_unique<CKinsokuItem>(sItemId);
        m_Items.SetAt(static_cast<WORD>(sItemId), pNew.get());
        pItem = pNew.release();
    }
    return pItem;
}

void CKinsokuList::RemoveItem(SHORT sItemId)
{
    CKinsokuItem* pItem = GetItem(sItemId);
    if (pItem == nullptr)
        return;
    // The map entry is removed before the delete so the map never holds a freed pointer.
    m_Items.RemoveKey(static_cast<WORD>(sItemId));
    delete pItem;
}

void CKinsokuList::CopyItem(SHORT sDestId, SHORT sSourceId, DWORD dwFlags)
{
    // Flag 0x1 copies content, and the destination is created only when the source item exists.
    if ((dwFlags & 0x1) != 0) {
        const CKinsokuItem* pSource = GetItem(sSourceId);
        CKinsokuItem* pDest = pSource != nullptr ? GetOrCreateItem(sDestId) : nullptr;
        if (pDest != nullptr)
            pDest->CopyFrom(pSource);
    }
    // Flag 0x2 copies links: every key from 204 to 242 that lists the source gains the
    // destination, subject to AddLink's activity checks.
    if ((dwFlags & 0x2) != 0) {
        for (SHORT key = kKinsokuFirstKey; key <= kKinsokuLastKey; key++) {
            if (IsLinked(key, sSourceId) != 0)
                AddLink(key, sDestId);
        }
    }
}

// ----- Links -----------------------------------------------------------------------------------

CWordArray* CKinsokuList::GetDependents(SHORT sKeyId) const
{
    if (ActiveIndex(sKeyId) < 0)
        return nullptr;
    CObject* pArray = nullptr;
    m_Dependents.Lookup(static_cast<WORD>(sKeyId), pArray);
    return static_cast<CWordArray*>(pArray);
}

SHORT CKinsokuList::AddLink(SHORT sKeyId, SHORT sItemId)
{
    // Both ends must be active in this record; otherwise the call answers 0 and creates nothing.
    if (IsItemActive(sKeyId) == 0 || IsItemActive(sItemId) == 0)
        return 0;
    CWordArray* pDependents = GetDependents(sKeyId);
    if (pDependents == nullptr) {
        auto pNew = std::make_unique<CWordArray>();
        m_Dependents.SetAt(static_cast<WORD>(sKeyId), pNew.get());
        pDependents = pNew.release();
    }
    // Re-adding an existing link leaves the list unchanged and still answers -1.
    AddUnique(*pDependents, static_cast<WORD>(sItemId));
    return -1;
}

WORD CKinsokuList::AddLinks(SHORT sKeyId, const SHORT* psItems, int nCount)
{
    // A NULL or empty array counts as success.
    if (psItems == nullptr || nCount <= 0)
        return FLAG_TRUE;
    bool bAll = true;
    for (int i = 0; i < nCount; i++) {
        // A refused link makes the result FLAG_FALSE, but the remaining links are still added.
        if (AddLink(sKeyId, psItems[i]) == 0)
            bAll = false;
    }
    return bAll ? FLAG_TRUE : FLAG_FALSE;
}

void CKinsokuList::RemoveLink(SHORT sKeyId, SHORT sItemId)
{
    CWordArray* pDependents = GetDependents(sKeyId);
    if (pDependents == nullptr)
        return;
    // The walk runs backwards so that RemoveAt never shifts an unvisited element into an index
    // already passed; an emptied array stays in the map and IsLinked then answers 0.
    for (int i = pDependents->GetSize() - 1; i >= 0; i--) {
        if (pDependents->GetAt(i) == static_cast<WORD>(sItemId))
            pDependents->RemoveAt(i);
    }
}

SHORT CKinsokuList::IsLinked(SHORT sKeyId, SHORT sItemId) const
{
    const CWordArray* pDependents = GetDependents(sKeyId);
    return pDependents != nullptr && Contains(*pDependents, static_cast<WORD>(sItemId)) ? -1 : 0;
}

CKinsokuItem* CKinsokuList::GetLinkedItem(SHORT sItemId, SHORT sKeyId) const
{
    return IsLinked(sKeyId, sItemId) != 0 ? GetItem(sItemId) : nullptr;
}

SHORT CKinsokuList::IsAnyLinkTo(SHORT sItemId) const
{
    // Any hit returns at once, so the map's iteration order does not affect the answer.
    POSITION pos = m_Dependents.GetStartPosition();
    while (pos != nullptr) {
        WORD key = 0;
        CObject* pArray = nullptr;
        m_Dependents.GetNextAssoc(pos, key, pArray);
        if (pArray != nullptr && Contains(*static_cast<CWordArray*>(pArray), static_cast<WORD>(sItemId)))
            return -1;
    }
    return 0;
}

// The key's dependents list is dropped, and every item, linked or not, loses its rules on the key
// and that key in its forbidding lists.
void CKinsokuList::RemoveKey(SHORT sKeyId)
{
    CWordArray* pDependents = GetDependents(sKeyId);
    if (pDependents != nullptr) {
        m_Dependents.RemoveKey(static_cast<WORD>(sKeyId));
        delete pDependents;
    }
    POSITION pos = m_Items.GetStartPosition();
    while (pos != nullptr) {
        WORD key = 0;
        CObject* pItem = nullptr;
        m_Items.GetNextAssoc(pos, key, pItem);
        static_cast<CKinsokuItem*>(pItem)->RemoveKey(sKeyId);
    }
}

SHORT CKinsokuList::RenameKey(SHORT sItemId, SHORT sOldKeyId, SHORT sNewKeyId)
{
    CKinsokuItem* pItem = GetItem(sItemId);
    if (pItem == nullptr)
        return 0;
    const SHORT sResult = pItem->RenameKey(sOldKeyId, sNewKeyId);
    // The link moves only when the item was linked to the old key; AddLink adds nothing when the
    // new key or the item is inactive, and the result is the item's RenameKey answer either way.
    if (IsLinked(sOldKeyId, sItemId) != 0) {
        RemoveLink(sOldKeyId, sItemId);
        AddLink(sNewKeyId, sItemId);
    }
    return sResult;
}

void CKinsokuList::ApplyKeyValue(SHORT sKeyId, LONG lKeyValue)
{
    const CWordArray* pDependents = GetDependents(sKeyId);
    if (pDependents == nullptr)
        return;
    // Only items linked to the key receive its value, in the order the links were added; linked
    // ids without an item are skipped.
    for (int i = 0; i < pDependents->GetSize(); i++) {
        CKinsokuItem* pItem = GetItem(static_cast<SHORT>(pDependents->GetAt(i)));
        if (pItem != nullptr)
            pItem->ApplyKeyValue(sKeyId, lKeyValue);
    }
}

// ----- Questions forwarded to the items --------------------------------------------------------

SHORT CKinsokuList::IsValueDisabled(SHORT sItemId, LONG lValue) const
{
    const CKinsokuItem* pItem = GetItem(sItemId);
    // Without an item the value reads as enabled (0), whereas an existing item answers -1 for a
    // value it has no entry for.
    return pItem != nullptr ? pItem->IsValueDisabled(lValue) : 0;
}

int CKinsokuList::GetForbiddingKeys(SHORT sItemId, LONG lValue, SHORT* psOut, LONG lMax) const
{
    const CKinsokuItem* pItem = GetItem(sItemId);
    return pItem != nullptr ? pItem->GetForbiddingKeys(lValue, psOut, lMax) : 0;
}

int CKinsokuList::GetRuleValues(SHORT sItemId, LONG lValue, SHORT* psOut, LONG lMax) const
{
    // Answers exactly what GetForbiddingKeys answers for the same item and value.
    return GetForbiddingKeys(sItemId, lValue, psOut, lMax);
}

tagVALUELIST* CKinsokuList::GetValueList(SHORT sItemId)
{
    CKinsokuItem* pItem = GetItem(sItemId);
    // The returned list belongs to the item and stays valid only until its next export, Clear or
    // CopyFrom.
    return pItem != nullptr ? pItem->GetValueList() : nullptr;
}

// ----- Run bookkeeping -------------------------------------------------------------------------

void CKinsokuList::MarkItemRewritten(SHORT sItemId)
{
    // Items rewritten during the run; ChooseWith's second pass reads this to rank related
    // settings.
    AddUnique(m_Rewritten, static_cast<WORD>(sItemId));
}

bool CKinsokuList::IsItemRewritten(SHORT sItemId) const
{
    return Contains(m_Rewritten, static_cast<WORD>(sItemId));
}

void CKinsokuList::MarkItemChanged(SHORT sItemId)
{
    // Kept duplicate-free like m_Rewritten, so each item appears at most once.
    AddUnique(m_Changed, static_cast<WORD>(sItemId));
}

bool CKinsokuList::IsItemChanged(SHORT sItemId) const
{
    return Contains(m_Changed, static_cast<WORD>(sItemId));
}

bool CKinsokuList::IsKeyFiredAtStart(SHORT sKeyId) const
{
    // Keys recorded as fired at the start of the run; ChooseWith's first pass gives these related
    // settings priority.
    return Contains(m_FiredAtStart, static_cast<WORD>(sKeyId));
}
