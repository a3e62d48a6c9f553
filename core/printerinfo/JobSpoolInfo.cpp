/*
 * Fills a tagJOBSPOOLINFO for job kind 1 to 5 from that kind's capability. View 2 gives the two
 * entries' enable flags, lengths and character masks, and view 3 gives their texts. A kind without
 * a view 2 record, or a kind out of range, borrows flags and lengths from the first kind whose
 * flags hold all the lender bits. Masks and lengths still at zero then get defaults, so callers
 * always see usable values.
 */
#include "core/printerinfo/JobSpoolInfo.h"

#include "core/model/SpcIds.h"
#include "core/printerinfo/PrinterInfo.h"

#include <cstring>

namespace {

// The capability of each job kind, kind 1 first.
constexpr SHORT kJobKindCaps[] = {SPCID_JOBSPOOL1, SPCID_JOBSPOOL2, SPCID_JOBSPOOL3, SPCID_JOBSPOOL4, SPCID_JOBSPOOL5};
constexpr DWORD kFirstEntryFlag = 0x2;
constexpr DWORD kSecondEntryFlag = 0x4;
// A kind whose flags have all of these lends its flags and lengths to a kind without records.
constexpr DWORD kLenderFlags = 0x10 | 0x20 | 0x80;
constexpr DWORD kMaskBit = 0x1000;
constexpr DWORD kDefaultMask = 0x1001;
constexpr SHORT kDefaultLength = 8;

// Only the low 16 bits are kept: 0x00010020 becomes 32.
SHORT LowLength(DWORD dwWord)
{
    return static_cast<SHORT>(dwWord & 0xFFFF);
}

void CopyWholeText(char (&dst)[32], const char (&src)[32])
{
    // All 32 bytes are copied and the last one is forced to NUL, so a text without a terminator
    // still ends, at 31 characters.
    std::memcpy(dst, src, sizeof dst);
    dst[sizeof dst - 1] = '\0';
}

}  // namespace

WORD GetJobSpoolInfo(const tagMODELHANDLE* pHandle, SHORT sJobKind, tagJOBSPOOLINFO* pInfo)
{
    if (pInfo == nullptr) {
        return FLAG_FALSE;
    }
    // Zeroing first is what lets every later test for 0 mean that no record set the field.
    std::memset(pInfo, 0, sizeof *pInfo);
    bool hadRecord = false;
    if (sJobKind >= 1 && sJobKind <= 5) {
        const SHORT capId = kJobKindCaps[sJobKind - 1];
        CPrinterInfo limitsInfo(pHandle, capId, 0, 2);
        if (const tagJOBKINDLIMITS* limits = limitsInfo.First<tagJOBKINDLIMITS>()) {
            hadRecord = true;
            // The enabled fields take -1 when the bit is set and 0 when it is clear.
            pInfo->sEnabled1 = (limits->dwFlags & kFirstEntryFlag) ? -1 : 0;
            pInfo->sEnabled2 = (limits->dwFlags & kSecondEntryFlag) ? -1 : 0;
            pInfo->dwFlags = limits->dwFlags;
            pInfo->sMaxLength1 = LowLength(limits->dwMaxLength1);
            pInfo->sMaxLength2 = LowLength(limits->dwMaxLength2);
            pInfo->dwCharMask1 = limits->dwMask1;
            pInfo->dwCharMask2 = limits->dwMask2;
            // Texts are read only when the limits record exists; without a view 3 record they stay
            // empty.
            CPrinterInfo textsInfo(pHandle, capId, 0, 3);
            if (const tagJOBKINDTEXTS* texts = textsInfo.First<tagJOBKINDTEXTS>()) {
                CopyWholeText(pInfo->szText1, texts->szText1);
                CopyWholeText(pInfo->szText2, texts->szText2);
            }
        }
    }
    if (!hadRecord && pInfo->dwFlags == 0) {
        for (SHORT capId : kJobKindCaps) {
            CPrinterInfo limitsInfo(pHandle, capId, 0, 2);
            const tagJOBKINDLIMITS* limits = limitsInfo.First<tagJOBKINDLIMITS>();
            // Kinds are tried from 1 to 5, and only flags and lengths are borrowed, never masks or
            // texts.
            if (limits != nullptr && (limits->dwFlags & kLenderFlags) == kLenderFlags) {
                pInfo->dwFlags = limits->dwFlags;
                pInfo->sMaxLength1 = LowLength(limits->dwMaxLength1);
                pInfo->sMaxLength2 = LowLength(limits->dwMaxLength2);
                break;
            }
        }
    }
    // A mask from the model gains bit 0x1000, so 0x0004 becomes 0x1004; a zero mask becomes
    // 0x1001.
    pInfo->dwCharMask1 = pInfo->dwCharMask1 != 0 ? (pInfo->dwCharMask1 | kMaskBit) : kDefaultMask;
    pInfo->dwCharMask2 = pInfo->dwCharMask2 != 0 ? (pInfo->dwCharMask2 | kMaskBit) : kDefaultMask;
    // A length of 0, whether from the model or because nothing was found, becomes 8.
    if (pInfo->sMaxLength1 == 0) {
        pInfo->sMaxLength1 = kDefaultLength;
    }
    if (pInfo->sMaxLength2 == 0) {
        pInfo->sMaxLength2 = kDefaultLength;
    }
    // The answer says whether the kind itself exists: the job type page offers a kind, and falls
    // back from one kind to the next, by it.
    return hadRecord ? FLAG_TRUE : FLAG_FALSE;
}
