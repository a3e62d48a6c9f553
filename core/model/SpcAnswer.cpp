/*
 * Implements the size-first list answer. SpcAnswerList positions a cursor on the capability's
 * section, finds the view's row in the reader's table and hands both to SpcAnswerListView. That
 * function sizes the answer through SpcCheckRoom, clears the caller's area and lets the view's
 * filler write one record per file record, or a single record for a section-level view. A read
 * past the image marks the SpcImage failed, and the list then answers ERROR_INVALID_DATA with
 * count 0. SpcPutText copies fixed-size names for the fillers.
 */
#include "core/model/SpcAnswer.h"

// Linear search where the first row with the view id wins, so a repeated id in a table hides the
// later rows.
const SpcListView* SpcFindView(const SpcListView* pViews, size_t cViews, LONG lView)
{
    for (size_t i = 0; i < cViews; ++i) {
        if (pViews[i].lView == lView) {
            return &pViews[i];
        }
    }
    return nullptr;
}

DWORD SpcCheckRoom(uint64_t cbNeed, const void* pvBuffer, DWORD* pcbSize, DWORD* pdwCount, bool* pbDone)
{
    *pbDone = true;
    // This test comes before the DWORD casts below, which would otherwise truncate the size.
    if (cbNeed > UINT32_MAX) {
        // No file that fits the format's 32-bit sizes can honestly ask for this much.
        return ERROR_INVALID_DATA;
    }
    if (pvBuffer == nullptr) {
        *pcbSize = static_cast<DWORD>(cbNeed);
        SpcSetCount(pdwCount, 0);
        return ERROR_SUCCESS;
    }
    // For example, a caller with 16 bytes who needs 48 gets *pcbSize = 48 and
    // ERROR_INSUFFICIENT_BUFFER, and can retry. A larger buffer keeps its own *pcbSize.
    if (*pcbSize < cbNeed) {
        *pcbSize = static_cast<DWORD>(cbNeed);
        SpcSetCount(pdwCount, 0);
        return ERROR_INSUFFICIENT_BUFFER;
    }
    *pbDone = false;
    return ERROR_SUCCESS;
}

DWORD SpcAnswerListView(const tagSPCDATA* pData, tagSPCCURSOR& cursor, const SpcListView& view, SHORT sItem,
                        void* pvBuffer, DWORD* pcbSize, DWORD* pdwCount)
{
    SpcImage img = SpcImageOf(pData);
    uint64_t section = img.OffsetOf(cursor.pSection);
    // An item asks for one record even if none matches. For example, 5 records of 24 bytes need
    // 120 bytes, but with an item they need only 24.
    uint64_t records = view.bSectionLevel || sItem != 0 ? 1 : SpcCursorCount(cursor);
    bool bDone = false;
    DWORD dwResult = SpcCheckRoom(records * view.cbRecord, pvBuffer, pcbSize, pdwCount, &bDone);
    if (bDone) {
        return dwResult;
    }
    auto* pbOut = static_cast<BYTE*>(pvBuffer);
    // Clearing first lets fillers write only their non-zero fields, and it leaves an unmatched
    // item's slot reading 0.
    memset(pbOut, 0, static_cast<size_t>(records * view.cbRecord));

    if (view.bSectionLevel) {
        // A section-level view passes the section offset both as the section and as the record.
        view.pfnFill(SpcRecordRef{img, section, section, cursor.dwVersion}, pbOut);
        if (img.Failed()) {
            SpcSetCount(pdwCount, 0);
            return ERROR_INVALID_DATA;
        }
        SpcSetCount(pdwCount, 1);
        return ERROR_SUCCESS;
    }

    DWORD dwFilled = 0;
    // SpcCursorNext advances the caller's cursor in place, so the cursor ends past the walked
    // records.
    for (const BYTE* pRecord = cursor.pCurrent; pRecord != nullptr; pRecord = SpcCursorNext(pData, &cursor)) {
        uint64_t record = img.OffsetOf(pRecord);
        // The item is matched against the low 16 bits of each record's first dword.
        if (sItem != 0 && SpcLow16(img.Dword(record)) != sItem) {
            continue;
        }
        view.pfnFill(SpcRecordRef{img, section, record, cursor.dwVersion}, pbOut + dwFilled * view.cbRecord);
        ++dwFilled;
        // Only the first match is answered, which keeps the answer within the one record that was
        // sized.
        if (sItem != 0) {
            break;
        }
    }
    return SpcFinishList(img, sItem, dwFilled, pdwCount);
}

DWORD SpcAnswerList(const tagSPCDATA* pData, SHORT sCapId, SHORT sItem, LONG lView, void* pvBuffer, DWORD* pcbSize,
                    DWORD* pdwCount, const SpcListView* pViews, size_t cViews)
{
    tagSPCCURSOR cursor{};
    DWORD dwResult = SpcCursorFirst(pData, sCapId, &cursor);
    if (dwResult != ERROR_SUCCESS) {
        return dwResult;
    }
    const SpcListView* pView = SpcFindView(pViews, cViews, lView);
    if (pView == nullptr) {
        SpcSetCount(pdwCount, 0);
        return ERROR_NOT_SUPPORTED;
    }
    return SpcAnswerListView(pData, cursor, *pView, sItem, pvBuffer, pcbSize, pdwCount);
}

void SpcPutText(const SpcImage& img, uint64_t off, BYTE* pbOut, size_t outOff, size_t cbMax)
{
    // The whole field must lie in the image before any byte is read. Otherwise the image is failed
    // and the list answers ERROR_INVALID_DATA.
    if (!img.Contains(off, cbMax)) {
        img.Fail();
        return;
    }
    const BYTE* pb = img.At(off);
    // Bytes past the copied text keep the zeros of the cleared answer record.
    for (size_t i = 0; i < cbMax && pb[i] != 0; ++i) {
        pbOut[outOff + i] = pb[i];
    }
}
